/*
 * Drives FileInfo::GetInfoMinimum over documents generated in the fixture's temporary folder and
 * checks the FileClass record it returns, or nullptr for paths that are no document. Each test
 * writes its bytes, may set Preferences fields that the fixture resets around every test, and may
 * install a ScriptedClock whose numbered reads advance time or delete the file. The read numbers
 * track the order of steps inside a reading: the start, the line-scan clock, each limit test, each
 * taken comment line and the end. Because of this, the timing and removal cases depend on that
 * order staying as it is.
 */
#include <QDir>

#include <sys/stat.h>

#include "InspectionFixtures.h"
#include "inspection/CommentLines.h"
#include "inspection/FileChunks.h"
#include "inspection/FileInfo.h"

namespace {

// A byte literal with its embedded zero bytes.
template <size_t N> QByteArray raw(const char (&bytes)[N]) {
    // N - 1 drops only the terminating zero that the literal adds, so zero bytes inside it stay;
    // raw("a\0b") gives three bytes.
    return QByteArray(bytes, N - 1);
}

using GetInfoMinimumRejects = InspectionTest;

// Every case must give nullptr: an empty path, a file that does not exist, a plain folder, a
// bundle folder holding a plist, a link to nothing and a named pipe.
TEST_F(GetInfoMinimumRejects, WhatIsNoDocument) {
    // Giving folder.path an empty name yields the temporary folder itself, and the subfolders are
    // made inside it.
    QDir(folder.path(QString())).mkpath(QStringLiteral("folder"));
    QDir(folder.path(QString())).mkpath(QStringLiteral("Tool.app/Contents"));
    folder.write(QStringLiteral("Tool.app/Contents/Info.plist"), "<plist/>");
    // missing.ai is never written, so dangling.ai points at nothing.
    QFile::link(folder.path("missing.ai"), folder.path("dangling.ai"));
    ::mkfifo(QFile::encodeName(folder.path("pipe.ai")).constData(), 0600);

    const QString cases[] = {QString(),
                             folder.path("missing.ai"),
                             folder.path("folder"),
                             folder.path("Tool.app"),
                             folder.path("dangling.ai"),
                             folder.path("pipe.ai")};
    // The path is added to the failure message, so a failing case names itself.
    for (const QString& path : cases)
        EXPECT_EQ(FileInfo::GetInfoMinimum(QFileInfo(path), true), nullptr) << path.toStdString();
}

// The link has no extension, yet the record gets kind Ai and the version from the target's bytes,
// so the link is followed before the name is judged.
TEST_F(GetInfoMinimumRejects, NothingButResolvesALinkToItsTarget) {
    const QFileInfo target =
        folder.write(QStringLiteral("real.ai"), "%%Creator: Adobe Illustrator(R) 24.0\n");
    ASSERT_TRUE(QFile::link(target.filePath(), folder.path("alias")));
    const FileClassPtr record = FileInfo::GetInfoMinimum(QFileInfo(folder.path("alias")), false);
    ASSERT_NE(record, nullptr);
    // Canonical paths are compared, so the record holds the target and not the link.
    EXPECT_EQ(record->File.canonicalFilePath(), target.canonicalFilePath());
    EXPECT_EQ(record->Kind, QStringLiteral("Ai"));
    EXPECT_EQ(record->Determine_Saved, QStringLiteral("24.0"));
}

// One row of expected record fields. kind and app are read as Latin-1 and the rest as UTF-8, so a
// row can spell a replacement character as its UTF-8 bytes.
struct Expected {
    const char* kind;
    bool illustrator;
    const char* creator1;
    const char* ai8;
    const char* creator2;
    bool hasCreator2;
    const char* created;
    const char* saved;
    bool lower;
    const char* app;
};

// ASSERT_NE here returns only from this helper, so the caller's loop goes on to its next case
// after a null record.
void expectRecord(const FileClassPtr& record, const Expected& e, const std::string& label) {
    ASSERT_NE(record, nullptr) << label;
    EXPECT_EQ(record->Kind, QString::fromLatin1(e.kind)) << label;
    EXPECT_EQ(record->IsIllustratorFile, e.illustrator) << label;
    EXPECT_EQ(record->Creator1, QString::fromUtf8(e.creator1)) << label;
    EXPECT_EQ(record->AI8_CreatorVersion, QString::fromUtf8(e.ai8)) << label;
    EXPECT_EQ(record->Creator2, QString::fromUtf8(e.creator2)) << label;
    EXPECT_EQ(record->hasCreator2, e.hasCreator2) << label;
    EXPECT_EQ(record->Determine_Created, QString::fromUtf8(e.created)) << label;
    EXPECT_EQ(record->Determine_Saved, QString::fromUtf8(e.saved)) << label;
    EXPECT_EQ(record->IsSavedLowerVersion, e.lower) << label;
    EXPECT_EQ(record->AppName, QString::fromLatin1(e.app)) << label;
    EXPECT_FALSE(record->IsTimeOut) << label;
    // Every row in these tables expects no timeout and no warning window, so these two checks are
    // not in Expected.
    EXPECT_EQ(record->InfoWindowMode, kModeNoWarning) << label;
    // A timing is there exactly when its line was found.
    EXPECT_EQ(record->time_Creator1.isEmpty(), record->Creator1.isEmpty()) << label;
    EXPECT_EQ(record->time_AI8_CreatorVersion.isEmpty(), record->AI8_CreatorVersion.isEmpty())
        << label;
    EXPECT_EQ(record->time_Creator2.isEmpty(), record->Creator2.isEmpty()) << label;
    EXPECT_FALSE(record->time_TotalSeconds.isEmpty()) << label;
}

// The version at the end of this line, 24.0, is what the rows expect as Determine_Saved.
const QByteArray kAiCreator = "%%Creator: Adobe Illustrator(R) 24.0\n";
const QByteArray kAi8 = "%%AI8_CreatorVersion: 25.3.1\n";

using GetInfoMinimumReads = InspectionTest;

TEST_F(GetInfoMinimumReads, TheCommentsEachKindNeeds) {
    const QByteArray epsHead =
        "%!PS-Adobe-3.0 EPSF-3.0\n<xmp:CreatorTool>Adobe Illustrator 25.3</xmp:CreatorTool>\n";
    // Three megabytes without a line end, placed before the real comments; the comments after it
    // must still be found.
    const QByteArray longLine = QByteArray(3 * 1024 * 1024, 'z') + "\n";
    // A %%Title line holding 0xFF, 0xFE and two zero bytes; raw keeps the zeros in the file.
    const QByteArray nulTitle = raw("%%Title: \xff\xfe\0\0\n");
    // Traced from the rows: an AI8 line before the first %%Creator still counts, and a later
    // %%Creator in an .ai is not taken. Keywords match in any letter case, and "%%Creator:" with
    // no blank keeps the whole line as Creator1. 0xFF decodes to U+FFFD, and "24.0x" gives no
    // saved version. In an EPS the saved version comes only from a second %%Creator, which is not
    // taken when the option is set. A PDF counts only with a PostScript header, and other kinds
    // get just AppName from the creator tool.
    const struct {
        const char* name;
        QByteArray content;
        bool epsOption;
        Expected e;
    } cases[] = {
        {"ai8-first.ai",
         "%!PS-Adobe-3.0\n" + kAi8 + "%%Title: x\n" + kAiCreator + "%%Creator: second 17.0\n",
         true,
         {"Ai", true, "Adobe Illustrator(R) 24.0", "25.3.1", "", false, "25.3.1", "24.0", false,
          "Illustrator"}},
        {"creator-only.ai",
         kAiCreator + "%%EOF\n",
         true,
         {"Ai", true, "Adobe Illustrator(R) 24.0", "", "", true, "", "24.0", false, "Illustrator"}},
        {"empty.ai", "", true, {"Ai", true, "", "", "", true, "", "", false, "Illustrator"}},
        {"downgraded.AI",
         "%%Creator: Adobe Illustrator(R) 16.0\r\n%%AI8_CreatorVersion: 22.1.0\r\n",
         true,
         {"Ai", true, "Adobe Illustrator(R) 16.0", "22.1.0", "", false, "22.1.0", "16.0", true,
          "Illustrator"}},
        {"cr-only.ai",
         "%%Creator: Adobe Illustrator(R) 13.0\r%%AI8_CreatorVersion: 13.0.2\r",
         true,
         {"Ai", true, "Adobe Illustrator(R) 13.0", "13.0.2", "", false, "13.0.2", "13.0", false,
          "Illustrator"}},
        {"nocase.ai",
         "%%creator: X 24.0\n%%ai8_creatorversion: 26.0\n",
         true,
         {"Ai", true, "X 24.0", "26.0", "", false, "26.0", "24.0", false, "Illustrator"}},
        {"noblank.ai",
         "%%Creator:Adobe 17.0\n",
         true,
         {"Ai", true, "%%Creator:Adobe 17.0", "", "", true, "", "17.0", false, "Illustrator"}},
        {"long-and-odd.ai",
         longLine + nulTitle + "%%Creator: Ill\xffustrator 24.0x\n" + kAi8,
         true,
         {"Ai", true, "Ill\xef\xbf\xbdustrator 24.0x", "25.3.1", "", false, "25.3.1", "", false,
          "Illustrator"}},
        {"eps-second-creator.eps",
         epsHead + kAiCreator + "%%Creator: Adobe Illustrator(R) 17.0\n" + kAi8,
         false,
         {"EPS", true, "Adobe Illustrator(R) 24.0", "", "Adobe Illustrator(R) 17.0", true, "",
          "17.0", false, "Illustrator"}},
        {"eps-legacy.eps",
         epsHead + "%%Creator: Adobe Illustrator(R) 8.0\n" + kAi8 + "%%Creator: y 17.0\n",
         false,
         {"EPS", true, "Adobe Illustrator(R) 8.0", "25.3.1", "", false, "25.3.1", "8.0", true,
          "Illustrator"}},
        {"eps-second-after-version.eps",
         epsHead + kAiCreator + kAi8 + "%%Creator: Adobe Illustrator(R) 17.0\n",
         false,
         {"EPS", true, "Adobe Illustrator(R) 24.0", "25.3.1", "Adobe Illustrator(R) 17.0", true,
          "25.3.1", "17.0", true, "Illustrator"}},
        {"eps-option.eps",
         epsHead + kAiCreator + kAi8 + "%%Creator: Adobe Illustrator(R) 17.0\n",
         true,
         {"EPS", true, "Adobe Illustrator(R) 24.0", "25.3.1", "", true, "25.3.1", "", false,
          "Illustrator"}},
        {"eps-no-second.eps",
         epsHead + kAiCreator + kAi8 + "%%EOF\n",
         false,
         {"EPS", true, "Adobe Illustrator(R) 24.0", "25.3.1", "", true, "25.3.1", "", false,
          "Illustrator"}},
        {"illustrator.pdf",
         "%PDF-1.6\n%!PS-Adobe-3.0\n" + kAiCreator + kAi8,
         true,
         {"Ai", true, "Adobe Illustrator(R) 24.0", "25.3.1", "", false, "25.3.1", "24.0", false,
          "Illustrator"}},
        {"plain.pdf",
         "%PDF-1.6\n" + kAiCreator,
         true,
         {"", false, "", "", "", false, "", "", false, ""}},
        {"photo.psd",
         "8BPS <xmp:CreatorTool>Adobe Photoshop 24.1 (Macintosh)</xmp:CreatorTool>\n" + kAiCreator,
         true,
         {"", false, "", "", "", false, "", "", false, "Photoshop"}},
        {"photo.eps",
         "%!PS-Adobe-3.0 EPSF-3.0\n<xmp:CreatorTool>Adobe Photoshop 24.1</xmp:CreatorTool>\n" +
             kAiCreator,
         true,
         {"EPS", false, "", "", "", false, "", "", false, "Photoshop"}},
    };
    for (const auto& c : cases) {
        // Set for each case, because the EPS rows differ only by this option; the fixture restores
        // the default afterwards.
        Preferences::pIsNotDetectEPSCompatibleVer = c.epsOption;
        const QFileInfo file = folder.write(QString::fromLatin1(c.name), c.content);
        // true turns the time limit on; under the default limit and the real clock, no row may
        // time out.
        expectRecord(FileInfo::GetInfoMinimum(file, true), c.e, c.name);
    }
}

// The zero byte survives as QChar(0) and the lone 0xFF becomes U+FFFD, so the line is decoded
// whole and not cut at the zero.
TEST_F(GetInfoMinimumReads, NulBytesStayInTheText) {
    const QFileInfo file =
        folder.write(QStringLiteral("nul.ai"), raw("%%Creator: A\0B\xff 24.0\n"));
    const FileClassPtr record = FileInfo::GetInfoMinimum(file, false);
    EXPECT_EQ(record->Creator1, QStringLiteral("A") + QChar(0) + QStringLiteral("B") +
                                    QChar(0xFFFD) + QStringLiteral(" 24.0"));
    EXPECT_EQ(record->Determine_Saved, QStringLiteral("24.0"));
}

// The EPS kind does not make an Illustrator document by itself: Finder
// codes or a creator tool naming the application (letter case counts) do.
TEST_F(GetInfoMinimumReads, IllustratorByCreatorToolOrFinderCodes) {
    // Two creator lines; only a document judged Illustrator has the second one taken as Creator2.
    const QByteArray comments =
        "%!PS-Adobe-3.0 EPSF-3.0\n" + kAiCreator + "%%Creator: Adobe Illustrator(R) 17.0\n";
    const struct {
        const char* name;
        const char* tool;
        bool illustrator;
    } cases[] = {
        {"by-tool.eps", "Adobe Illustrator 25.0", true},
        {"lower-case.eps", "adobe illustrator 25.0", false},
        {"other-kind.psd", "Adobe Illustrator 25.0", false},
    };
    for (const auto& c : cases) {
        // Here the creator tool line comes before the EPS header and is still found.
        const QFileInfo file =
            folder.write(QString::fromLatin1(c.name), "<xmp:CreatorTool>" + QByteArray(c.tool) +
                                                          "</xmp:CreatorTool>\n" + comments);
        const FileClassPtr record = FileInfo::GetInfoMinimum(file, false);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->XMP_CreatorTool, QString::fromLatin1(c.tool));
        EXPECT_EQ(record->IsIllustratorFile, c.illustrator) << c.name;
        // Creator2 and hasCreator2 follow the Illustrator flag in every row, including the .psd
        // whose tool names Illustrator.
        EXPECT_EQ(record->Creator2.isEmpty(), !c.illustrator) << c.name;
        EXPECT_EQ(record->AppName, QString::fromLatin1(c.illustrator ? "Illustrator" : ""))
            << c.name;
        EXPECT_EQ(record->hasCreator2, c.illustrator) << c.name;
    }

