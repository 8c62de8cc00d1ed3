// The time limit over the whole reading: every step that reads the document
// (the creator-tool scans, the toolkit's survey, the content test, the
// comment scan) stops at the deadline, and a request to end stops them at
// once; the record is then one that ran out of time, with what was found.
#include <cerrno>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

#include "InspectionFixtures.h"
#include "inspection/FileChunks.h"
#include "inspection/FileInfo.h"
#include "inspection/ReadingDeadline.h"
#include "outside/EndRequest.h"

namespace {

constexpr qint64 kMiB = 1024 * 1024;

using ReadingDeadlineTest = InspectionTest;

QByteArray epsHead() {
    return "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 1 1\n"
           "%%Creator: Adobe Illustrator(R) 24.0\n%%AI8_CreatorVersion: 24.0.0\n"
           "%%EndComments\n";
}

QByteArray drawing(qint64 bytes) {
    QByteArray block;
    while (block.size() < bytes)
        block += "0 0 m 10 10 l S\n";
    return block;
}

// What the record of a reading says, the timings left out.
QString summary(const FileClassPtr& r) {
    if (!r)
        return QStringLiteral("no record");
    return QStringLiteral("kind=%1 illustrator=%2 tool=%3 creator1=%4 ai8=%5 app=%6 timeout=%7")
        .arg(r->Kind)
        .arg(r->IsIllustratorFile)
        .arg(r->XMP_CreatorTool)
        .arg(r->Creator1.left(20))
        .arg(r->AI8_CreatorVersion)
        .arg(r->AppName)
        .arg(r->IsTimeOut);
}

struct Step {
    const char* name;
    QByteArray bytes;
    // The clock jumps past the limit once the reading has read this much.
    qint64 jumpAfter;
    const char* whole; // the record read whole
    const char* cut;   // the record cut short at the jump
};

// Each step is cut where it reads: the clock jumps ten seconds past a limit
// of three once the reading has read a given amount, which lies inside the
// step. Without the time limit the same jump changes nothing.
TEST_F(ReadingDeadlineTest, EveryStepThatReadsStopsAtTheTimeLimit) {
    if (bytesReadSoFar() < 0)
        GTEST_SKIP() << "no read counter";
    const QByteArray tag = "<xmp:CreatorTool>Adobe Illustrator 24.0</xmp:CreatorTool>\n";
    const QByteArray survey = epsHead() + drawing(3 * kMiB);
    const QByteArray content =
        "not yet\n%!PS-Adobe-3.0\n" + drawing(3 * kMiB) + "%!PS-Adobe-3.0 EPSF-3.0\n";
    const Step steps[] = {
        // The creator-tool scans: the tag lies past the first megabytes.
        {"scan.eps", epsHead() + drawing(6 * kMiB) + tag, kMiB,
         "kind=EPS illustrator=1 tool=Adobe Illustrator 24.0 creator1=Adobe Illustrator(R) "
         "ai8=24.0.0 app=Illustrator timeout=0",
         "kind=EPS illustrator=0 tool= creator1= ai8= app= timeout=1"},
        // The survey before the toolkit: after the scan and the head.
        {"survey.eps", survey, survey.size() + 2 * kMiB,
         "kind=EPS illustrator=1 tool=Adobe Illustrator(R) 24.0 creator1=Adobe Illustrator(R) "
         "ai8=24.0.0 app=Illustrator timeout=0",
         "kind=EPS illustrator=0 tool= creator1= ai8= app= timeout=1"},
        // The content test of a name without extension: after the scan and
        // the head the toolkit reads on its own; "EPSF-" comes last.
        {"content", content, content.size() + 2 * kMiB,
         "kind=EPS illustrator=0 tool= creator1= ai8= app= timeout=0",
         "kind=Ai illustrator=1 tool= creator1= ai8= app=Illustrator timeout=1"},
        // The comment scan gathering one long line across pieces.
        {"long-line.ai",
         "%%Creator: " + QByteArray(6 * kMiB, 'v') + "\n%%AI8_CreatorVersion: 24.0.0\n", kMiB,
         "kind=Ai illustrator=1 tool= creator1=vvvvvvvvvvvvvvvvvvvv ai8=24.0.0 app=Illustrator "
         "timeout=0",
         "kind=Ai illustrator=1 tool= creator1= ai8= app=Illustrator timeout=1"},
    };
    for (const Step& step : steps) {
        const QFileInfo file = folder.write(QString::fromLatin1(step.name), step.bytes);
        for (const bool useTimeLimit : {false, true}) {
            ScriptedClock clock;
            Clock::ScopedOverride useClock(&clock);
            Preferences::pTimeLimit = 3;
            const qint64 before = bytesReadSoFar();
            bool jumped = false;
            clock.onRead = [&](int) {
                if (!jumped && bytesReadSoFar() - before > step.jumpAfter) {
                    clock.advance(10'000'000);
                    jumped = true;
                }
            };
            const FileClassPtr record = FileInfo::GetInfoMinimum(file, useTimeLimit);
            const qint64 read = bytesReadSoFar() - before;
            const std::string label = std::string(step.name) + (useTimeLimit ? " limited" : "");
            EXPECT_TRUE(jumped) << label;
            EXPECT_EQ(summary(record), QString::fromUtf8(useTimeLimit ? step.cut : step.whole))
                << label;
            // Within a piece of where the time ran out.
            if (useTimeLimit) {
                EXPECT_LT(read, step.jumpAfter + FileChunks::kPieceSize + 64 * 1024) << label;
            }
        }
    }
    EXPECT_TRUE(alerts.messages.isEmpty());
}

// No read asks for more than a piece, so that the deadline is asked again
// soon on a slow medium too: the head the toolkit's plan reads in one call
// stops after its first piece.
TEST_F(ReadingDeadlineTest, OneCallReadsAPieceAtATime) {
    if (bytesReadSoFar() < 0)
        GTEST_SKIP() << "no read counter";
    const QFileInfo file = folder.write(QStringLiteral("head.eps"), drawing(4 * kMiB));
    ScriptedClock clock;
    Clock::ScopedOverride useClock(&clock);
    Preferences::pTimeLimit = 3;
    const ReadingDeadline deadline(static_cast<double>(clock.microseconds()), true);
    clock.advance(10'000'000);
    FileChunks chunks(file.filePath());
    const qint64 before = bytesReadSoFar();
    EXPECT_THROW(chunks.readAt(0, 4 * kMiB), ReadingDeadline::Reached);
    EXPECT_LT(bytesReadSoFar() - before, FileChunks::kPieceSize + 64 * 1024);
    EXPECT_TRUE(deadline.reached());
    // Refused from then on, the first read of a new reader too.
    FileChunks next(file.filePath());
    EXPECT_THROW(next.next(), ReadingDeadline::Reached);
}

// The answer of a child process, for what cannot be undone in this one.
QString inChild(const std::function<QString()>& work) {
    int pipe[2];
    if (::pipe(pipe) != 0)
        return QStringLiteral("no pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        const QByteArray answer = work().toUtf8();
        [[maybe_unused]] const ssize_t written =
            ::write(pipe[1], answer.constData(), static_cast<size_t>(answer.size()));
        ::_exit(0);
    }
    ::close(pipe[1]);
    QByteArray answer;
    char buffer[512];
    for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) != 0;) {
        if (got > 0)
            answer.append(buffer, got);
        else if (errno != EINTR)
            break;
    }
    ::close(pipe[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return QString::fromUtf8(answer);
}

// Once the program is asked to end, a reading reads no further, with or
// without the time limit (the request stays, so a child process asks).
TEST_F(ReadingDeadlineTest, ARequestToEndStopsEveryStepAtOnce) {
    if (bytesReadSoFar() < 0)
        GTEST_SKIP() << "no read counter";
    const QFileInfo eps = folder.write(QStringLiteral("asked.eps"), epsHead() + drawing(4 * kMiB));
    const QFileInfo pdf =
        folder.write(QStringLiteral("asked.pdf"), "%PDF-1.6\n%!PS-Adobe-3.0\n" + drawing(4 * kMiB));
    const QFileInfo ai = folder.write(QStringLiteral("asked.ai"), epsHead() + drawing(4 * kMiB));
    const QString answer = inChild([&] {
        EndRequest::note();
        QStringList records;
        for (const QFileInfo& file : {eps, pdf, ai}) {
            for (const bool useTimeLimit : {false, true}) {
                const qint64 before = bytesReadSoFar();
                const FileClassPtr record = FileInfo::GetInfoMinimum(file, useTimeLimit);
                // (Reading the counter counts a few bytes itself.)
                records.append(
                    summary(record) +
                    QStringLiteral(" read=%1").arg(bytesReadSoFar() - before > 16 * 1024));
            }
        }
        return records.join(QLatin1Char('\n'));
    });
    const QString epsRecord =
        QStringLiteral("kind=EPS illustrator=0 tool= creator1= ai8= app= timeout=1 read=0");
    const QString pdfRecord =
        QStringLiteral("kind= illustrator=0 tool= creator1= ai8= app= timeout=1 read=0");
    const QString aiRecord = QStringLiteral(
        "kind=Ai illustrator=1 tool= creator1= ai8= app=Illustrator timeout=1 read=0");
    EXPECT_EQ(answer, QStringList({epsRecord, epsRecord, pdfRecord, pdfRecord, aiRecord, aiRecord})
                          .join(QLatin1Char('\n')));
}

} // namespace
