/*
 * Checks the fast comment scan against simpler definitions of the same result. The byte searches
 * ByteScan::FindCommentStart and FindLineEnd are compared with byte-by-byte loops.
 * FileInfo::ScanComments is compared with ScanCommentsLineByLine over generated documents, random
 * bytes and lines placed across piece boundaries. Each document runs for each kind, each EPS
 * option and each clock mode, and the two records are compared field by field. Scripted clocks
 * then count how often the fast scan reads the time, and check that a limit passed mid-file is
 * noticed within one pause length.
 */
#include <cctype>
#include <random>
#include <string>

#include "InspectionFixtures.h"
#include "LineByLineReader.h"
#include "inspection/ByteScan.h"
#include "inspection/CommentLines.h"
#include "inspection/CommentScan.h"
#include "inspection/FileChunks.h"

namespace {

bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// Compares only the overlap of the two, so a text cut short inside the prefix still counts. For
// example, "%%Cr" against "%%Creator:" returns true, which makes a marker cut off by the view's
// end a match in the reference.
bool startsIgnoringCase(std::string_view text, std::string_view prefix) {
    const size_t count = std::min(text.size(), prefix.size());
    for (size_t k = 0; k < count; ++k) {
        if (std::tolower(static_cast<unsigned char>(text[k])) !=
            std::tolower(static_cast<unsigned char>(prefix[k])))
            return false;
    }
    return true;
}

// The line searches against their definitions, byte by byte, at every
// offset (the vector steps start wherever the caller's window does).
TEST(LineSearch, AgreesWithTheByteByByteDefinition) {
    // A fixed seed makes every failing round reproducible.
    std::mt19937_64 rng(7);
    // Markers in mixed case, markers cut short, NUL, 0xFF and both line-end bytes, so that matches
    // meet line ends and the view's end in every order.
    const std::string_view pieces[] = {"%",
                                       "%%",
                                       "\r",
                                       "\n",
                                       "x",
                                       std::string_view("\0", 1),
                                       "\xff",
                                       "%%Creator:",
                                       "%%cReAtOr:",
                                       "%%Cr",
                                       "%%Creator",
                                       "%%AI8_CreatorVersion:",
                                       "%%ai8_creatorversion:",
                                       "%%AI8_CreatorVersion",
                                       "%%ai",
                                       "%%AI8\x7f"};
    for (int round = 0; round < 200; ++round) {
        std::string bytes;
        const size_t count = rng() % 30;
        for (size_t k = 0; k < count; ++k)
            bytes += pieces[rng() % std::size(pieces)];
        // Every start offset, including the empty view at bytes.size().
        for (size_t from = 0; from <= bytes.size(); ++from) {
            const std::string_view view = std::string_view(bytes).substr(from);
            // Words is tested against each marker's bit, so in the reference only markers whose
            // bit is set in words can match.
            for (const unsigned words : {1u, 2u, 3u}) {
                // Before stands for the byte ahead of the view. A match at offset 0 needs it to be
                // CR or LF, so 'x' checks that a marker at the very start is refused.
                for (const char before : {'\n', '\r', 'x'}) {
                    // With no match the expected result is the view's size.
                    size_t expected = view.size();
                    for (size_t i = 0; i < view.size(); ++i) {
                        const char previous = i == 0 ? before : view[i - 1];
                        const std::string_view rest = view.substr(i);
                        if (isLineEnd(previous) &&
                            (((words & ByteScan::kCreatorComment) &&
                              startsIgnoringCase(rest, ByteScan::kCreatorPrefix)) ||
                             ((words & ByteScan::kCreatorVersionComment) &&
                              startsIgnoringCase(rest, ByteScan::kCreatorVersionPrefix)))) {
                            expected = i;
                            break;
                        }
                    }
                    ASSERT_EQ(ByteScan::FindCommentStart(view, before, words), expected)
                        << round << " " << from << " " << words;
                }
            }
            // Reference for FindLineEnd: the first CR or LF, else the view's size.
            size_t end = 0;
            while (end < view.size() && !isLineEnd(view[end]))
                ++end;
            ASSERT_EQ(ByteScan::FindLineEnd(view), end) << round << " " << from;
        }
    }
}

// What one scan leaves in a record (besides the clock of the line timings).
struct ScanResult {
    FileClass record;
    double t = 0;
};

enum class ClockMode {
    Moving,         // each read later than the last by a different step; no time limit
    StandingLimit,  // the clock stands, the limit is tested but never reached
    LimitAlreadyUp, // the limit is over before the first line
};

// Builds a record for an Illustrator file of the given kind and installs a scripted clock for this
// scope only. It then runs one of the two scans from the same start and limit.
ScanResult scan(bool lineByLine, const QFileInfo& file, const QString& kind, ClockMode mode) {
    ScanResult result;
    result.record.File = file;
    result.record.Kind = kind;
    result.record.IsIllustratorFile = true;
    ScriptedClock clock;
    Clock::ScopedOverride useClock(&clock);
    if (mode == ClockMode::Moving)
        clock.onRead = [&](int read) { clock.advance(1000 + 37 * read); };
    Preferences::pTimeLimit = mode == ClockMode::LimitAlreadyUp ? 2 : 1000;
    double start = static_cast<double>(clock.microseconds());
    // Moving the start back 3,000,000 makes the run already older than a limit of 2 allows, so the
    // limit is up before the first line.
    if (mode == ClockMode::LimitAlreadyUp)
        start -= 3'000'000;
    result.t = start;
    // Only the moving clock runs without the limit check.
    const bool useTimeLimit = mode != ClockMode::Moving;
    if (lineByLine)
        ScanCommentsLineByLine(result.record, start, result.t, useTimeLimit);
    else
        FileInfo::ScanComments(result.record, start, result.t, useTimeLimit);
    return result;
}

// Equality here covers the found strings, the second creator and its flag, the time-out, each
// find's time and the final time value.
void expectSame(const ScanResult& fast, const ScanResult& oracle, const std::string& label) {
    const FileClass& a = fast.record;
    const FileClass& b = oracle.record;
    EXPECT_EQ(a.Creator1, b.Creator1) << label;
    EXPECT_EQ(a.AI8_CreatorVersion, b.AI8_CreatorVersion) << label;
    EXPECT_EQ(a.Creator2, b.Creator2) << label;
    EXPECT_EQ(a.hasCreator2, b.hasCreator2) << label;
    EXPECT_EQ(a.IsTimeOut, b.IsTimeOut) << label;
    EXPECT_EQ(a.time_Creator1, b.time_Creator1) << label;
    EXPECT_EQ(a.time_AI8_CreatorVersion, b.time_AI8_CreatorVersion) << label;
    EXPECT_EQ(a.time_Creator2, b.time_Creator2) << label;
    EXPECT_EQ(fast.t, oracle.t) << label;
}

// Both scans over the document, for both kinds, with the EPS option off and
// on, and in every clock mode.
void expectAgreement(const DocumentFolder& folder, const QByteArray& bytes,
                     const std::string& label) {
    // One file is written and reused for every combination below.
    const QFileInfo file = folder.write(QStringLiteral("doc"), bytes);
    for (const char* kind : {"Ai", "EPS"}) {
        for (const bool option : {false, true}) {
            // The EPS option is varied only for the EPS kind, so each document gives nine pairs of
            // scans: three for Ai and six for EPS.
            if (option && kind == std::string_view("Ai"))
                continue;
            // A global preference; it stays as last set after the call.
            Preferences::pIsNotDetectEPSCompatibleVer = option;
            for (const ClockMode mode :
                 {ClockMode::Moving, ClockMode::StandingLimit, ClockMode::LimitAlreadyUp}) {
                const std::string where = label + " " + kind + (option ? " option" : "") +
                                          " clock " + std::to_string(static_cast<int>(mode));
                expectSame(scan(false, file, QString::fromLatin1(kind), mode),
                           scan(true, file, QString::fromLatin1(kind), mode), where);
            }
        }
    }
}

// Documents made of the pieces that matter to the scan: comment lines in
// every letter case, with and without their blank, near misses, lines of
// every length with NUL bytes and invalid UTF-8, and every kind of line end.
class DocumentMaker {
public:
    explicit DocumentMaker(quint64 seed) : m_rng(seed) {}