    // Skipped where the file system keeps no user extended attributes.
    if (folder.keepsAttributes()) {
        const QFileInfo file = folder.write(QStringLiteral("finder.eps"), comments);
        // The first four bytes give FinderInfo_FileType and the next four give FinderInfo_Creator,
        // as the two checks below show.
        ExtendedAttributes::SetRawAttribute(file.filePath(), QStringLiteral("com.apple.FinderInfo"),
                                            "EPSFART5");
        const FileClassPtr record = FileInfo::GetInfoMinimum(file, false);
        EXPECT_EQ(record->FinderInfo_FileType, QStringLiteral("EPSF"));
        EXPECT_EQ(record->FinderInfo_Creator, QStringLiteral("ART5"));
        EXPECT_TRUE(record->IsIllustratorFile);
        // Once ART5 makes the EPS an Illustrator document, its second creator line gives the saved
        // version.
        EXPECT_EQ(record->Determine_Saved, QStringLiteral("17.0"));

        ExtendedAttributes::SetRawAttribute(file.filePath(), QStringLiteral("com.apple.FinderInfo"),
                                            "EPSF8BIM");
        // Only the creator code changed, and AppName follows it.
        EXPECT_EQ(FileInfo::GetInfoMinimum(file, false)->AppName, QStringLiteral("Photoshop"));
    }
}

