// Where the document icon import takes its icons from and puts them: only
// regular files of the newest bundle (links followed only inside it, no
// pipes, no giant files), into the user's own folder and never into the
// program's bundle; the desktop is then asked to show them.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "CatalogueFixture.h"
#include "mock/TestBundles.h"
#include "mock/TestEnvironment.h"
#include "outside/IconFile.h"
#include "platform/DocumentIcons.h"
#include "platform/Scripts.h"

namespace {

class FakeScripts : public Scripts {
public:
    Result runSource(const QString&) override { return {false, "unused"}; }
    Result runCompiled(const QString&, const QStringList&) override {
        ++runs;
        return {true, QStringLiteral("permission denied")};
    }
    int runs = 0;
};

QByteArray contents(const QString& path) {
    // Never through a link: one to a device would read for ever.
    if (QFileInfo(path).isSymLink() || !QFileInfo(path).isFile())
        return "<no file>";
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

bool write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

class IconImportPlaces : public CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        m_dataHome = qgetenv("XDG_DATA_HOME");
        userData = TestEnvironment::freshDataHome();
        host.path = own.path() + "/Tavi Ai.app/Contents/MacOS/Tavi Ai";
        host.resources = own.path() + "/Tavi Ai.app/Contents/Resources";
        QDir().mkpath(host.resources);
        TestBundles::Spec newest;
        newest.folder = "Adobe Illustrator 2024";
        newest.version = "28.0.0";
        bundle = bundles.addBundle(newest).absoluteFilePath();
        resources = bundle + "/Contents/Resources/";
    }
    void TearDown() override {
        qputenv("XDG_DATA_HOME", m_dataHome);
        CatalogueFixture::TearDown();
    }

    void import() {
        IllustratorApp::getAppALL();
        IllustratorApp::getIconFile();
    }

    // The program's resources cannot be written, even by the superuser:
    // they lie below a plain file.
    void readOnlyResources() {
        ASSERT_TRUE(write(own.path() + "/plain", "x"));
        host.resources = own.path() + "/plain/Resources";
    }

    QString userFolder() const { return userData + "/Tavi Ai/Resources/"; }

    QByteArray m_dataHome;
    QString userData;
    QString bundle;
    QString resources;
    QTemporaryDir own;
    QTemporaryDir elsewhere;
    TestBundles bundles;
    FakeAppHost host;
    FakeAlerts alerts;
    FakeScripts scripts;
    FakeDocumentIcons desktop;
    ApplicationsFolder::ScopedOverride useFolder{&bundles.folder()};
    AppHost::ScopedOverride useHost{&host};
    Alerts::ScopedOverride useAlerts{&alerts};
    Scripts::ScopedOverride useScripts{&scripts};
    DocumentIcons::ScopedOverride useDesktop{&desktop};
};

TEST_F(IconImportPlaces, IntoTheUsersFolderEvenWhereTheBundleCouldBeWritten) {
    // The program's resources are writable, as an installation for all users
    // is to the superuser: they stay as installed all the same.
    ASSERT_TRUE(write(resources + "ai_ai_primary.icns", "ai"));
    ASSERT_TRUE(write(resources + "ai_eps.icns", "eps"));
    import();
    EXPECT_EQ(contents(userFolder() + "ai_ai_primary.icns"), "ai");
    EXPECT_EQ(contents(userFolder() + "ai_eps.icns"), "eps");
    EXPECT_TRUE(QDir(host.resources).isEmpty()) << "nothing written into the bundle";
    EXPECT_EQ(Preferences::pAppIconVersion, "28.0.0");
    EXPECT_EQ(scripts.runs, 0);
    ASSERT_EQ(desktop.shown.size(), 1);
    EXPECT_EQ(desktop.shown.first(),
              (QStringList{userFolder() + "ai_ai_primary.icns", userFolder() + "ai_eps.icns"}));
}

TEST_F(IconImportPlaces, IntoTheUsersFolderWhenTheProgramIsInstalledForAllUsers) {
    ASSERT_TRUE(write(resources + "AI_File_Icon.icns", "ai"));
    ASSERT_TRUE(write(resources + "ai_eps.icns", "eps"));
    readOnlyResources();
    import();
    EXPECT_EQ(contents(userFolder() + "ai_ai_primary.icns"), "ai");
    EXPECT_EQ(contents(userFolder() + "ai_eps.icns"), "eps");
    EXPECT_EQ(Preferences::pAppIconVersion, "28.0.0") << "recorded: the next start stays quiet";
    ASSERT_EQ(alerts.dialogs.size(), 1) << "the notice, and no failure";
    EXPECT_EQ(alerts.dialogs.first().icon, MessageDialogSpec::Note);
    ASSERT_EQ(desktop.shown.size(), 1);
    EXPECT_EQ(desktop.shown.first(),
              (QStringList{userFolder() + "ai_ai_primary.icns", userFolder() + "ai_eps.icns"}))
        << "the desktop reads them from the user's folder";

    // A newer release later: the user's icons are replaced.
    ASSERT_TRUE(write(resources + "AI_File_Icon.icns", "ai 2"));
    import();
    EXPECT_EQ(contents(userFolder() + "ai_ai_primary.icns"), "ai 2");
}

