// The real program never loses the user's settings: a quit on a full disk
// leaves the previous file byte for byte and says "Error 7"; a settings file
// it cannot read is kept beside the new one.
#include "e2e/shell/EndToEndFixture.h"

#include <sys/mount.h>

#include <cerrno>
#include <cstring>

namespace {

// The log lines the tests expect, each compared with a whole log entry: Error 7 for the save on
// the full disk, Error 6 for settings text that does not parse, and Error 5 for the case over 16
// MiB.
const QString kError5 = QStringLiteral("message: Error 5: A IOException has occurred.");
const QString kError6 = QStringLiteral("message: Error 6: A JSONException has occurred.");
const QString kError7 = QStringLiteral("message: Error 7: A IOException has occurred.");

// A file that cannot be opened gives an empty array, so a missing file fails a comparison with
// non-empty contents instead of stopping the test here.
QByteArray contentsOf(const QString& path) {
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// Adds a one-document run to the fixture, and unmounts at the end any file system a test mounted.
class SettingsKept : public ShellEndToEnd {
protected:
    // One document of version 24: the program launches the 2020 bundle
    // with it and quits, saving its settings.
    void runOneDocument(const QProcessEnvironment& env) {
        const QString a = illustratorDocument(QStringLiteral("a.ai"), QStringLiteral("24.0.0"));
        auto process = startProcess(program(), {a}, env);
        // A failed ASSERT here returns only from this helper, so the calling test still goes on to
        // its own checks of the log and the settings.
        ASSERT_TRUE(process->waitForFinished(120000)) << "the program did not end";
        EXPECT_EQ(process->exitCode(), 0);
        // The launch is waited for, not read at once, because the bundle writes its record after
        // it is up.
        ASSERT_TRUE(waitForLaunches(1));
        EXPECT_EQ(launches().first().exe, exeOf(il24));
    }

    // MNT_DETACH unmounts lazily, so the tmpfs goes even if something still holds a file on it.
    void TearDown() override {
        if (!m_mounted.isEmpty())
            ::umount2(QFile::encodeName(m_mounted).constData(), MNT_DETACH);
    }

    // Set only after a successful mount; when the test skips before that, it stays empty and
    // TearDown unmounts nothing.
    QString m_mounted;
};

TEST_F(SettingsKept, AQuitOnAFullDiskLeavesThePreviousFile) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to mount a 64 KiB file system";
    const QString disk = path("disk");
    ASSERT_TRUE(QDir().mkpath(disk));
    // A 64 KiB tmpfs, open only to its owner, takes the program's data folder so it can be filled
    // without touching the real disk.
    if (::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                "size=64k,mode=0700") != 0)
        GTEST_SKIP() << "mounting a file system is not permitted here: " << std::strerror(errno);
    m_mounted = disk;

    // 50 bytes of settings that the quit would change.
    const QByteArray previous = R"({"TimeLimit": 5, "Note": "kept as it was exactly"})";
    // Keeps the size named in the comment above true.
    ASSERT_EQ(previous.size(), 50);
    // XDG_DATA_HOME points at the disk below, so this is the settings file the program reads and
    // saves.
    const QString folder = disk + QStringLiteral("/Tavi Ai");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString settings = folder + QStringLiteral("/Tavi Ai.pref");
    {
        QFile out(settings);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write(previous), previous.size());
    }
    // Filled to the last byte.
    {
        // Writes 4096-byte blocks until one fails, then single bytes to take the partial block
        // left, so not one byte is free when the program quits.
        const int fd = ::open(QFile::encodeName(disk + QStringLiteral("/filler")).constData(),
                              O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        const QByteArray block(4096, 'f');
        while (::write(fd, block.constData(), std::size_t(block.size())) > 0) {
        }
        while (::write(fd, "f", 1) > 0) {
        }
        // errno is set by the last failed write; ENOSPC shows the loop stopped on a full disk and
        // not on some other error.
        EXPECT_EQ(errno, ENOSPC);
        ::close(fd);
    }

    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), disk);
    runOneDocument(env);
    EXPECT_TRUE(log().contains(kError7)) << log().join(QLatin1Char('\n')).toStdString();
    // The 50 bytes must be unchanged, and the listing below counts hidden files too, so a
    // temporary file left by the save would show.
    EXPECT_EQ(contentsOf(settings), previous);
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Tavi Ai.pref")})
        << "nothing half-written is left";
}

