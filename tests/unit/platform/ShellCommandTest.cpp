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

TEST(ShellCommand, StatusAndOutputOfTheCommandLineComeBack) {
    const Shell::Result result =
        Shell::instance().run(QStringLiteral("echo out; echo err >&2; exit 3"));
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.output, QStringLiteral("out\nerr\n"));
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
