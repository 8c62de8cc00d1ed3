// The XMP toolkit on documents it cannot read in reasonable time or memory:
// the real program, with and without a limit on its address space. Each such
// document takes the way of a reading that ran out of time (the chooser in
// its time-limit mode) or gets its answer, and the documents after it are
// read as usual.
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include "e2e/shell/EndToEndFixture.h"
#include "mock/ChildProcesses.h"

namespace {

class XmpToolkitEndToEnd : public ShellEndToEnd {
protected:
    static constexpr qint64 kMiB = 1024 * 1024;

    // A document of head, an XMP packet whose body is bytes of one kind,
    // and tail; written piece by piece.
    QString packetDocument(const QString& name, const QByteArray& head, char byte, qint64 bytes,
                           const QByteArray& tail = {}) {
        const QString file = path("docs") + QLatin1Char('/') + name;
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(head + "<?xpacket begin=\"\xef\xbb\xbf\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                         "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">");
        const QByteArray block(kMiB, byte);
        for (qint64 written = 0; written < bytes; written += block.size())
            out.write(block);
        out.write("</x:xmpmeta>\n<?xpacket end=\"r\"?>\n" + tail);
        return file;
    }

    QString textDocument(const QString& name, const QByteArray& bytes) {
        const QString file = path("docs") + QLatin1Char('/') + name;
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return file;
    }

    // The program's start, under a limit of its address space in KiB
    // (0: none), with a time limit of two seconds.
    std::unique_ptr<QProcess> startLimited(const QStringList& documents, int addressSpaceKiB,
                                           const QProcessEnvironment& env) {
        writeSettings(
            QJsonObject{{QStringLiteral("UseTimeLimit"), true}, {QStringLiteral("TimeLimit"), 2}});
        if (addressSpaceKiB == 0)
            return startProcess(program(), documents, env);
        return startProcess(
            QStringLiteral("/bin/sh"),
            QStringList{QStringLiteral("-c"),
                        QStringLiteral("ulimit -v %1 && exec \"$0\" \"$@\"").arg(addressSpaceKiB),
                        program()} +
                documents,
            env);
    }

    static QByteArray illustratorPdfHead() {
        return "%PDF-1.6\n%!PS-Adobe-3.0\n%%Creator: Adobe Illustrator(R) 24.0\n"
               "%%AI8_CreatorVersion: 24.0.0\n";
    }

    static QByteArray illustratorEpsHead() {
        return "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 1 1\n"
               "%%Creator: Adobe Illustrator(R) 24.0\n%%AI8_CreatorVersion: 24.0.0\n"
               "%%EndComments\n";
    }

    // Marks the toolkit's PostScript reader loops on for ever.
    static QByteArray loopingMarks() {
        return QByteArray("/Creator (x) /DOCINFO pdfmark\n").repeated(40);
    }

