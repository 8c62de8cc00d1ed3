#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "shell/ShellAppHost.h"

namespace {

// A quit request, even from inside a nested event loop, runs the closing
// work once and ends the process with the exit code; nothing after it runs.
TEST(ShellAppHost, QuitRunsClosingOnceAndEndsTheProcess) {
    QTemporaryDir dir;
    const QByteArray record = QFile::encodeName(dir.path() + QStringLiteral("/record"));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const auto note = [&](const char* line) {
            QFile file(QFile::decodeName(record));
            if (file.open(QIODevice::Append))
                file.write(line);
        };
        ShellAppHost host([&] { note("closing\n"); }, [&] { note("tidy\n"); });
        host.runClosing(); // the event loop ended once already
        QEventLoop nested;
        QTimer::singleShot(0, &nested, [&] {
            host.quit(7);
            note("after quit\n");
        });
        nested.exec();
        note("after loop\n");
        ::_exit(99);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);
    QFile file(QFile::decodeName(record));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("closing\ntidy\n"));
}

} // namespace
