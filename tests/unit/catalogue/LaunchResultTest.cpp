// What the launch tells its caller: whether the command line ran and ended
// well, and what the shell said.
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "catalogue/IllustratorApp.h"
#include "catalogue/PhotoshopApp.h"
#include "mock/Fakes.h"

namespace {

// The fake shell records every command and answers through respond. SetUp makes the bundle folder
// so OpenWith finds it on disk.
class LaunchResult : public ::testing::Test {
protected:
    void SetUp() override { QDir().mkpath(bundle.absoluteFilePath()); }

    QTemporaryDir dir;
    QFileInfo bundle{dir.path() + QStringLiteral("/Adobe Illustrator 2024/Adobe Illustrator.app")};
    FakeShell shell;
    Shell::ScopedOverride useShell{&shell};
};

TEST_F(LaunchResult, TheShellsAnswerDecides) {
    const struct {
        Shell::Result answer;
        bool launched;
    } cases[] = {
        {{0, QString(), QString()}, true},
        {{1, QString(), QStringLiteral("open: Unable to find application\n")}, false},
        {{126, QString(), QStringLiteral("sh: 1: open: Argument list too long\n")}, false},
        {{-1, QString(), QString()}, false}, // the shell did not start, or crashed
    };
    for (const auto& c : cases) {
        // The lambda captures the loop's case by reference, which holds because each answer is
        // used within the same iteration.
        shell.respond = [&](const QString&) { return c.answer; };
        Shell::Result result;
        // Only exit code 0 counts as launched. The shell's code, output and errors are handed back
        // unchanged through the out parameter, and PhotoshopApp::OpenWith must agree.
        EXPECT_EQ(IllustratorApp::OpenWith(bundle, QStringLiteral("/a.ai"), &result), c.launched)
            << c.answer.exitCode;
        EXPECT_EQ(result.exitCode, c.answer.exitCode);
        EXPECT_EQ(result.output, c.answer.output);
        EXPECT_EQ(result.errors, c.answer.errors);
        EXPECT_EQ(PhotoshopApp::OpenWith(bundle, QStringLiteral("/a.psd")), c.launched);
    }
}

TEST_F(LaunchResult, NothingToOpenIsNoFailureAndAGoneBundleIsOne) {
    EXPECT_TRUE(IllustratorApp::OpenWith(bundle, QString()));
    const QFileInfo gone(dir.path() + QStringLiteral("/gone/Adobe Illustrator.app"));
    Shell::Result result{0, QStringLiteral("left over"), QString()};
    EXPECT_FALSE(IllustratorApp::OpenWith(gone, QStringLiteral("/a.ai"), &result));
    // The out parameter is overwritten with exit code -1 even though it held a leftover result.
    EXPECT_EQ(result.exitCode, -1);
    // A bundle removed after its record was made, too.
    const QFileInfo removed = bundle;
    ASSERT_TRUE(removed.exists());
    ASSERT_TRUE(QDir(bundle.absoluteFilePath()).removeRecursively());
    // OpenWith must look at the disk again: removed answered exists() earlier, and a QFileInfo may
    // keep that answer cached.
    EXPECT_FALSE(IllustratorApp::OpenWith(removed, QStringLiteral("/a.ai")));
    EXPECT_TRUE(shell.commands.isEmpty()) << "nothing runs";
}

} // namespace
