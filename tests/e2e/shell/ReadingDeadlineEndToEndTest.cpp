// The time limit bounds the whole reading of a document, however large the
// file or slow its medium: the real program stops reading at the limit and
// shows the document as one that ran out of time, long before the file
// could have been read once. A termination signal stops a long reading at
// once, without the time limit too, and nothing is launched after it.
#include <QElapsedTimer>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

#include "e2e/shell/EndToEndFixture.h"
#include "inspection/FileChunks.h"

namespace {

constexpr qint64 kMiB = 1024 * 1024;
constexpr qint64 kGiB = 1024 * kMiB;

class ReadingDeadlineEndToEnd : public ShellEndToEnd {
protected:
    struct Reads {
        std::uint64_t bytes = 0;
        std::uint64_t calls = 0;
    };

    // The program's environment with its reads of the file whose path ends
    // in name watched (tests/tools/preload/watch_reads.cpp), each delayed by
    // delayMs.
    QProcessEnvironment watchingReads(const QString& name, int delayMs,
                                      QProcessEnvironment env) const {
        QFile counts(path("reads"));
        EXPECT_TRUE(counts.open(QIODevice::WriteOnly | QIODevice::Truncate));
        counts.write(QByteArray(sizeof(Reads), '\0'));
        env = preloading(QStringLiteral("watch_reads"), env);
        env.insert(QStringLiteral("TAVI_TEST_READS_OF"), QLatin1Char('/') + name);
        env.insert(QStringLiteral("TAVI_TEST_READ_DELAY_MS"), QString::number(delayMs));
        env.insert(QStringLiteral("TAVI_TEST_READS_COUNT"), path("reads"));
        return env;
    }

    Reads reads() const {
        QFile counts(path("reads"));
        Reads result;
        if (counts.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = counts.readAll();
            if (bytes.size() == sizeof(Reads))
                std::memcpy(&result, bytes.constData(), sizeof result);
        }
        return result;
    }

    // An Illustrator EPS of size bytes whose comments stand in its first
    // lines and whose rest is a hole: no disk space and nothing for the
    // readers to find. Empty where the file system keeps no such holes.
    QString sparseEps(const QString& name, qint64 size) {
        const QString file = path("docs") + QLatin1Char('/') + name;
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            return {};
        out.write("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 1 1\n"
                  "%%Creator: Adobe Illustrator(R) 24.0\n%%AI8_CreatorVersion: 24.0.0\n"
                  "%%EndComments\n");
        if (!out.resize(size))
            return {};
        out.close();
        struct stat info {};
        if (::stat(QFile::encodeName(file).constData(), &info) != 0 ||
            static_cast<qint64>(info.st_blocks) * 512 > kMiB) {
            QFile::remove(file);
            return {};
        }
        return file;
    }

    void limitOfTwoSeconds() {
        writeSettings(
            QJsonObject{{QStringLiteral("UseTimeLimit"), true}, {QStringLiteral("TimeLimit"), 2}});
    }

    QStringList choosers() const {
        QStringList lines;
        for (const QString& line : log()) {
            if (line.startsWith(QLatin1String("chooser:")))
                lines.append(line);
        }
        return lines;
    }
};

// The 8 GiB hole is read at the speed of memory; each read of it also
// waits a millisecond, so that on any machine one pass over the file takes
// 32,768 reads of at most 256 KiB, more than 30 seconds. The reading stops
// at the limit of two seconds, well before it could have read the file
// once, and the document after it is read and launched as usual.
TEST_F(ReadingDeadlineEndToEnd, AnEightGigabyteEpsStopsAtTheTimeLimit) {
    const QString big = sparseEps(QStringLiteral("big.eps"), 8 * kGiB);
    if (big.isEmpty())
        GTEST_SKIP() << "the test folder's file system keeps no sparse files";
    const QString after = illustratorDocument(QStringLiteral("after.ai"), QStringLiteral("24.0.0"));
    limitOfTwoSeconds();
    QElapsedTimer clock;
    clock.start();
    auto process = startProcess(program(), {big, after},
                                watchingReads(QStringLiteral("big.eps"), 1, environment()));
    ASSERT_TRUE(process->waitForFinished(300000));
    std::cout << "the run took " << clock.elapsed() << " ms\n";
    EXPECT_EQ(process->exitCode(), 0);
    EXPECT_EQ(choosers(), QStringList{QStringLiteral("chooser: big.eps mode=11")});
    const Reads seen = reads();
    std::cout << seen.calls << " reads, " << seen.bytes << " bytes\n";
    EXPECT_GT(seen.calls, 0u);
    EXPECT_LT(seen.calls, static_cast<std::uint64_t>(8 * kGiB / FileChunks::kPieceSize));
    const QList<Launch> started = settledLaunches();
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started.first().args, QStringList{after});
}

