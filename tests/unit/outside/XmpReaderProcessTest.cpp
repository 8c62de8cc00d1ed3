// The program's side of its XMP reader: what it hands the reader, a reader
// that cannot be started or answers nonsense, and the reader's names gone
// whatever became of the reader.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <thread>

#include "mock/ChildProcesses.h"
#include "outside/XmpReaderProcess.h"

namespace {

using XmpReaderMessages::Outcome;

class XmpReaderProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(work.isValid());
        ASSERT_TRUE(QDir(work.path()).mkpath(QStringLiteral("tmp")));
        // The reader's folder goes to a temporary folder of this test's own.
        qputenv("TMPDIR", QFile::encodeName(temporary()));
        const QString plain = work.filePath(QStringLiteral("plain.eps"));
        QFile file(plain);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 1 1\n%%EndComments\n");
        file.close();
        document = ::open(QFile::encodeName(plain).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(document, 0);
    }
    void TearDown() override {
        ::close(document);
        qunsetenv("TMPDIR");
    }

    QString temporary() const { return work.filePath(QStringLiteral("tmp")); }

    QStringList readerFolders() const {
        return QDir(temporary())
            .entryList({QStringLiteral("tavi-ai-xmp-*")},
                       QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    }

    // A stand-in for the reader: a shell script that first notes its start
    // (its arguments and what its descriptor 4 is) in "starts".
    QString standIn(const char* name, const QByteArray& then, bool executable = true) {
        const QString path = work.filePath(QLatin1String(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\necho \"$1 $(readlink /proc/$$/fd/4)\" >> '" +
                   QFile::encodeName(work.filePath(QStringLiteral("starts"))) + "'\n" + then +
                   "\n");
        file.close();
        if (executable) {
            EXPECT_TRUE(file.setPermissions(file.permissions() | QFile::ExeOwner));
        }
        return path;
    }

    QStringList starts() const {
        QFile file(work.filePath(QStringLiteral("starts")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    static XmpReaderMessages::Answer ask(XmpReaderProcess& reader, int document,
                                         std::chrono::milliseconds within) {
        return reader.ask(document, "eps", -1, true, std::chrono::steady_clock::now() + within);
    }

    QTemporaryDir work;
    int document = -1;
};

// Out of service at the first question, and for every later one without
// another start.
TEST_F(XmpReaderProcessTest, AReaderThatCannotStartOrAnswersNonsenseIsOutOfService) {
    const struct {
        const char* name;
        QString program;
        Outcome outcome;
        int starts;
    } cases[] = {
        {"missing", work.filePath(QStringLiteral("none")), Outcome::NotStarted, 0},
        {"not executable", standIn("plain", "exit 0", false), Outcome::NotStarted, 0},
        {"ends at once", standIn("ends", "exit 0"), Outcome::NotStarted, 1},
        {"ends on its question", standIn("reads", "exec head -c 1 <&3 >/dev/null"),
         Outcome::NotStarted, 1},
        {"answers garbage", standIn("garbage", "printf 'no answer' >&3; exec sleep 600"),
         Outcome::Nonsense, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(work.filePath(QStringLiteral("starts")));
        {
            XmpReaderProcess reader(QFile::encodeName(c.program).toStdString());
            EXPECT_EQ(ask(reader, document, std::chrono::minutes(10)).outcome, c.outcome);
            EXPECT_EQ(ask(reader, document, std::chrono::minutes(10)).outcome, c.outcome);
            EXPECT_EQ(starts().size(), c.starts);
        }
        EXPECT_TRUE(readerFolders().isEmpty()) << readerFolders().join(u' ').toStdString();
    }
}

// The reader gets the program's process number and the folder of its
// names, open; the folder goes with the run.
TEST_F(XmpReaderProcessTest, TheReaderIsHandedItsFolderOpenAndTheProgramsNumber) {
    const QString program = standIn("ends", "exit 0");
    {
        XmpReaderProcess reader(QFile::encodeName(program).toStdString());
        ask(reader, document, std::chrono::minutes(10));
        ASSERT_EQ(readerFolders().size(), 1);
        const QString folder =
            QDir(temporary()).canonicalPath() + QLatin1Char('/') + readerFolders().first();
        EXPECT_EQ(starts(), QStringList{QString::number(::getpid()) + QLatin1Char(' ') + folder});
    }
    EXPECT_TRUE(readerFolders().isEmpty());
}

// The names of readings whose reader was killed (as after a missed
// deadline) are removed once it has been.
TEST_F(XmpReaderProcessTest, TheNamesOfAKilledReaderGo) {
    const QString loops = work.filePath(QStringLiteral("marks.eps"));
    {
        QFile file(loops);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Marks the toolkit's PostScript reader loops on for ever.
        file.write("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 1 1\n%%EndComments\n" +
                   QByteArray("/Creator (x) /DOCINFO pdfmark\n").repeated(40));
    }
    const int looping = ::open(QFile::encodeName(loops).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(looping, 0);
    XmpReaderProcess reader(TAVI_BUNDLE_DIR "/Contents/MacOS/xmp-reader");
    EXPECT_EQ(ask(reader, document, std::chrono::minutes(10)).outcome, Outcome::None);
    ASSERT_EQ(readerFolders().size(), 1);
    const QString folder = temporary() + QLatin1Char('/') + readerFolders().first();
    const auto names = [&] {
        return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    };

    // Killed while it reads: its name for the document is there then.
    std::atomic<bool> killed = false;
    std::atomic<bool> answered = false;
    std::thread killer([&] {
        while (names().isEmpty()) {
            if (answered)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        for (const pid_t process : childProcesses(::getpid(), "xmp-reader"))
            killed = ::kill(process, SIGKILL) == 0;
    });
    EXPECT_EQ(ask(reader, looping, std::chrono::minutes(10)).outcome, Outcome::RanOut);
    answered = true;
    killer.join();
    EXPECT_TRUE(killed);
    EXPECT_EQ(names(), QStringList());
    // The next question starts a new reader, in the same folder.
    EXPECT_EQ(ask(reader, document, std::chrono::minutes(10)).outcome, Outcome::None);
    EXPECT_EQ(readerFolders().size(), 1);
    ::close(looping);
}

} // namespace