// The extension is matched in any letter case, and for it the creator-tool scan does not run: both
// the field and its timing stay empty although the tag is present.
TEST_F(GetInfoMinimumReads, NoCreatorToolForAiNames) {
    const QFileInfo file =
        folder.write(QStringLiteral("x.Ai"),
                     "<xmp:CreatorTool>Adobe Illustrator</xmp:CreatorTool>\n" + kAiCreator);
    const FileClassPtr record = FileInfo::GetInfoMinimum(file, false);
    EXPECT_EQ(record->XMP_CreatorTool, QString());
    EXPECT_EQ(record->time_XMP_CreatorTool, QString());
}

// A comment line of many megabytes is kept up to the line cap.
TEST_F(GetInfoMinimumReads, HugeCommentLineIsCut) {
    const QByteArray value(3 * CommentLines::kMaxLineBytes, 'v');
    const QFileInfo file =
        folder.write(QStringLiteral("huge.ai"), "%%Creator: " + value + " 24.0\n" + kAi8);
    const FileClassPtr record = FileInfo::GetInfoMinimum(file, false);
    // 11 is the length of "%%Creator: ", so Creator1 is the capped line minus its keyword.
    EXPECT_EQ(record->Creator1.size(), CommentLines::kMaxLineBytes - 11);
    // The line after the cut one is still read, so the cut only drops the rest of the long line.
    EXPECT_EQ(record->AI8_CreatorVersion, QStringLiteral("25.3.1"));
}

