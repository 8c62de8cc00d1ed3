// Without a display, a start that would run the documents says so in one
// plain line on the terminal, ends with a failure, and leaves nothing
// behind: the next start finds no lock.
#include "e2e/shell/EndToEndFixture.h"

namespace {

class NoDisplayEndToEnd : public ShellEndToEnd {};

TEST_F(NoDisplayEndToEnd, SaysWhichDisplayIsMissingAndLeavesNothingBehind) {
    const QString doc = illustratorDocument(QStringLiteral("a.ai"), QStringLiteral("24.0.0"));
    const struct {
        const char* display;
        const char* platform;
        QString said;
    } cases[] = {
        {nullptr, nullptr, QStringLiteral("DISPLAY is not set")},
        {":987", nullptr, QStringLiteral("the display :987 does not answer")},
        {":987", "xcb", QStringLiteral("the display :987 does not answer")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said.toStdString());
        QProcessEnvironment env = environment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QLatin1String(name));
        if (c.display)
            env.insert(QStringLiteral("DISPLAY"), QLatin1String(c.display));
        if (c.platform)
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QLatin1String(c.platform));
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(program(), {doc});
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 1);
        const QString said = QString::fromLocal8Bit(process.readAllStandardError());
        EXPECT_EQ(said, QStringLiteral("Tavi Ai: no display to show its windows on (") + c.said +
                            QStringLiteral("); the documents were not opened\n"));
        EXPECT_FALSE(QFile::exists(path("runtime") + QStringLiteral("/tavi-ai/instance.lock")));
        EXPECT_FALSE(QFile::exists(path("runtime") + QStringLiteral("/tavi-ai/instance")));
        EXPECT_TRUE(settledLaunches().isEmpty());
    }
}

} // namespace
