// A settings file that is no regular file (a named pipe, a link to a device)
// is an input/output failure: "Error 5" at start-up, the defaults for the
// run, and at quit a regular file in its place. Nothing waits, nothing reads
// without end, and the quit writes neither into the pipe nor the device.
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "mock/Fakes.h"
#include "mock/QtPrinters.h"
#include "mock/SettingsDefaults.h"
#include "mock/TestEnvironment.h"
#include "settings/Preferences.h"

namespace {

// Compared as an exact string with the text the settings code alerts.
const QString kError5 = QStringLiteral("Error 5: A IOException has occurred.");

class SpecialSettingsFile : public ::testing::Test {
protected:
    // The settings folder is made up front so each test can put a pipe or a link at the file path.
    // elsewhere holds targets outside the data folder.
    void SetUp() override {
        ASSERT_TRUE(elsewhere.isValid());
        m_data = TestEnvironment::freshDataHome();
        QDir().mkpath(folder());
        SettingsDefaults::restore();
        Preferences::Prefs.reset();
    }
    void TearDown() override {
        Preferences::Prefs.reset();
        SettingsDefaults::restore();
    }

    QString folder() const { return m_data + "/Tavi Ai"; }
    QString file() const { return folder() + "/Tavi Ai.pref"; }

    // ASSERT works here because the helper returns void; a failure ends only this helper.
    static void makePipe(const QString& path) {
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    }

    // Start-up and quit: "Error 5", the defaults, then a regular settings file.
    void expectErrorThenRegularFile() {
        // A special file counts as a read failure: one Error 5 alert and the defaults.
        Preferences::Raed();
        EXPECT_EQ(alerts.messages, QStringList{kError5});
        EXPECT_EQ(Preferences::pTimeLimit, 3);
        // Unlike an unusable folder, the location is kept, so the quit can still write.
        EXPECT_EQ(Preferences::Prefs->fileLocation(), file());

        Preferences::pTimeLimit = 7;
        Preferences::Save();
        // Any failure at the quit would have added a second message.
        EXPECT_EQ(alerts.messages, QStringList{kError5}) << "the quit writes without a failure";
        const QFileInfo written(file());
        EXPECT_TRUE(written.isFile());
        // Not a link: a link is replaced by a regular file, not written through.
        EXPECT_FALSE(written.isSymLink());
        QFile in(file());
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const QJsonObject saved = QJsonDocument::fromJson(in.readAll()).object();
        EXPECT_EQ(saved.size(), 11);
        EXPECT_EQ(saved["TimeLimit"].toInteger(), 7);
    }

    // lstat, not stat, so the check looks at the path itself and not at what a link leads to.
    static bool isPipe(const QString& path) {
        struct stat info {};
        return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
    }
    static bool isCharDevice(const QString& path) {
        struct stat info {};
        return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISCHR(info.st_mode);
    }

    QTemporaryDir elsewhere;
    FakeAlerts alerts;
    FakeKeyboard keyboard;
    FakeAppHost host;
    Alerts::ScopedOverride useAlerts{&alerts};
    Keyboard::ScopedOverride useKeyboard{&keyboard};
    AppHost::ScopedOverride useHost{&host};

private:
    QString m_data;
};

TEST_F(SpecialSettingsFile, NamedPipeIsAnInputOutputFailure) {
    makePipe(file());
    expectErrorThenRegularFile();
}

TEST_F(SpecialSettingsFile, LinkToAPipeIsReplacedNotWrittenThrough) {
    const QString pipe = elsewhere.filePath("pipe");
    makePipe(pipe);
    ASSERT_TRUE(QFile::link(pipe, file()));
    expectErrorThenRegularFile();
    EXPECT_TRUE(isPipe(pipe)) << "the pipe the link led to is left alone";
}

TEST_F(SpecialSettingsFile, LinkToAnEndlessDeviceIsReplacedNotWrittenThrough) {
    const QString device = TestEnvironment::zeroDevice(elsewhere.path());
    ASSERT_TRUE(QFile::link(device, file()));
    expectErrorThenRegularFile();
    EXPECT_TRUE(isCharDevice(device)) << "the device the link led to is left alone";
}

// A link to a regular file is followed both ways: 5 is loaded, the link remains, and the target
// receives the eleven members.
TEST_F(SpecialSettingsFile, LinkToARegularFileIsStillWrittenThrough) {
    const QString target = elsewhere.filePath("kept.pref");
    QFile out(target);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(R"({"TimeLimit": 5})");
    out.close();
    ASSERT_TRUE(QFile::link(target, file()));
    Preferences::Raed();
    EXPECT_TRUE(alerts.messages.isEmpty());
    EXPECT_EQ(Preferences::pTimeLimit, 5);
    Preferences::Save();
    EXPECT_TRUE(QFileInfo(file()).isSymLink());
    QFile in(target);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(in.readAll()).object().size(), 11);
}

} // namespace
