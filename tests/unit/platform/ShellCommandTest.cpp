// The system's shell behind the Shell seam, for real.
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "mock/QtPrinters.h"
#include "platform/Shell.h"

namespace {

// One argument may not exceed 128 KiB on Linux; a launch with thousands of
// documents is one command line far longer than that.
TEST(ShellCommand, CommandLinesLongerThanOneArgumentMayBeRun) {
    const QString word(300000, QLatin1Char('a'));
    const Shell::Result result =
        Shell::instance().run(QStringLiteral("x=") + word + QStringLiteral("; echo ${#x}"));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, QStringLiteral("300000\n"));
}

TEST(ShellCommand, StatusOutputAndErrorsOfTheCommandLineComeBackApart) {
    const Shell::Result result =
        Shell::instance().run(QStringLiteral("echo out; echo err >&2; exit 3"));
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.output, QStringLiteral("out\n"));
    EXPECT_EQ(result.errors, QStringLiteral("err\n"));
}

// What the loader and the shell complain of on the side never enters the
// command's answer, and a temporary folder that cannot take the command
// file is passed over.
TEST(ShellCommand, TheAnswerIsTheStandardOutputWhateverTheSurroundings) {
    QTemporaryDir temp;
    const QString notAFolder = temp.filePath(QStringLiteral("file"));
    QFile(notAFolder).open(QIODevice::WriteOnly);
    const QString gone = temp.filePath(QStringLiteral("gone"));
    const struct {
        const char* name;
        const char* variable;
        QString value;
        bool deleteWorkingFolder;
    } cases[] = {
        {"bogus preload", "LD_PRELOAD", temp.filePath(QStringLiteral("none.so")), false},
        {"temporary folder is a file", "TMPDIR", notAFolder, false},
        {"temporary folder missing", "TMPDIR", temp.filePath(QStringLiteral("none")), false},
        {"working folder deleted", "TAVI_TEST_UNUSED", QString(), true},
    };
    const QString before = QDir::currentPath();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qputenv(c.variable, QFile::encodeName(c.value));
        if (c.deleteWorkingFolder) {
            ASSERT_TRUE(QDir().mkpath(gone));
            ASSERT_TRUE(QDir::setCurrent(gone));
            ASSERT_TRUE(QDir().rmdir(gone));
        }
        const Shell::Result result = Shell::instance().run(QStringLiteral("echo 10.15.7"));
        QDir::setCurrent(before);
        qunsetenv(c.variable);
        EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
        EXPECT_EQ(result.output, QStringLiteral("10.15.7\n"));
    }
}

TEST(ShellCommand, CommandsReadAnEmptyStandardInputAndLeaveNoScriptBehind) {
    QTemporaryDir temp;
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    const Shell::Result result = Shell::instance().run(QStringLiteral("cat; echo done"));
    qunsetenv("TMPDIR");
    EXPECT_EQ(result.output, QStringLiteral("done\n"));
    EXPECT_TRUE(QDir(temp.path()).isEmpty());
}

} // namespace