TEST_F(SettingsKept, AnUnreadableFileIsKeptBesideTheNewOne) {
    // Each case pairs an unreadable file with its expected error: a byte invalid in UTF-8 and 5000
    // nested arrays give Error 6, and a note of 16 MiB gives Error 5.
    const struct {
        const char* name;
        QByteArray text;
        QString error;
    } cases[] = {
        {"a byte that is not UTF-8", "{\"AppIconVersion\": \"28\xff\", \"TimeLimit\": 5}", kError6},
        {"nested too deep", "{\"Note\": " + QByteArray(5000, '[') + QByteArray(5000, ']') + "}",
         kError6},
        {"over 16 MiB", "{\"Note\": \"" + QByteArray(16 * 1024 * 1024, 'x') + "\"}", kError5},
    };
    // Each case clears the log, the launch record and the data folder, so a kept file or launch
    // from the case before cannot satisfy this one.
    for (const auto& unreadable : cases) {
        SCOPED_TRACE(unreadable.name);
        QFile::remove(path("test.log"));
        QFile::remove(path("launches.log"));
        QDir(path("data")).removeRecursively();
        writeSettings({});
        {
            QFile out(settingsFile());
            // Truncate makes the file hold exactly the case's bytes, whatever writeSettings put
            // there.
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(unreadable.text);
        }
        runOneDocument(environment());
        bundles.killAll();
        EXPECT_TRUE(log().contains(unreadable.error))
            << log().join(QLatin1Char('\n')).toStdString();
        // The unreadable text moves aside under the .unreadable name, and a full settings file of
        // eleven values takes its place.
        EXPECT_EQ(contentsOf(settingsFile() + QStringLiteral(".unreadable")), unreadable.text)
            << "the user's file is kept, byte for byte";
        EXPECT_EQ(QJsonDocument::fromJson(contentsOf(settingsFile())).object().size(), 11);
    }
}

// With every kept name taken by earlier unreadable files, the quit still
// writes the settings: the oldest kept file gives way, and the next run
// reads the new file without a word.
TEST_F(SettingsKept, EveryKeptNameTakenTheQuitStillWrites) {
    // Takes the hundred kept names, each holding a lone "{": attempt 1 gives ".unreadable",
    // attempts 2 to 100 give ".unreadable-2" to ".unreadable-100".
    writeSettings({});
    for (int attempt = 1; attempt <= 100; ++attempt) {
        QFile out(settingsFile() + QStringLiteral(".unreadable") +
                  (attempt > 1 ? QStringLiteral("-%1").arg(attempt) : QString()));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("{");
    }
    {
        // Cut off after its first value, so the current file does not parse either.
        QFile out(settingsFile());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write("{\"TimeLimit\": 5,");
    }
    runOneDocument(environment());
    // The unreadable file is reported, and there is no Error 7, because the save succeeds even
    // with every kept name taken.
    EXPECT_TRUE(log().contains(kError6)) << log().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(log().contains(kError7)) << log().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(contentsOf(settingsFile())).object().size(), 11);
    const QStringList kept = QDir(QFileInfo(settingsFile()).path())
                                 .entryList({QStringLiteral("*.unreadable*")}, QDir::Files);
    // Still 100 kept files: the newest unreadable text took the place of a kept file instead of a
    // 101st name.
    EXPECT_EQ(kept.size(), 100);
    // Counts the kept files holding the cut-off text, each comparison adding 0 or 1; the older
    // ones all hold "{", so exactly one can match.
    int newest = 0;
    for (const QString& name : kept)
        newest += contentsOf(QFileInfo(settingsFile()).dir().filePath(name)) ==
                  QByteArray("{\"TimeLimit\": 5,");
    EXPECT_EQ(newest, 1) << "the newest unreadable file is among those kept";

    QFile::remove(path("test.log"));
    QFile::remove(path("launches.log"));
    bundles.killAll();
    // A second run on the settings just saved, with the logs cleared: neither error may appear, so
    // the new file is read as written.
    runOneDocument(environment());
    EXPECT_FALSE(log().contains(kError6)) << log().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(log().contains(kError7)) << log().join(QLatin1Char('\n')).toStdString();
}

} // namespace