TEST_F(IconImportPlaces, RecordedInTheSettingsFileBeforeTheIconsAreDecoded) {
    // Decoding happens when the desktop is shown the icons: a run that
    // ends there has already written that these icons were imported, so
    // that the next start does not import them again.
    ASSERT_TRUE(write(resources + "ai_ai_primary.icns", "ai"));
    ASSERT_TRUE(write(resources + "ai_eps.icns", "eps"));
    Preferences::Initialize(QStringLiteral("Tavi Ai"));
    Preferences::Prefs->Load();
    const QString settings = Preferences::Prefs->fileLocation();
    ASSERT_FALSE(settings.isEmpty());
    QJsonObject written;
    desktop.whileShowing = [&] {
        QFile file(settings);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        written = QJsonDocument::fromJson(file.readAll()).object();
    };
    import();
    ASSERT_EQ(desktop.shown.size(), 1);
    EXPECT_EQ(written.value("AppIconVersion").toString(), "28.0.0");
    EXPECT_EQ(written.value("NonReleaseVersion").toInteger(), host.nonReleaseVersion());
    EXPECT_EQ(alerts.dialogs.size(), 1) << "the notice only";
    EXPECT_TRUE(alerts.messages.isEmpty());
    Preferences::Prefs.reset();
}

TEST_F(IconImportPlaces, AlertsWhenTheUsersFolderFails) {
    ASSERT_TRUE(write(resources + "ai_ai_primary.icns", "ai"));
    ASSERT_TRUE(write(resources + "ai_eps.icns", "eps"));
    readOnlyResources();
    qputenv("XDG_DATA_HOME", (own.path() + "/plain/data").toUtf8());
    Preferences::pAppIconVersion = "27.0.0";
    import();
    ASSERT_EQ(alerts.dialogs.size(), 2);
    EXPECT_EQ(alerts.dialogs.last().message, "Unable to import .ai icon.");
    EXPECT_EQ(Preferences::pAppIconVersion, "27.0.0");
    EXPECT_TRUE(desktop.shown.isEmpty());
    EXPECT_EQ(scripts.runs, 1) << "the copy script was tried for the user's folder";
}

// What stands under a source's name in the newest bundle.
enum class Entry {
    Regular,
    LinkInside,
    LinkOutside,
    LinkToDevice,
    DanglingLink,
    Folder,
    Pipe,
    Giant
};

struct SourceCase {
    const char* name;
    Entry first;       // what "ai_ai_primary.icns" is
    bool second;       // whether "AI_File_Icon.icns" is a regular file beside it
    QByteArray copied; // what arrives as ai_ai_primary.icns; empty: nothing is imported
};

void PrintTo(const SourceCase& c, std::ostream* os) {
    *os << c.name;
}

class IconImportSources : public IconImportPlaces,
                          public ::testing::WithParamInterface<SourceCase> {
protected:
    // True when a descriptor of this process reads the file without
    // O_NONBLOCK.
    static bool readsBlocking(const QByteArray& file) {
        const QString fds = QStringLiteral("/proc/self/fd");
        for (const QString& fd : QDir(fds).entryList(QDir::System | QDir::NoDotAndDotDot)) {
            if (QFile::encodeName(QFile::symLinkTarget(fds + QLatin1Char('/') + fd)) != file)
                continue;
            QFile info(QStringLiteral("/proc/self/fdinfo/") + fd);
            if (!info.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray& line : info.readAll().split('\n')) {
                if (!line.startsWith("flags:"))
                    continue;
                const int flags = line.mid(6).trimmed().toInt(nullptr, 8);
                if ((flags & O_ACCMODE) != O_WRONLY && !(flags & O_NONBLOCK))
                    return true;
            }
        }
        return false;
    }

    void make(Entry entry, const QString& path) {
        switch (entry) {
        case Entry::Regular:
            ASSERT_TRUE(write(path, "ai"));
            break;
        case Entry::LinkInside:
            QDir().mkpath(bundle + "/Contents/Shared");
            ASSERT_TRUE(write(bundle + "/Contents/Shared/icon.icns", "shared ai"));
            ASSERT_TRUE(QFile::link("../Shared/icon.icns", path));
            break;
        case Entry::LinkOutside:
            ASSERT_TRUE(write(elsewhere.path() + "/secret", "secret"));
            ASSERT_TRUE(QFile::link(elsewhere.path() + "/secret", path));
            break;
        case Entry::LinkToDevice:
            ASSERT_TRUE(QFile::link("/dev/zero", path));
            break;
        case Entry::DanglingLink:
            ASSERT_TRUE(QFile::link(elsewhere.path() + "/gone", path));
            break;
        case Entry::Folder:
            ASSERT_TRUE(QDir().mkpath(path));
            break;
        case Entry::Pipe:
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            break;
        case Entry::Giant: {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_TRUE(file.resize(qint64(IconFile::kMaxFileSize) + 1)); // sparse: no disk taken
            break;
        }
        }
    }
};