TEST_F(GetInfoMinimumReads, TimingsUseTheClockAndTheMasks) {
    ScriptedClock clock;
    Clock::ScopedOverride useClock(&clock);
    // Every read moves the clock on by 1,234,567 µs, so each timing spans exactly one step.
    clock.onRead = [&](int) { clock.advance(1'234'567); };
    const QFileInfo file = folder.write(QStringLiteral("t.ai"), kAiCreator + kAi8);
    const FileClassPtr record = FileInfo::GetInfoMinimum(file, false);
    // Reads: start, line clock, Creator1, AI8, end.
    EXPECT_EQ(record->time_Creator1, QStringLiteral("1,234,567"));
    EXPECT_EQ(record->time_AI8_CreatorVersion, QStringLiteral("1,234,567"));
    // Five reads leave four steps from start to end: 4 × 1,234,567 = 4,938,268 µs, shown as
    // seconds with three decimals.
    EXPECT_EQ(record->time_TotalSeconds, QStringLiteral("4.938"));

    const FileClassPtr pdf =
        FileInfo::GetInfoMinimum(folder.write(QStringLiteral("t.pdf"), "nothing"), false);
    // A .pdf gets a timed creator-tool scan but no Creator1 timing, because no such line was
    // found.
    EXPECT_EQ(pdf->time_XMP_CreatorTool, QStringLiteral("1,234,567"));
    EXPECT_EQ(pdf->time_Creator1, QString());
}

