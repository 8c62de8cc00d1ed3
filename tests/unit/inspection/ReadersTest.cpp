#include <string>

#include "InspectionFixtures.h"
#include "inspection/ByteScan.h"
#include "inspection/FileChunks.h"
#include "inspection/FileInfo.h"
#include "inspection/OpenDocument.h"

#include <sys/stat.h>

namespace {

QByteArray packet(const QByteArray& creatorToolAttribute) {
    return "<?xpacket begin=\"\xef\xbb\xbf\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
           "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
           "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
           "rdf:about=\"\" "
           "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmp:CreatorTool=\"" +
           creatorToolAttribute + "\"/></rdf:RDF></x:xmpmeta>\n<?xpacket end=\"r\"?>\n";
}

const std::string kNinetyNineA(99, 'a');

QByteArray filler(qsizetype size) {
    QByteArray bytes(size, 'x');
    for (qsizetype i = 79; i < size; i += 80)
        bytes[i] = '\n';
    return bytes;
}

using FinderInfoTest = InspectionTest;

TEST_F(FinderInfoTest, TakesTypeAndCreatorFromTheRawAttribute) {
    if (!folder.keepsAttributes())
        GTEST_SKIP() << "file system keeps no extended attributes";
    const struct {
        QByteArray attribute;
        const char* type;
        const char* creator;
    } cases[] = {
        {QByteArray("TEXTART5") + QByteArray(24, '\0'), "TEXT", "ART5"},
        {"PDF ART5", "PDF ", "ART5"},
        {"EPSF", "EPSF", ""},
        {"AB", "AB", ""},
        {"EPSF8B", "EPSF", "8B"},
    };
    for (const auto& c : cases) {
        const QFileInfo file = folder.write(QStringLiteral("doc"), "x");
        ASSERT_TRUE(ExtendedAttributes::SetRawAttribute(
            file.filePath(), QStringLiteral("com.apple.FinderInfo"), c.attribute));
        const QStringList expected{QString::fromLatin1(c.type), QString::fromLatin1(c.creator)};
        EXPECT_EQ(FileInfo::GetFinderInfo(file), expected) << c.attribute.constData();
        const OpenDocument document(file.filePath(), nullptr);
        ASSERT_TRUE(document.isOpen());
        EXPECT_EQ(FileInfo::GetFinderInfo(document), expected) << c.attribute.constData();
    }

    // Zero bytes are codes too: four of them make a non-empty text.
    const QFileInfo zeros = folder.write(QStringLiteral("zeros"), "x");
    ASSERT_TRUE(ExtendedAttributes::SetRawAttribute(
        zeros.filePath(), QStringLiteral("com.apple.FinderInfo"), QByteArray(32, '\0')));
    const QStringList codes = FileInfo::GetFinderInfo(zeros);
    EXPECT_EQ(codes[0], QString(4, QChar(0)));
    EXPECT_EQ(codes[1], QString(4, QChar(0)));
}

TEST_F(FinderInfoTest, GivesEmptyCodesWithoutAUsableAttribute) {
    const QStringList none{QString(), QString()};
    EXPECT_EQ(FileInfo::GetFinderInfo(QFileInfo()), none);
    EXPECT_EQ(FileInfo::GetFinderInfo(QFileInfo(folder.path("missing"))), none);
    EXPECT_EQ(FileInfo::GetFinderInfo(folder.write(QStringLiteral("plain"), "x")), none);
    if (folder.keepsAttributes()) {
        const QFileInfo empty = folder.write(QStringLiteral("empty"), "x");
        ASSERT_TRUE(ExtendedAttributes::SetRawAttribute(
            empty.filePath(), QStringLiteral("com.apple.FinderInfo"), {}));
        EXPECT_EQ(FileInfo::GetFinderInfo(empty), none);
    }
}

// A reading opens its document once: the readers of the same path read the
// file that was opened, even where the name meanwhile stands for another
// file; other paths, and readers after the reading, open their own.
TEST_F(FinderInfoTest, ReadersOfAReadingShareItsOpening) {
    const QFileInfo file = folder.write(QStringLiteral("shared.ai"), "first file\n");
    struct stat seen {};
    ASSERT_EQ(::lstat(QFile::encodeName(file.filePath()).constData(), &seen), 0);
    {
        const OpenDocument document(file.filePath(), &seen);
        ASSERT_TRUE(document.isOpen());
        EXPECT_EQ(document.size(), 11u);
        ASSERT_TRUE(QFile::remove(file.filePath()));
        folder.write(QStringLiteral("shared.ai"), "second file, longer\n");
        FileChunks chunks(file.filePath());
        EXPECT_EQ(chunks.descriptor(), document.descriptor());
        EXPECT_EQ(chunks.next(), "first file\n");
        EXPECT_EQ(chunks.next(), "");
        // Each reader keeps its own position in the shared file.
        FileChunks again(file.filePath(), 5);
        EXPECT_EQ(again.next(), "first");
        EXPECT_EQ(again.readAt(6, 100), QByteArray());
        EXPECT_EQ(chunks.readAt(6, 100), QByteArray("file\n"));
        FileChunks other(folder.write(QStringLiteral("other"), "x").filePath());
        EXPECT_NE(other.descriptor(), document.descriptor());
    }
    FileChunks after(file.filePath());
    EXPECT_EQ(after.next(), "second file, longer\n");
}

// What was seen must still be there when it is opened: a link or another
// file put in its place is not opened, and the readers open the path
// themselves.
TEST_F(FinderInfoTest, AnOpeningOfWhatWasSeenRefusesWhatTookItsPlace) {
    const QFileInfo file = folder.write(QStringLiteral("seen"), "x");
    struct stat seen {};
    ASSERT_EQ(::lstat(QFile::encodeName(file.filePath()).constData(), &seen), 0);
    // Kept under another name, so that no file put in its place can be
    // given its inode number again.
    ASSERT_TRUE(QFile::rename(file.filePath(), folder.path(QStringLiteral("kept"))));
    const QFileInfo target = folder.write(QStringLiteral("target"), "target");
    ASSERT_TRUE(QFile::link(target.filePath(), file.filePath()));
    EXPECT_FALSE(OpenDocument(file.filePath(), &seen).isOpen());
    ASSERT_TRUE(QFile::remove(file.filePath()));
    folder.write(QStringLiteral("seen"), "another");
    EXPECT_FALSE(OpenDocument(file.filePath(), &seen).isOpen());
    const OpenDocument refused(file.filePath(), &seen);
    EXPECT_EQ(OpenDocument::find(file.filePath()), nullptr);
    EXPECT_EQ(FileChunks(file.filePath()).next(), "another");
}

using FileKindTest = InspectionTest;

// The extension that decides the kind by name is what "\.[a-zA-Z0-9]+$"
// matches, also where a line feed ends the name.
TEST_F(FileKindTest, NameExtensionIsWhatThePatternFinds) {
    FakeAlerts alerts;
    Alerts::ScopedOverride useAlerts(&alerts);
    const char* const names[] = {"a.ai",      "a.AI",   "a.b.eps", "drawing", "",       ".",
                                 "a.",        ".ai",    "..ai",    "a.ai.",   "a.ai\n", "a.ai\n\n",
                                 "a.ai\r",    "a.\n",   "\n",      ".\n",     "a.a i",  "a.\u00e4i",
                                 "a.i\u00e4", "x.pdf ", "x.p-df",  "x.p_df",  "x.2024", "a\n.ai",
                                 "a.ai\nb",   "a.Z9z0"};
    for (const char* name : names) {
        const QString text = QString::fromUtf8(name);
        EXPECT_EQ(FileInfo::NameExtension(text),
                  FileInfo::RegExMatchStr(text, QStringLiteral("\\.[a-zA-Z0-9]+$")))
            << name;
    }
    EXPECT_EQ(FileInfo::NameExtension(QStringLiteral("a.b.Eps")), QStringLiteral(".Eps"));
    EXPECT_TRUE(alerts.messages.isEmpty());
}

TEST_F(FileKindTest, DecidesByFinderCodesThenExtensionThenContent) {
    const struct {
        const char* type;
        const char* creator;
        const char* name;
        QByteArray content;
        const char* kind;
        bool illustrator;
    } cases[] = {
        {"TEXT", "ART5", "a.eps", "", "Ai", true},
        {"PDF ", "art5", "a.eps", "", "Ai", true},
        {"AITm", "ART5", "a", "", "Ai", true},
        {"EPSF", "ART5", "a.ai", "", "EPS", true},
        {"epsp", "ART5", "a.pdf", "", "EPS", true},
        {"PDF", "ART5", "a.eps", "", "EPS", false}, // no trailing blank: the extension decides
        {"EPSF", "8BIM", "a.ai", "", "EPS", false},
        {"TEXT", "8BIM", "a.ai", "", "Ai", true},
        {"", "", "drawing.AI", "", "Ai", true},
        {"", "", "t.Ait", "", "Ai", true},
        {"", "", "x.eps", "%!PS-Adobe-3.0", "EPS", false},
        {"", "", "drawing.ai.bak", "%!PS-Adobe-3.0", "", false},
        {"", "", "x.psd", "%!PS-Adobe-3.0", "", false},
        {"", "", "x.pdf", "%PDF-1.6 %!PS-Adobe-3.0", "Ai", true},
        {"", "", "x.PDF", "%PDF-1.6 no markers", "", false},
        {"", "", "noext", "%!PS-Adobe-3.0", "Ai", true},
        {"", "", "both.pdf", "%!PS-Adobe-3.0 EPSF-3.0", "EPS", false},
        {"", "", "dot.", "%!PS-Adobe-3.0", "Ai", true}, // a trailing point is no extension
        {"", "", "x.pdf", "", "", false},
    };
    for (const auto& c : cases) {
        auto record = std::make_shared<FileClass>();
        record->File = folder.write(QString::fromLatin1(c.name), c.content);
        record->FinderInfo_FileType = QString::fromLatin1(c.type);
        record->FinderInfo_Creator = QString::fromLatin1(c.creator);
        EXPECT_EQ(FileInfo::GetFileKind(record), QString::fromLatin1(c.kind))
            << c.name << " " << c.type;
        EXPECT_EQ(record->Kind, QString::fromLatin1(c.kind));
        EXPECT_EQ(record->IsIllustratorFile, c.illustrator) << c.name << " " << c.type;
        QFile::remove(record->File.filePath());
    }
}

// The content test reads in pieces; a marker cut by a piece boundary, or
// lying past the byte count, must give the same answer as a whole read.
TEST_F(FileKindTest, ContentTestSeesMarkersAcrossPiecesAndStopsAtTheCount) {
    const qsizetype piece = FileChunks::kPieceSize;
    const struct {
        qsizetype epsAt; // -1: none
        qsizetype psAt;
        qsizetype size;
        qint64 count;
        const char* kind;
    } cases[] = {
        {-1, piece - 5, 3 * piece, 3 * piece, "Ai"},
        {-1, 2 * piece - 1, 3 * piece, 3 * piece, "Ai"},
        {piece - 2, 0, 3 * piece, 3 * piece, "EPS"},
        {3 * piece - 5, 0, 3 * piece, 3 * piece, "EPS"},
        {3 * piece - 5, 0, 3 * piece, 3 * piece - 1, "Ai"}, // marker's last byte beyond the count
        {-1, 100, 3 * piece, 100 + 10, ""},
        {-1, 100, 3 * piece, 100 + 11, "Ai"},
        {-1, 100, 3 * piece, 0, ""},
    };
    for (const auto& c : cases) {
        QByteArray bytes(c.size, 'E');
        if (c.psAt >= 0)
            bytes.replace(c.psAt, 11, "%!PS-Adobe-");
        if (c.epsAt >= 0)
            bytes.replace(c.epsAt, 5, "EPSF-");
        const QFileInfo file = folder.write(QStringLiteral("k.pdf"), bytes);
        EXPECT_EQ(FileInfo::FileKind_binaly(file, c.count), QString::fromLatin1(c.kind))
            << c.epsAt << " " << c.psAt << " " << c.count;
    }
}

TEST_F(FileKindTest, UnreadableFileFailsWithItsName) {
    const QString missing = folder.path("gone.pdf");
    try {
        FileInfo::FileKind_binaly(QFileInfo(missing), 10);
        FAIL() << "no failure";
    } catch (const InspectionError& error) {
        EXPECT_TRUE(QString::fromStdString(error.what()).contains(QStringLiteral("gone.pdf")));
        EXPECT_EQ(error.path(), missing);
    }
    EXPECT_THROW(FileInfo::CreatorTool_binaly(QFileInfo(missing), 10), InspectionError);
    EXPECT_THROW(FileInfo::GetCreatorTool_NEW(QFileInfo(missing)), InspectionError);
}

using CreatorToolTest = InspectionTest;

TEST_F(CreatorToolTest, ByteScanReadsTheElementForm) {
    const QByteArray tag = "<xmp:CreatorTool>";
    const struct {
        QByteArray content;
        const char* tool;
    } cases[] = {
        {"..." + tag + "Adobe Illustrator 25.3 (Macintosh)</xmp:CreatorTool>",
         "Adobe Illustrator 25.3 (Macintosh)"},
        {tag + " \t\r\n Adobe Photoshop 24.0 </xmp:CreatorTool>", "Adobe Photoshop 24.0 "},
        {tag + "\n Adobe Photoshop 24.0 \n</xmp:CreatorTool>", ""}, // "." stops at a line feed
        {tag + QByteArray(99, 'a') + "<", kNinetyNineA.c_str()},
        {tag + QByteArray(100, 'a') + "<", ""}, // the value does not close within 100 bytes
        {tag + "A" + tag + "<B</x>", ""},       // cut at the next tag: no "<" left
        {tag + "<x>", ""},                      // needs one character before "<"
        {tag + "Illus\xff\xfetrator\xe2\x82</x>", "Illustrator"},
        {tag + "line\nbreak</x>", ""},
        {"<xmp:CreatorTool attribute=\"1\">Adobe</xmp:CreatorTool>", ""},
        {"xmp:CreatorTool=\"Adobe Illustrator\"", ""},
        {"<XMP:CREATORTOOL>Adobe</x>", ""}, // letter case counts
        {"", ""},
    };
    for (const auto& c : cases) {
        const QFileInfo file = folder.write(QStringLiteral("c.pdf"), c.content);
        EXPECT_EQ(FileInfo::CreatorTool_binaly(file, 1'000'000), QString::fromUtf8(c.tool))
            << c.content.constData();
    }
    // Every valid character is kept, a byte-order mark at the start too.
    const QFileInfo marked =
        folder.write(QStringLiteral("bom.pdf"), tag + "\xef\xbb\xbf" + "Adobe\xef\xbb\xbf 1</x>");
    EXPECT_EQ(FileInfo::CreatorTool_binaly(marked, 1'000'000),
              QChar(0xFEFF) + QStringLiteral("Adobe") + QChar(0xFEFF) + QStringLiteral(" 1"));
    EXPECT_EQ(ByteScan::ValidUtf8("\xef\xbb\xbf\xef\xbb\xbfx"), QString(2, QChar(0xFEFF)) + 'x');
}

TEST_F(CreatorToolTest, ByteScanSeesOnlyItsPrefix) {
    const QByteArray element = "<xmp:CreatorTool>Adobe Illustrator</x>";
    const qsizetype piece = FileChunks::kPieceSize;
    const struct {
        qsizetype at;
        qint64 count;
        const char* tool;
    } cases[] = {
        {piece - 8, 10 * piece, "Adobe Illustrator"}, // tag split between two pieces
        {100, 100 + 17 + 18, "Adobe Illustrator"},
        {100, 100 + 17 + 17, ""}, // "<" of the value just beyond the prefix
        {100, 100 + 16, ""},      // the tag itself is cut
    };
    for (const auto& c : cases) {
        QByteArray bytes = filler(3 * piece);
        bytes.replace(c.at, element.size(), element);
        const QFileInfo file = folder.write(QStringLiteral("p.pdf"), bytes);
        EXPECT_EQ(FileInfo::CreatorTool_binaly(file, c.count), QString::fromLatin1(c.tool))
            << c.at << " " << c.count;
    }
}

// The prefixes grow 1,000,000 -> 10,000,000 -> 50,000,000 bytes; the larger
// ones run only for files longer than the previous prefix.
TEST_F(CreatorToolTest, PrefixesGrowWithTheFileThenTheToolkitReads) {
    const QByteArray element = "<xmp:CreatorTool>Adobe Illustrator 24.0</x>";
    const struct {
        qsizetype size;
        qsizetype elementAt; // -1: none
        bool packetAtEnd;
        const char* tool;
    } cases[] = {
        {2000, 10, false, "Adobe Illustrator 24.0"},
        // Value cut by the first prefix: found by the 10,000,000-byte scan.
        {1'000'001, 999'961, false, "Adobe Illustrator 24.0"},
        // A file of exactly 1,000,000 bytes has no second scan.
        {1'000'000, 999'961, false, ""},
        {1'000'000, 999'961, true, "Packet Tool"},
        // Past 10,000,000 bytes only the third scan sees it.
        {10'000'100, 10'000'000 - 5, false, "Adobe Illustrator 24.0"},
        {1200, -1, true, "Packet Tool"},
        {1200, -1, false, ""},
    };
    for (const auto& c : cases) {
        QByteArray bytes = filler(c.size);
        if (c.packetAtEnd) {
            const QByteArray xmp = packet("Packet Tool");
            bytes.replace(c.size - xmp.size() - 40, xmp.size(), xmp);
        }
        if (c.elementAt >= 0)
            bytes.replace(c.elementAt, element.size(), element.left(c.size - c.elementAt));
        const QFileInfo file = folder.write(QStringLiteral("g.pdf"), bytes);
        EXPECT_EQ(FileInfo::GetCreatorTool_NEW(file), QString::fromLatin1(c.tool))
            << c.size << " " << c.elementAt;
    }
    EXPECT_TRUE(alerts.messages.isEmpty());
}

TEST_F(CreatorToolTest, ToolkitReadsPacketsOfEveryKind) {
    const struct {
        const char* name;
        QByteArray content;
        const char* tool;
    } cases[] = {
        {"p.pdf", "%PDF-1.6\n" + packet("Adobe Illustrator 27.0 (Macintosh)"),
         "Adobe Illustrator 27.0 (Macintosh)"},
        {"p.ai", "%PDF-1.6\n" + packet("Adobe Illustrator 27.0"), "Adobe Illustrator 27.0"},
        {"p.eps", "%!PS-Adobe-3.0 EPSF-3.0\n%%EndComments\n" + packet("Adobe Illustrator 26.0"),
         "Adobe Illustrator 26.0"},
        {"p.psd", "8BPS" + packet("Adobe Photoshop 24.0"), "Adobe Photoshop 24.0"},
        {"p", packet("Tool \xc3\xa9"), "Tool \xc3\xa9"},
        {"none.pdf", "%PDF-1.6\nno packet here\n", ""},
        {"empty.pdf", "", ""},
    };
    for (const auto& c : cases) {
        const QFileInfo file = folder.write(QString::fromLatin1(c.name), c.content);
        EXPECT_EQ(FileInfo::CreatorTool_mbs(file), QString::fromUtf8(c.tool)) << c.name;
    }
    EXPECT_TRUE(alerts.messages.isEmpty());
}

// A second reading by packet scanning can only find something where the
// first one went through a format handler: a file the toolkit has no
// handler for (PDF among them) is packet-scanned at once and read only once.
TEST_F(CreatorToolTest, ToolkitReadsAgainOnlyAfterAFormatHandler) {
    if (bytesReadSoFar() < 0)
        GTEST_SKIP() << "no read counter";
    QByteArray stream(8 * 1024 * 1024, Qt::Uninitialized);
    quint32 state = 12345;
    for (char& c : stream) {
        state = state * 1664525u + 1013904223u;
        c = static_cast<char>(state >> 24);
    }
    const QFileInfo pdf = folder.write(QStringLiteral("big.pdf"), "%PDF-1.7\n" + stream);
    const qint64 before = bytesReadSoFar();
    EXPECT_EQ(FileInfo::CreatorTool_mbs(pdf), QString());
    EXPECT_LT(bytesReadSoFar() - before, pdf.size() * 3 / 2);

    // The JPEG handler reads only the JPEG's own XMP segment; a packet in a
    // comment segment is found by the second reading.
    const QByteArray xmp = packet("Comment Tool");
    const auto length = static_cast<quint16>(xmp.size() + 2);
    QByteArray jpeg("\xff\xd8\xff\xe0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00\xff\xfe",
                    22);
    jpeg += static_cast<char>(length >> 8);
    jpeg += static_cast<char>(length & 0xff);
    jpeg += xmp + "\xff\xd9";
    EXPECT_EQ(FileInfo::CreatorTool_mbs(folder.write(QStringLiteral("comment.jpg"), jpeg)),
              QStringLiteral("Comment Tool"));
    EXPECT_TRUE(alerts.messages.isEmpty());
}

TEST_F(CreatorToolTest, ToolkitFailureIsReportedAndGivesEmpty) {
    EXPECT_EQ(FileInfo::CreatorTool_mbs(QFileInfo(folder.path("vanished.pdf"))), QString());
    EXPECT_EQ(alerts.messages, QStringList{QStringLiteral("error: CreatorTool_mbs")});
}

} // namespace