    void readsEveryDocument(int addressSpaceKiB) {
        const QStringList documents{
            packetDocument(QStringLiteral("line-feeds.pdf"), illustratorPdfHead(), '\n', 64 * kMiB),
            packetDocument(QStringLiteral("line-feeds.eps"), illustratorEpsHead(), '\n', 64 * kMiB),
            packetDocument(QStringLiteral("nul.pdf"), illustratorPdfHead(), '\0', 16 * kMiB),
            packetDocument(QStringLiteral("nul.eps"), illustratorEpsHead(), '\0', 16 * kMiB),
            textDocument(QStringLiteral("marks.eps"), illustratorEpsHead() + loopingMarks()),
            // The toolkit reads no "/DOCINFO" in a PDF (only packets).
            textDocument(QStringLiteral("marks.pdf"), illustratorPdfHead() + loopingMarks()),
            illustratorDocument(QStringLiteral("after.ai"), QStringLiteral("24.0.0")),
        };
        auto process = startLimited(documents, addressSpaceKiB, environment());
        ASSERT_TRUE(process->waitForFinished(300000));
        EXPECT_EQ(process->exitCode(), 0);
        const QStringList seen = log();
        const QStringList expected{
            QStringLiteral("chooser: line-feeds.pdf mode=11"),
            QStringLiteral("chooser: line-feeds.eps mode=11"),
            QStringLiteral("chooser: nul.pdf mode=11"),
            QStringLiteral("chooser: marks.eps mode=11"),
            QStringLiteral("chooser: marks.pdf mode=12"),
        };
        QStringList choosers;
        for (const QString& line : seen) {
            if (line.startsWith(QLatin1String("chooser:")))
                choosers.append(line);
            EXPECT_FALSE(line.contains(QLatin1String("could not be handled")))
                << line.toStdString();
            EXPECT_FALSE(line.contains(QLatin1String("CreatorTool_mbs"))) << line.toStdString();
        }
        // The EPS file's reader takes its creator tool from the header
        // comments, whatever its packet holds, in about a second: it opens
        // in 2020, or, on a machine too busy for that within the time limit,
        // comes to the chooser as one that ran out.
        const QString nulEps = QStringLiteral("chooser: nul.eps mode=11");
        const bool nulEpsRanOut = choosers.removeAll(nulEps) == 1;
        EXPECT_EQ(choosers, expected);
        const QList<Launch> started = settledLaunches();
        ASSERT_EQ(started.size(), 1);
        EXPECT_EQ(started.first().exe, exeOf(il24));
        EXPECT_EQ(started.first().args, nulEpsRanOut
                                            ? QStringList{documents.last()}
                                            : (QStringList{documents.at(3), documents.last()}));
    }
};

TEST_F(XmpToolkitEndToEnd, DocumentsTheToolkitCannotReadRunOutAndTheBatchGoesOn) {
    readsEveryDocument(0);
}

// Under the address sanitizer, which reserves terabytes for itself, the
// program runs without the limit.
TEST_F(XmpToolkitEndToEnd, DocumentsTheToolkitCannotReadRunOutInALimitedAddressSpace) {
#if defined(__SANITIZE_ADDRESS__)
    readsEveryDocument(0);
#else
    readsEveryDocument(1024 * 1024);
#endif
}

// The children of a process, by their parent's number in /proc/*/stat.
QList<pid_t> childrenOf(pid_t parent) {
    return childProcesses(parent);
}

// The children of a process, every thread's, from /proc/PID/task/*/children.
QList<pid_t> childrenOfTasks(pid_t parent) {
    QList<pid_t> children;
    QDirIterator tasks(QStringLiteral("/proc/%1/task").arg(parent),
                       QDir::Dirs | QDir::NoDotAndDotDot);
    while (tasks.hasNext()) {
        QFile file(tasks.next() + QStringLiteral("/children"));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& pid : file.readAll().split(' '))
            if (!pid.trimmed().isEmpty())
                children.append(static_cast<pid_t>(pid.trimmed().toLongLong()));
    }
    return children;
}