    // Lines are added until the size is reached, so the result can run past size. An empty end
    // glues two lines into one.
    QByteArray make(qsizetype size) {
        QByteArray bytes;
        while (bytes.size() < size) {
            bytes += line(size - bytes.size());
            bytes += pick(kEnds);
        }
        return bytes;
    }

private:
    // Repeated entries make LF and CR LF twice as likely; "\n\r" and "\r\r" give other pairings.
    static constexpr const char* kEnds[] = {"\n", "\n", "\r", "\r\n", "\r\n", "\n\r", "\r\r", ""};
    // The last prefix carries a second marker in mid-line, where it is not at a line start.
    static constexpr const char* kPrefixes[] = {"%%Creator: ",
                                                "%%Creator:",
                                                "%%creator: ",
                                                "%%CREATOR:",
                                                "%%AI8_CreatorVersion: ",
                                                "%%ai8_creatorversion: ",
                                                "%%AI8_CreatorVersion:",
                                                "%%Ai8_CreatorVersion: x%%AI8_CreatorVersion: "};
    static constexpr const char* kValues[] = {"Adobe Illustrator(R) 24.0",
                                              "Adobe Illustrator(R) 8.0",
                                              "Adobe Illustrator 3.2",
                                              "Adobe Illustrator(R) 17.0",
                                              "25.3.1",
                                              "",
                                              "\xff\xfe 16.0",
                                              "\xe3\x81\x82 26.1",
                                              "%%Creator: 24.0"};
    // Single and double "%", cut-off markers, a leading blank, a third "%", a non-ASCII colon and
    // an unrelated comment.
    static constexpr const char* kNearMisses[] = {"%",
                                                  "%%",
                                                  "%%C",
                                                  "%%Creator",
                                                  "%AI8_CreatorVersion: 1",
                                                  " %%Creator: x",
                                                  "%%%Creator: y",
                                                  "%%AI8_CreatorVersio",
                                                  "%%Creator\xef\xbc\x9a x",
                                                  "%%BoundingBox: 0 0 1 1"};