// Every read of the document waits 40 ms, as on a slow medium: one pass
// over its 16 MiB takes 64 reads of at most 256 KiB, so more than 2.5
// seconds. The reading stops at the limit of two seconds, before the
// program could have made that many reads, whatever the load.
TEST_F(ReadingDeadlineEndToEnd, ASixteenMegabyteDocumentOnASlowMediumStopsAtTheTimeLimit) {
    const QString slow = path("docs") + QStringLiteral("/slow.pdf");
    {
        QFile out(slow);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("%PDF-1.6\n%!PS-Adobe-3.0\n%%Creator: Adobe Illustrator(R) 24.0\n"
                  "%%AI8_CreatorVersion: 24.0.0\n");
        QByteArray block;
        while (block.size() < kMiB)
            block += "0 0 m 10 10 l S\n";
        while (out.size() < 16 * kMiB)
            out.write(block);
    }
    limitOfTwoSeconds();
    QElapsedTimer clock;
    clock.start();
    auto process = startProcess(program(), {slow},
                                watchingReads(QStringLiteral("slow.pdf"), 40, environment()));
    ASSERT_TRUE(process->waitForFinished(300000));
    std::cout << "the run took " << clock.elapsed() << " ms\n";
    EXPECT_EQ(process->exitCode(), 0);
    EXPECT_EQ(choosers(), QStringList{QStringLiteral("chooser: slow.pdf mode=11")});
    const Reads seen = reads();
    std::cout << seen.calls << " reads, " << seen.bytes << " bytes\n";
    EXPECT_GT(seen.calls, 0u);
    EXPECT_LT(seen.calls, static_cast<std::uint64_t>(16 * kMiB / FileChunks::kPieceSize));
}

// Without the time limit: the program is held in the middle of the creator
// tool's scan of the 8 GiB EPS while SIGTERM arrives; once let go it reads
// no further and ends, and the document read before, queued for 2020, is
// not launched.
TEST_F(ReadingDeadlineEndToEnd, SigtermDuringTheScanOfAnEightGigabyteEpsEndsTheProgramAtOnce) {
    const QString big = sparseEps(QStringLiteral("big.eps"), 8 * kGiB);
    if (big.isEmpty())
        GTEST_SKIP() << "the test folder's file system keeps no sparse files";
    const QString before =
        illustratorDocument(QStringLiteral("before.ai"), QStringLiteral("24.0.0"));
    writeSettings(QJsonObject{{QStringLiteral("UseTimeLimit"), false}});
    constexpr int kHoldAt = 100; // 25 MB into the first 50 MB
    QProcessEnvironment env = watchingReads(QStringLiteral("big.eps"), 0, environment());
    env.insert(QStringLiteral("TAVI_TEST_HOLD_AT_READ"), QString::number(kHoldAt));
    env.insert(QStringLiteral("TAVI_TEST_HOLD_SIGNAL"), path("held"));
    env.insert(QStringLiteral("TAVI_TEST_HOLD_RELEASE"), path("go on"));
    auto process = startProcess(program(), {before, big}, env);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(path("held")); }));
    ::kill(pid_t(process->processId()), SIGTERM);
    QElapsedTimer clock;
    clock.start();
    QFile(path("go on")).open(QIODevice::WriteOnly);
    // A test that fails waits for the whole file.
    ASSERT_TRUE(process->waitForFinished(600000));
    std::cout << "the program ended " << clock.elapsed() << " ms after it was let go\n";
    EXPECT_EQ(process->exitStatus(), QProcess::NormalExit) << "not killed by the signal";
    EXPECT_EQ(process->exitCode(), 0);
    EXPECT_EQ(reads().calls, static_cast<std::uint64_t>(kHoldAt)) << "reads after the signal";
    EXPECT_TRUE(choosers().isEmpty());
    EXPECT_TRUE(settledLaunches().isEmpty());
}

} // namespace
