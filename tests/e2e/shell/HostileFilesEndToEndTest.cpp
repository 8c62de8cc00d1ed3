// The real program with crafted bundles in the applications folder and with
// a settings file that is no regular file: it starts at once, counts what it
// cannot read as unreadable, runs the batch and quits.
#include "e2e/shell/EndToEndFixture.h"
#include "mock/HostilePlists.h"
#include "mock/TestEnvironment.h"

#include <cstdio>

namespace {

// The log line expected when the settings file cannot be read as a regular file; the dangling-link
// test instead expects no "message: Error" line at all.
const QString kError5 = QStringLiteral("message: Error 5: A IOException has occurred.");

// Each test plants its hostile files first and only then calls expectTheBatchRuns, so the program
// meets them from its very start.
class HostileFiles : public ShellEndToEnd {
protected:
    // One document of version 24 runs through the batch to the 2020 bundle
    // and the program ends on its own.
    void expectTheBatchRuns() {
        const QString a = illustratorDocument(QStringLiteral("a.ai"), QStringLiteral("24.0.0"));
        auto process = start({a});
        // A program that blocks on a hostile file shows up here as a timeout after 120 seconds,
        // not as a wrong exit code.
        ASSERT_TRUE(process->waitForFinished(120000)) << "the program did not end";
        EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process->exitCode(), 0);
        ASSERT_TRUE(waitForLaunches(1));
        EXPECT_EQ(launches().first().exe, exeOf(il24));
        EXPECT_EQ(launches().first().args, QStringList{a});
    }
};

// Every case from HostilePlists::infoPlistCases is planted twice, once in an Illustrator bundle
// and once in a Photoshop bundle, both of version "1", so k cases give 2k bundles.
TEST_F(HostileFiles, CraftedAndSpecialInfoPlistsAreSkipped) {
    const QString device = TestEnvironment::zeroDevice(work.path());
    // n keeps counting across both loops so that folder names stay distinct; with k cases, the
    // first Photoshop folder is "Adobe Photoshop hostile k+1".
    int n = 0;
    for (bool photoshop : {false, true}) {
        for (const HostilePlists::InfoPlistCase& hostile : HostilePlists::infoPlistCases()) {
            const QString folder = QStringLiteral("%1 hostile %2")
                                       .arg(photoshop ? "Adobe Photoshop" : "Adobe Illustrator")
                                       .arg(++n);
            const QFileInfo bundle =
                photoshop ? bundles.addPhotoshop(folder, QStringLiteral("Adobe Photoshop.app"), "1")
                          : bundles.addIllustrator(folder, QStringLiteral("1"));
            ASSERT_TRUE(HostilePlists::write(bundle.absoluteFilePath() +
                                                 QStringLiteral("/Contents/Info.plist"),
                                             hostile, device))
                << hostile.name;
        }
    }
    // The fixture's own bundles still sit beside the hostile ones, so the batch must still reach
    // the il24 executable.
    expectTheBatchRuns();
}

TEST_F(HostileFiles, SettingsFileThatIsANamedPipe) {
    QDir().mkpath(path("data") + QStringLiteral("/Tavi Ai"));
    // mkfifo must succeed, or the test would only check an ordinary missing file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(settingsFile()).constData(), 0644), 0);
    expectTheBatchRuns();
    EXPECT_TRUE(log().contains(kError5));
    // After the quit, the pipe's path must hold a regular file.
    EXPECT_TRUE(QFileInfo(settingsFile()).isFile()) << "the quit wrote a regular file instead";
}

// The settings path is a symbolic link to a character device, made by TestEnvironment::zeroDevice.
TEST_F(HostileFiles, SettingsFileThatIsALinkToAnEndlessDevice) {
    QDir().mkpath(path("data") + QStringLiteral("/Tavi Ai"));
    const QString device = TestEnvironment::zeroDevice(work.path());
    ASSERT_TRUE(QFile::link(device, settingsFile()));
    expectTheBatchRuns();
    EXPECT_TRUE(log().contains(kError5));
    const QFileInfo written(settingsFile());
    EXPECT_TRUE(written.isFile());
    EXPECT_FALSE(written.isSymLink());
    // stat on the device path itself checks that it is still a character device after the
    // program's run.
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(device).constData(), &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode)) << "the device is left alone";
}

TEST_F(HostileFiles, ABundleInAFolderNamedByBytesThatAreNotUtf8IsOpened) {
    const QFileInfo made =
        bundles.addIllustrator(QStringLiteral("Adobe Illustrator 2024"), QStringLiteral("28.0.0"));
    // Byte 0xff never occurs in UTF-8, so the folder name cannot be held as text; std::rename
    // works on the raw bytes instead.
    const QByteArray renamed = QFile::encodeName(bundles.path()) + "/Adobe Illustrator \xff 2024";
    ASSERT_EQ(std::rename(QFile::encodeName(made.absolutePath()).constData(), renamed.constData()),
              0);
    const QString a = illustratorDocument(QStringLiteral("a.ai"), QStringLiteral("28.0.0"));
    auto process = start({a});
    ASSERT_TRUE(process->waitForFinished(120000)) << "the program did not end";
    EXPECT_EQ(process->exitCode(), 0);
    // No chooser line means the version 28 document was matched to the renamed bundle without
    // asking.
    for (const QString& line : log())
        EXPECT_FALSE(line.startsWith(QLatin1String("chooser:"))) << line.toStdString();
    ASSERT_TRUE(waitForLaunches(1));
    EXPECT_EQ(launches().first().args, QStringList{a});
    // Only the suffix is compared, since the part with the 0xff byte depends on how the path is
    // decoded.
    EXPECT_TRUE(launches().first().exe.endsWith(
        QStringLiteral(" 2024/Adobe Illustrator.app/Contents/MacOS/Adobe Illustrator")))
        << launches().first().exe.toStdString();
    bundles.killAll();
    // Named as text again, so that the test's folder can be removed.
    ASSERT_EQ(std::rename(renamed.constData(), QFile::encodeName(made.absolutePath()).constData()),
              0);
}

// The link points into a folder that does not exist, so there is nothing to read and no error
// should be logged.
TEST_F(HostileFiles, SettingsFileThatIsADanglingLink) {
    QDir().mkpath(path("data") + QStringLiteral("/Tavi Ai"));
    const QString target = path("elsewhere") + QStringLiteral("/gone.pref");
    ASSERT_TRUE(QFile::link(target, settingsFile()));
    expectTheBatchRuns();
    for (const QString& line : log())
        EXPECT_FALSE(line.startsWith(QLatin1String("message: Error"))) << line.toStdString();
    const QFileInfo written(settingsFile());
    EXPECT_TRUE(written.isFile());
    EXPECT_FALSE(written.isSymLink()) << "the link gave way to the settings file";
    EXPECT_FALSE(QFileInfo::exists(path("elsewhere"))) << "nothing was made where it pointed";
    // If the file cannot be opened, the empty array parses to an empty object of size 0, and the
    // check fails.
    EXPECT_EQ(QJsonDocument::fromJson([&] {
                  QFile file(settingsFile());
                  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
              }())
                  .object()
                  .size(),
              11);
}

} // namespace