    template <size_t N> const char* pick(const char* const (&list)[N]) { return list[m_rng() % N]; }

    QByteArray line(qsizetype room) {
        // Marker lines two times in ten, near misses once, long stretches once, filler six times.
        switch (m_rng() % 10) {
        case 0:
        case 1:
            return QByteArray(pick(kPrefixes)) + QByteArray(pick(kValues));
        case 2:
            return QByteArray(pick(kNearMisses));
        case 3: {
            // A stretch of short lines, long enough to cross pieces and pauses.
            const qsizetype length =
                std::min<qsizetype>(room, static_cast<qsizetype>(m_rng() % (80 * 1024)));
            QByteArray stretch(length, 'x');
            for (qsizetype i = 0; i < length; ++i) {
                const auto r = m_rng() % 16;
                stretch[i] = r == 0 ? '\n' : r == 1 ? '\r' : r == 2 ? '%' : 'a' + r;
            }
            return stretch;
        }
        default: {
            // Filler of up to 89 bytes. It holds NUL, a lone 0xC3 lead byte, 0xFF or "%" one time
            // in forty each, otherwise a byte from 'E' to 'h'.
            QByteArray text(static_cast<qsizetype>(m_rng() % 90), 'y');
            for (char& c : text) {
                const auto r = m_rng() % 40;
                c = r == 0 ? '\0' : r == 1 ? '\xc3' : r == 2 ? '\xff' : r == 3 ? '%' : 'A' + r;
            }
            return text;
        }
        }
    }

