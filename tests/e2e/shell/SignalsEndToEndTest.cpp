// A logout or a kill (SIGTERM), Ctrl-C (SIGINT) and a closed terminal
// (SIGHUP) end the program through its closing work: the settings are
// saved and the instance's socket and lock are gone.
#include <csignal>

#include "e2e/shell/EndToEndFixture.h"

namespace {

class SignalsEndToEnd : public ShellEndToEnd {
protected:
    QString settingsFile() const { return path("data") + QStringLiteral("/Tavi Ai/Tavi Ai.pref"); }
    QString instanceFile(const char* name) const {
        return path("runtime") + QStringLiteral("/tavi-ai/") + QLatin1String(name);
    }

    // Sends the signal and checks that the closing work ran.
    void endWith(QProcess& process, int signal) {
        ASSERT_FALSE(QFile::exists(settingsFile())) << "saved only by the closing work";
        ASSERT_TRUE(QFile::exists(instanceFile("instance")));
        ::kill(pid_t(process.processId()), signal);
        ASSERT_TRUE(process.waitForFinished(20000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "not killed by the signal";
        EXPECT_EQ(process.exitCode(), 0);
        QFile settings(settingsFile());
        ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
        EXPECT_EQ(QJsonDocument::fromJson(settings.readAll()).object().size(), 11);
        EXPECT_FALSE(QFile::exists(instanceFile("instance")));
        EXPECT_FALSE(QFile::exists(instanceFile("instance.lock")));
    }
};

TEST_F(SignalsEndToEnd, EachSignalRunsTheClosingWorkWhileWaiting) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        QFile::remove(settingsFile());
        QFile::remove(path("test.log"));
        auto process = start({});
        ASSERT_TRUE(waitForLog(QStringLiteral("started")));
        QThread::msleep(100); // the opening work is done
        endWith(*process, signal);
    }
}

TEST_F(SignalsEndToEnd, SigtermEndsAChooserWindowAndABusyRun) {
    const QString old = illustratorDocument(QStringLiteral("old.ai"), QStringLiteral("17.0.0"));
    auto chooser = start({old}, path("release"));
    ASSERT_TRUE(waitForLog(QStringLiteral("chooser: old.ai")));
    endWith(*chooser, SIGTERM);

    QFile::remove(settingsFile());
    QFile::remove(path("test.log"));
    auto busy = startBusyRun(nullptr);
    ASSERT_TRUE(waitForLog(QStringLiteral("started")));
    QThread::msleep(200);
    endWith(*busy, SIGTERM);
    EXPECT_TRUE(launches().isEmpty()) << "ended between two documents, before the launches";
}

} // namespace
