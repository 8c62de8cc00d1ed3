// The system check at opening takes the version tool's own answer and
// nothing the shell or the loader says beside it, and the commands the
// program runs find a place for their command file. The applications it
// launches get the user's own environment, not the program's helper tools.
#include "e2e/shell/EndToEndFixture.h"

namespace {

using SystemCheckEndToEnd = ShellEndToEnd;

TEST_F(SystemCheckEndToEnd, PassesInAHostileEnvironmentAndLaunchesWithTheUsersPath) {
    const QString a = illustratorDocument(QStringLiteral("a.ai"), QStringLiteral("24.0.0"));
    // A temporary folder that is a file (no user, root included, can make
    // files in it), a library to preload that does not exist, and a working
    // folder deleted under the program.
    const QString notAFolder = path("not a folder");
    QFile(notAFolder).open(QIODevice::WriteOnly);
    const QString gone = path("gone");
    ASSERT_TRUE(QDir().mkpath(gone));
    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("TMPDIR"), notAFolder);
    env.insert(QStringLiteral("LD_PRELOAD"), path("no such library.so"));
    const QString usersPath = QStringLiteral("/usr/local/bin:/usr/bin:/bin");
    env.insert(QStringLiteral("PATH"), usersPath);
    auto process = startProcess(QStringLiteral("/bin/sh"),
                                {QStringLiteral("-c"),
                                 QStringLiteral("cd \"$1\" && rmdir \"$1\" && exec \"$2\" \"$3\""),
                                 QStringLiteral("sh"), gone, program(), a},
                                env);
    ASSERT_TRUE(process->waitForFinished(120000));
    EXPECT_EQ(process->exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(gone));
    for (const QString& line : log())
        EXPECT_FALSE(line.startsWith(QLatin1String("alert:"))) << line.toStdString();
    ASSERT_TRUE(waitForLaunches(1));
    const Launch launch = launches().first();
    EXPECT_EQ(launch.exe, exeOf(il24));
    EXPECT_EQ(launch.args, QStringList{a});
    EXPECT_EQ(launch.path, usersPath) << "the helper tools are the program's own";
}

} // namespace