QByteArray commandOf(pid_t pid) {
    QFile file(QStringLiteral("/proc/%1/comm").arg(pid));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

// A process's descriptor for waiting and signalling (no other process can
// take its number meanwhile); -1 when it has gone.
int pidDescriptor(pid_t pid) {
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

bool signalDescriptor(int pidfd, int signal) {
    return ::syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0) == 0;
}

// Until the process ends, whoever collects it.
bool waitForEnd(int pidfd) {
    pollfd ended{pidfd, POLLIN, 0};
    return ::poll(&ended, 1, 120000) == 1;
}

// Whether a thread waits in poll: where the XMP reader waits for its
// child's answer.
bool waitsInPoll(pid_t pid) {
    QFile file(QStringLiteral("/proc/%1/syscall").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const long call = file.readAll().split(' ').value(0).toLong();
#ifdef SYS_poll
    return call == SYS_poll || call == SYS_ppoll;
#else
    return call == SYS_ppoll;
#endif
}

// The program killed while its XMP reader hands a reading child its first
// document: a child that only starts once the reader is gone (it waited
// its turn behind it) must not read for no one. The run is kept to one
// processor, where a new child waits while its parent runs, and the child
// is held (stopped) as soon as it shows until the program and the reader
// have been killed. No process of the run may be left, however long the
// document's time limit: the document keeps the toolkit reading for ever.
TEST_F(XmpToolkitEndToEnd, AKilledProgramLeavesNoReadingBehind) {
    writeSettings(
        QJsonObject{{QStringLiteral("UseTimeLimit"), true}, {QStringLiteral("TimeLimit"), 3600}});
    const QString looping =
        textDocument(QStringLiteral("marks.eps"), illustratorEpsHead() + loopingMarks());
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(::sched_getaffinity(0, sizeof allowed, &allowed), 0);
    int cpu = -1;
    for (int i = 0; i < CPU_SETSIZE; ++i)
        if (CPU_ISSET(i, &allowed))
            cpu = i;
    // This test watches from the other processors, if it has any.
    if (CPU_COUNT(&allowed) > 1) {
        CPU_CLR(cpu, &allowed);
        ASSERT_EQ(::sched_setaffinity(0, sizeof allowed, &allowed), 0);
    }

    constexpr int kKills = 100;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE(kill);
        auto run = startProcess(QStringLiteral(TAVI_TOOLS_DIR "/reap_all"),
                                {QString::number(cpu), program(), looping}, environment());
        const auto reaper = static_cast<pid_t>(run->processId());
        pid_t tavi = 0;
        pid_t helper = 0;
        ASSERT_TRUE(waitUntil([&] {
            if (tavi == 0)
                tavi = childrenOfTasks(reaper).value(0);
            if (tavi != 0) {
                for (const pid_t child : childrenOfTasks(tavi))
                    if (commandOf(child) == "xmp-reader")
                        helper = child;
            }
            return helper != 0 || !stillRunning(*run);
        }));
        ASSERT_NE(helper, 0);
        // Its first child, held at once: before it has run, as a rule.
        const QString children = QStringLiteral("/proc/%1/task/%1/children").arg(helper);
        int first = -1;
        for (;;) {
            QFile file(children);
            if (!file.open(QIODevice::ReadOnly))
                break;
            const QByteArray pid = file.readAll().split(' ').value(0).trimmed();
            if (!pid.isEmpty()) {
                first = pidDescriptor(static_cast<pid_t>(pid.toLongLong()));
                if (first >= 0)
                    signalDescriptor(first, SIGSTOP);
                break;
            }
        }
        ASSERT_GE(first, 0);
        // Until the reader waits for a child's answer: the document has
        // been handed over.
        ASSERT_TRUE(waitUntil([&] { return waitsInPoll(helper) || !stillRunning(*run); }));
        const int helperEnd = pidDescriptor(helper);
        ASSERT_EQ(::kill(tavi, SIGKILL), 0);
        if (helperEnd >= 0) {
            EXPECT_TRUE(waitForEnd(helperEnd));
            ::close(helperEnd);
        }
        signalDescriptor(first, SIGCONT);
        ::close(first);
        if (!run->waitForFinished(60000)) {
            const QList<pid_t> left = childrenOfTasks(reaper);
            for (const pid_t pid : left)
                ::kill(pid, SIGKILL);
            ASSERT_TRUE(run->waitForFinished(60000));
            FAIL() << left.size() << " process(es) of the run left";
        }
    }
}

// A document cut short while the toolkit reads it: the program's XMP reader
// has a child reading it (its "/DOCINFO" marks keep the toolkit's
// PostScript reader going until the time limit) when it shrinks to 64 KiB
// and 10 bytes. Whether the toolkit then runs out or reports a failure
// (it finds fewer bytes than it was told of), the document comes to the
// chooser and the next one is read as usual.
TEST_F(XmpToolkitEndToEnd, ADocumentThatShrinksWhileTheToolkitReadsItComesToTheChooser) {
    QByteArray bytes = illustratorEpsHead() + loopingMarks();
    while (bytes.size() < 4 * kMiB)
        bytes += "1 0 0 1 100 200 cm 0.5 g 10 10 m 20 20 l f\n" + loopingMarks();
    const QString shrinking = textDocument(QStringLiteral("shrinking.eps"), bytes);
    const QString after = illustratorDocument(QStringLiteral("after.ai"), QStringLiteral("24.0.0"));

    auto process = startLimited({shrinking, after}, 0, environment());
    const auto program = static_cast<pid_t>(process->processId());
    // The reader's child, or the program's end (then the shrinking comes
    // too late to matter, and the outcome is checked all the same).
    waitUntil([&] {
        if (!stillRunning(*process))
            return true;
        for (const pid_t helper : childrenOf(program)) {
            if (!childrenOf(helper).isEmpty())
                return true;
        }
        return false;
    });
    ASSERT_EQ(::truncate(QFile::encodeName(shrinking).constData(), 64 * 1024 + 10), 0);

    // A program that had already ended was collected by the look above.
    ASSERT_TRUE(process->state() == QProcess::NotRunning || process->waitForFinished(300000));
    EXPECT_EQ(process->exitCode(), 0);
    EXPECT_TRUE(waitForLog(QStringLiteral("chooser: shrinking.eps mode=")));
    const QList<Launch> started = settledLaunches();
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started.first().args, QStringList{after});
}

} // namespace