using TimeLimit = InspectionTest;

// The clock stands still at start and jumps by the given amount right
// after, so the first test of the limit sees exactly that much time gone.
TEST_F(TimeLimit, CountsFromTheStartAndNeedsMoreThanTheLimit) {
    // limit is in seconds and elapsed is in microseconds. A timeout needs elapsed / 1,000,000
    // strictly above limit: 3,000,000 against 3 is equal and not over, one more microsecond is.
    // With useTimeLimit false the limit is never tested.
    const struct {
        bool useTimeLimit;
        qint64 limit;
        qint64 elapsed;
        bool timedOut;
    } cases[] = {
        {true, 3, 3'000'000, false}, {true, 3, 3'000'001, true},     {true, 0, 1, true},
        {true, 0, 0, false},         {false, 3, 100'000'000, false}, {false, 0, 100'000'000, false},
    };
    const QFileInfo file = folder.write(QStringLiteral("limit.ai"), kAiCreator + kAi8);
    for (const auto& c : cases) {
        ScriptedClock clock;
        Clock::ScopedOverride useClock(&clock);
        // Read 1 is the start; the jump on read 2 is seen by the limit test made before the first
        // line.
        clock.onRead = [&](int read) {
            if (read == 2)
                clock.advance(c.elapsed);
        };
        Preferences::pTimeLimit = c.limit;
        const FileClassPtr record = FileInfo::GetInfoMinimum(file, c.useTimeLimit);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->IsTimeOut, c.timedOut) << c.limit << " " << c.elapsed;
        // Kind and application are known before the line scan, so they hold even when it times
        // out.
        EXPECT_TRUE(record->IsIllustratorFile);
        EXPECT_EQ(record->AppName, QStringLiteral("Illustrator"));
        // The first limit test comes before any line is taken, so a timed-out record has no
        // Creator1 and no created version.
        EXPECT_EQ(record->Creator1.isEmpty(), c.timedOut);
        EXPECT_EQ(record->Determine_Created.isEmpty(), c.timedOut);
    }
}