TEST_P(IconImportSources, OnlyRegularFilesOfTheBundleAreCopied) {
    const SourceCase& c = GetParam();
    const QString first = resources + "ai_ai_primary.icns";
    make(c.first, first);
    if (c.second) {
        ASSERT_TRUE(write(resources + "AI_File_Icon.icns", "second ai"));
    }
    ASSERT_TRUE(write(resources + "ai_eps.icns", "eps"));

    // A reader stuck on the pipe would wait for ever. A watcher lets any
    // reader in (it opens the writing end once one has the pipe open, and
    // writes nothing yet), then looks whether one of this process's
    // descriptors reads the pipe in blocking mode: that reader would wait.
    // It writes and lets go at the end, so that such a fault fails instead
    // of hanging.
    std::atomic<bool> done = false;
    std::atomic<bool> blockingReader = false;
    std::thread watcher([&] {
        if (c.first != Entry::Pipe)
            return;
        const QByteArray fifo = QFile::encodeName(first);
        int writer = -1;
        while (!done && !blockingReader) {
            if (writer < 0)
                writer = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0 && readsBlocking(fifo))
                blockingReader = true;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (writer >= 0) {
            (void)!::write(writer, "pipe", 4);
            ::close(writer);
        }
    });
    import();
    done = true;
    watcher.join();
    EXPECT_FALSE(blockingReader) << "the import waited on the pipe";

    const QString copied = userFolder() + "ai_ai_primary.icns";
    if (c.copied.isEmpty()) {
        EXPECT_TRUE(alerts.dialogs.isEmpty()) << "a silent stop, as for a missing icon";
        EXPECT_FALSE(QFileInfo(copied).exists() || QFileInfo(copied).isSymLink());
        EXPECT_TRUE(Preferences::pAppIconVersion.isEmpty());
        return;
    }
    EXPECT_FALSE(QFileInfo(copied).isSymLink()) << "a copy, never a link";
    EXPECT_TRUE(QFileInfo(copied).isFile());
    EXPECT_EQ(contents(copied), c.copied);
    EXPECT_EQ(Preferences::pAppIconVersion, "28.0.0");
}

INSTANTIATE_TEST_SUITE_P(
    Entries, IconImportSources,
    ::testing::Values(SourceCase{"regular", Entry::Regular, false, "ai"},
                      SourceCase{"link_inside_the_bundle", Entry::LinkInside, false, "shared ai"},
                      SourceCase{"link_out_of_the_bundle", Entry::LinkOutside, false, {}},
                      SourceCase{"link_out_then_second_name", Entry::LinkOutside, true,
                                 "second ai"},
                      SourceCase{"link_to_a_device", Entry::LinkToDevice, true, "second ai"},
                      SourceCase{"dangling_link", Entry::DanglingLink, true, "second ai"},
                      SourceCase{"folder", Entry::Folder, true, "second ai"},
                      SourceCase{"named_pipe", Entry::Pipe, false, {}},
                      SourceCase{"named_pipe_then_second_name", Entry::Pipe, true, "second ai"},
                      SourceCase{"larger_than_any_icon", Entry::Giant, false, {}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(IconImportPlaces, ABundleReachedThroughALinkIsStillItsOwnInside) {
    // The applications folder holds a link to a bundle kept elsewhere: its
    // icons lie inside that bundle all the same.
    const QString target = elsewhere.path() + "/Adobe Illustrator.app";
    QDir().mkpath(target + "/Contents/Resources");
    ASSERT_TRUE(write(target + "/Contents/Info.plist",
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                      "<key>CFBundleVersion</key><string>29.0.0</string></dict></plist>\n"));
    ASSERT_TRUE(write(target + "/Contents/Resources/ai_ai_primary.icns", "ai"));
    ASSERT_TRUE(write(target + "/Contents/Resources/ai_eps.icns", "eps"));
    QDir().mkpath(bundles.path() + "/Adobe Illustrator 2025");
    ASSERT_TRUE(
        QFile::link(target, bundles.path() + "/Adobe Illustrator 2025/Adobe Illustrator.app"));
    import();
    ASSERT_EQ(IllustratorApp::getMaximumVerAppClass()->version, "29.0.0");
    EXPECT_EQ(contents(userFolder() + "ai_ai_primary.icns"), "ai");
}

} // namespace