    std::mt19937_64 m_rng;
};

using CommentScanAgrees = InspectionTest;

TEST_F(CommentScanAgrees, WithTheLineByLineScanOnGeneratedDocuments) {
    for (quint64 seed = 1; seed <= 150; ++seed) {
        DocumentMaker maker(seed);
        // Every tenth seed makes one and a half pieces, so a piece boundary falls inside the
        // document; the others make 3000 bytes.
        const qsizetype size = seed % 10 == 0 ? 3 * FileChunks::kPieceSize / 2 : 3000;
        expectAgreement(folder, maker.make(size), "seed " + std::to_string(seed));
        // Stops at the first failing seed, so one failure is reported rather than many.
        if (HasFailure())
            return;
    }
}

// Random bytes from a small alphabet: line ends, "%" and the letters of the
// markers meet in every order.
TEST_F(CommentScanAgrees, WithTheLineByLineScanOnRandomBytes) {
    std::mt19937_64 rng(11);
    // Sizeof minus one drops only the closing NUL and keeps the embedded one; "%" is weighted
    // fourfold.
    static const char letters[] = "%%%%\r\n\n :_CcreatoAI8Vsin1.2\0\xff";
    const QByteArray alphabet(letters, sizeof letters - 1);
    for (int round = 0; round < 150; ++round) {
        QByteArray bytes(static_cast<qsizetype>(rng() % 600), ' ');
        for (char& c : bytes)
            c = alphabet[static_cast<qsizetype>(rng() % static_cast<quint64>(alphabet.size()))];
        // Every third round also inserts a valid creator and version pair at any position, the
        // ends included.
        if (round % 3 == 0)
            bytes.insert(static_cast<qsizetype>(rng() % (bytes.size() + 1)),
                         "\n%%Creator: Adobe Illustrator(R) 24.0\r\n%%AI8_CreatorVersion: 25\n");
        expectAgreement(folder, bytes, "round " + std::to_string(round));
        if (HasFailure())
            return;
    }
}

// Every way a piece boundary can cut what the scan looks at: the line
// start, the "%%", the marker, the CR LF before the line, and a line far
// longer than the cap running over several pieces.
TEST_F(CommentScanAgrees, WithTheLineByLineScanAcrossPieceBoundaries) {
    const qsizetype piece = FileChunks::kPieceSize;
    const QByteArray lines[] = {
        "%%Creator: Adobe Illustrator(R) 24.0",
        "%%AI8_CreatorVersion: 25.3.1",
        "%%Creator: Adobe Illustrator(R) 8.0",
        "%",
    };
    for (const qsizetype boundary : {piece, 2 * piece}) {
        for (qsizetype delta = -4; delta <= 4; ++delta) {
            for (const char* before : {"\n", "\r", "\r\n"}) {
                const qsizetype at = boundary + delta;
                // The filler is sized so that before ends at at, so the first marker line starts
                // exactly there. With delta from -4 to 4, the boundary cuts the line end, the "%%"
                // or the marker.
                QByteArray bytes(at - static_cast<qsizetype>(qstrlen(before)), 'z');
                // An LF every 100 bytes keeps the filler's lines short.
                for (qsizetype i = 99; i < bytes.size(); i += 100)
                    bytes[i] = '\n';
                bytes += before;
                // The lines are joined by CR LF, LF and CR, with a lone "%" among them.
                bytes += lines[0] + "\r\n" + lines[3] + "\n" + lines[2] + "\r" + lines[1];
                expectAgreement(folder, bytes,
                                "at " + std::to_string(at) + " after " +
                                    QByteArray(before).toHex().toStdString());
                if (HasFailure())
                    return;
            }
        }
    }
    // A creator line three times the line cap long, followed by a version line.
    const QByteArray huge = "%%Creator: " + QByteArray(3 * CommentLines::kMaxLineBytes, 'v') +
                            " 24.0\n%%AI8_CreatorVersion: 25.3.1\n";
    expectAgreement(folder, "x\n" + huge, "huge line");
    // Cut 5 bytes past the cap, so the file ends inside an over-long line with no line end.
    expectAgreement(folder, "x\n" + huge.left(CommentLines::kMaxLineBytes + 5), "huge last line");
}

using CommentScanClock = InspectionTest;

// The limit is tested at least every 64 KiB of the file, as before, but not
// for every line: a stretch of 2-byte lines costs one clock read per 64 KiB.
TEST_F(CommentScanClock, IsReadEvery64KiBNotEveryLine) {
    QByteArray bytes = "%%Creator: Adobe Illustrator(R) 24.0\n";
    // Sixteen pause lengths of 2-byte lines lie between the creator line and the version line.
    const qsizetype stretch = 16 * CommentLines::kPauseBytes;
    while (bytes.size() < stretch)
        bytes += "S\n";
    bytes += "%%AI8_CreatorVersion: 25.3.1\n";
    const QFileInfo file = folder.write(QStringLiteral("lines.ai"), bytes);

    const auto readsOfOneScan = [&](bool lineByLine) {
        FileClass record;
        record.File = file;
        record.Kind = QStringLiteral("Ai");
        ScriptedClock clock;
        Clock::ScopedOverride useClock(&clock);
        Preferences::pTimeLimit = 1000;
        double t = 0;
        if (lineByLine)
            ScanCommentsLineByLine(record, 0, t, true);
        else
            FileInfo::ScanComments(record, 0, t, true);
        EXPECT_EQ(record.AI8_CreatorVersion, QStringLiteral("25.3.1"));
        return clock.reads;
    };
    // Two finds, the first test, then one per 64 KiB.
    const int reads = readsOfOneScan(false);
    // Two reads for the two finds, one for the first test and about one per pause; the range
    // allows for where the pauses fall.
    EXPECT_GE(reads, 2 + 1 + 15);
    EXPECT_LE(reads, 2 + 1 + 17);
    // The line-by-line scan reads the clock for each line, so it reads far more often.
    EXPECT_GT(readsOfOneScan(true), 500);
}

// Time that runs out after the first creator line is noticed before the
// scan has gone another 64 KiB.
TEST_F(CommentScanClock, NoticesTheLimitWithin64KiB) {
    // One gap just over one pause and one of three pauses.
    for (const qsizetype gap : {CommentLines::kPauseBytes + 200, 3 * CommentLines::kPauseBytes}) {
        QByteArray bytes = "%%Creator: Adobe Illustrator(R) 24.0\n";
        bytes += QByteArray(gap, 'q');
        bytes += "\n%%AI8_CreatorVersion: 25.3.1\n";
        FileClass record;
        record.File = folder.write(QStringLiteral("late.ai"), bytes);
        record.Kind = QStringLiteral("Ai");
        ScriptedClock clock;
        Clock::ScopedOverride useClock(&clock);
        Preferences::pTimeLimit = 3;
        const double start = static_cast<double>(clock.microseconds());
        // Once the creator is found, each read jumps the clock by 5,000,000, so the next test is
        // past the limit of 3.
        clock.onRead = [&](int) {
            if (!record.Creator1.isEmpty())
                clock.advance(5'000'000);
        };
        double t = start;
        FileInfo::ScanComments(record, start, t, true);
        EXPECT_TRUE(record.IsTimeOut) << gap;
        EXPECT_EQ(record.Creator1, QStringLiteral("Adobe Illustrator(R) 24.0")) << gap;
        // The version stays empty because the time-out is noticed before its line is reached.
        EXPECT_EQ(record.AI8_CreatorVersion, QString()) << gap;
    }
}

} // namespace