TEST_F(TimeLimit, KeepsWhatWasReadBeforeIt) {
    QByteArray content = kAiCreator;
    // 20,000 short drawing lines put at least one more limit test between the two comments.
    for (int i = 0; i < 20'000; ++i)
        content += "0 0 m 10 10 l S\n";
    content += kAi8;
    const QFileInfo file = folder.write(QStringLiteral("slow.ai"), content);

    ScriptedClock clock;
    Clock::ScopedOverride useClock(&clock);
    bool jumped = false;
    // Time passes only once the first creator line has been taken.
    const int creatorRead = 4; // start, line clock, first limit test, Creator1
    clock.onRead = [&](int read) {
        if (read == creatorRead) {
            clock.advance(10'000'000);
            jumped = true;
        }
    };
    const FileClassPtr record = FileInfo::GetInfoMinimum(file, true);
    // Proves read 4 happened, so the timeout comes from this jump.
    ASSERT_TRUE(jumped);
    EXPECT_TRUE(record->IsTimeOut);
    EXPECT_EQ(record->Creator1, QStringLiteral("Adobe Illustrator(R) 24.0"));
    EXPECT_EQ(record->AI8_CreatorVersion, QString());
    // The saved version comes from Creator1 alone; the created version needs the AI8 line that was
    // never reached.
    EXPECT_EQ(record->Determine_Saved, QStringLiteral("24.0"));
    EXPECT_EQ(record->Determine_Created, QString());
}

// A document that goes away while it is being read: the failure reaches
// the caller as an InspectionError naming it.
// A reading opens its document once and learns everything from that
// opening: a document removed while it is read is read whole all the same,
// with the record it has in place.
TEST_F(GetInfoMinimumReads, FileVanishingMidwayIsReadFromItsOpening) {
    const struct {
        const char* name;
        // The three extensions take different paths through a reading, so each gets its own
        // removal point.
        int removeAtRead; // the clock read just before the step that reads it next
    } cases[] = {
        {"vanish.ai", 2},  // before the line scan
        {"vanish.pdf", 2}, // before the creator-tool scans
        {"vanish.eps", 3}, // after the creator tool, before the kind and the line scan
    };
    for (const auto& c : cases) {
        const QByteArray bytes =
            "<xmp:CreatorTool>Adobe Illustrator</xmp:CreatorTool>\n" + kAiCreator;
        const QFileInfo kept =
            folder.write(QStringLiteral("kept ") + QString::fromLatin1(c.name), bytes);
        // A copy under another name, read without interference, gives the record to compare
        // against.
        const FileClassPtr expected = FileInfo::GetInfoMinimum(kept, false);
        ASSERT_TRUE(expected);
        const QFileInfo file = folder.write(QString::fromLatin1(c.name), bytes);
        ScriptedClock clock;
        Clock::ScopedOverride useClock(&clock);
        clock.onRead = [&](int read) {
            if (read == c.removeAtRead)
                QFile::remove(file.filePath());
        };
        const FileClassPtr record = FileInfo::GetInfoMinimum(file, false);
        ASSERT_TRUE(record) << c.name;
        // Shows the removal really happened during the reading.
        EXPECT_FALSE(file.exists()) << c.name;
        EXPECT_EQ(record->Kind, expected->Kind) << c.name;
        EXPECT_EQ(record->XMP_CreatorTool, expected->XMP_CreatorTool) << c.name;
        EXPECT_EQ(record->Creator1, expected->Creator1) << c.name;
        EXPECT_EQ(record->AI8_CreatorVersion, expected->AI8_CreatorVersion) << c.name;
        EXPECT_EQ(record->IsIllustratorFile, expected->IsIllustratorFile) << c.name;
        // At least one of the two fields must be filled, so the comparison is not between two
        // empty records.
        EXPECT_FALSE(record->XMP_CreatorTool.isEmpty() && record->Creator1.isEmpty()) << c.name;
    }
}

} // namespace

namespace {

// Lines are read in pieces; a comment line or a CR LF pair cut by a piece
// boundary reads the same as anywhere else.
TEST_F(GetInfoMinimumReads, LinesCutByPieceBoundaries) {
    const qsizetype piece = FileChunks::kPieceSize;
    const QByteArray comment = "%%Creator: Adobe Illustrator(R) 24.0\r\n";
    // Offsets place the comment across, at and just past the first piece boundary. 2 * piece - 37
    // puts the comment's CR as the last byte of the second piece and its LF first in the third:
    // the comment is 36 bytes before its CR.
    for (const qsizetype at :
         {piece - 20, piece - 2, piece - 1, piece, piece + 1, 2 * piece - 37}) {
        QByteArray bytes(at, ' ');
        // A line feed every 64 bytes keeps the filler lines short.
        for (qsizetype i = 63; i < at; i += 64)
            bytes[i] = '\n';
        if (at > 0)
            bytes[at - 1] = '\r';
        bytes += comment + kAi8;
        const FileClassPtr record =
            FileInfo::GetInfoMinimum(folder.write(QStringLiteral("cut.ai"), bytes), false);
        EXPECT_EQ(record->Creator1, QStringLiteral("Adobe Illustrator(R) 24.0")) << at;
        EXPECT_EQ(record->AI8_CreatorVersion, QStringLiteral("25.3.1")) << at;
        // No second creator is seen, so the comment was not read twice or split into two lines at
        // the cut.
        EXPECT_FALSE(record->hasCreator2) << at;
    }
}

} // namespace
