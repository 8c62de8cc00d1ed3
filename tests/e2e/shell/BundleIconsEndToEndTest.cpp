// The real program with bundles whose icons are crafted to exhaust memory,
// in an address space of 1 GiB as on a small machine: the icon import and
// the chooser show the generic icon and the run goes on; the import is
// recorded, so the next start does not try again. And each bundle's
// Info.plist is opened once in a run.
#include "e2e/shell/EndToEndFixture.h"
#include "mock/HostileIcons.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <map>

namespace {

const QString kNotice =
    QStringLiteral("alert: Import file icons from Illustrator.app installed. | This process is "
                   "executed as necessary.");

class BundleIcons : public ShellEndToEnd {
protected:
    // A release bundle whose document icons and own icon are crafted.
    QFileInfo hostileBundle(const QString& folder, const QString& version,
                            const QByteArray& primary, const QByteArray& eps,
                            const QByteArray& own) {
        TestBundles::Spec spec;
        spec.folder = folder;
        spec.version = version;
        spec.extraKeys.insert(QStringLiteral("CFBundleIconFile"), QStringLiteral("ai"));
        const QFileInfo bundle = bundles.addBundle(spec);
        const QString resources =
            bundle.absoluteFilePath() + QStringLiteral("/Contents/Resources/");
        QDir().mkpath(resources);
        for (const auto& [name, bytes] :
             {std::pair{"ai_ai_primary.icns", primary}, std::pair{"ai_eps.icns", eps},
              std::pair{"ai.icns", own}}) {
            QFile file(resources + QLatin1String(name));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        return bundle;
    }

    // The program started with its address space limited to 1 GiB; under
    // the address sanitizer, which reserves terabytes for itself, without.
    std::unique_ptr<QProcess> startLimited(const QStringList& documents) {
#if defined(__SANITIZE_ADDRESS__)
        const QString limit = QStringLiteral("exec \"$0\" \"$@\"");
#else
        const QString limit = QStringLiteral("ulimit -v 1048576 && exec \"$0\" \"$@\"");
#endif
        return startProcess(QStringLiteral("/bin/sh"),
                            QStringList{QStringLiteral("-c"), limit, program()} + documents,
                            environment());
    }

    QJsonObject settings() const {
        QFile file(settingsFile());
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object()
                                              : QJsonObject();
    }
};

TEST_F(BundleIcons, CraftedIconsGiveTheGenericIconAndTheRunGoesOn) {
    using namespace HostileIcons;
    hostileBundle(QStringLiteral("Adobe Illustrator 2024"), QStringLiteral("28.0.0"),
                  wrappedLength28(), wrappedLength44(), entriesOnOneImage(32));
    hostileBundle(QStringLiteral("Adobe Illustrator 2019"), QStringLiteral("23.0.0"),
                  entriesOnOneImage(16), manyLargeImages(16), wrappedLength28());
    const QString old = illustratorDocument(QStringLiteral("old.ai"), QStringLiteral("17.0.0"));

    auto first = startLimited({old});
    ASSERT_TRUE(first->waitForFinished(120000)) << "the program did not end";
    EXPECT_EQ(first->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first->exitCode(), 0);
    const QStringList firstLog = log();
    EXPECT_TRUE(firstLog.contains(kNotice)) << "the import ran";
    EXPECT_TRUE(firstLog.contains(QStringLiteral("chooser: old.ai mode=3")))
        << "the chooser listed the bundles, icons and all";
    EXPECT_EQ(settings().value(QStringLiteral("AppIconVersion")).toString(),
              QStringLiteral("28.0.0"));
    EXPECT_TRUE(QDir(path("data") + QStringLiteral("/icons"))
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                    .isEmpty())
        << "no theme entry drawn from the crafted icons";

    QFile::remove(path("test.log"));
    auto second = startLimited({old});
    ASSERT_TRUE(second->waitForFinished(120000));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_FALSE(log().contains(kNotice)) << "the import is not tried again";
    EXPECT_TRUE(log().contains(QStringLiteral("chooser: old.ai mode=3")));
}

// A mask shared by many images is read once and only as far as an image
// takes; a PNG image whose data inflates to gigabytes beyond its rows is
// refused before a decoder sees it.
TEST_F(BundleIcons, IconsThatWouldTakeGigabytesOrMinutesGiveTheGenericIcon) {
    using namespace HostileIcons;
    const QByteArray sharedMask = imagesSharingAHugeMask(63, 16 * 1024 * 1024 - 4096);
    const QByteArray inflating = pngInflatingBeyondTheImage(1024, 15LL << 30);
    hostileBundle(QStringLiteral("Adobe Illustrator 2025"), QStringLiteral("29.0.0"), sharedMask,
                  inflating, inflating);
    hostileBundle(QStringLiteral("Adobe Illustrator 2019"), QStringLiteral("23.0.0"), inflating,
                  sharedMask, sharedMask);
    const QString old = illustratorDocument(QStringLiteral("old.ai"), QStringLiteral("17.0.0"));

    auto first = startLimited({old});
    ASSERT_TRUE(first->waitForFinished(120000)) << "the program did not end";
    EXPECT_EQ(first->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first->exitCode(), 0);
    const QStringList firstLog = log();
    EXPECT_TRUE(firstLog.contains(kNotice)) << "the import ran";
    EXPECT_TRUE(firstLog.contains(QStringLiteral("chooser: old.ai mode=3")))
        << "the chooser listed the bundles, icons and all";
    EXPECT_EQ(settings().value(QStringLiteral("AppIconVersion")).toString(),
              QStringLiteral("29.0.0"));
}

// An icon editor may keep megabytes of text beside a small picture; the
// decoder keeps what it is handed of it with the image, so each bundle's
// row icon (and the document icon drawn for the desktop) held a copy: 48
// such bundles took more than 1 GiB and the document was skipped. The
// text is no part of the picture and is never decoded.
TEST_F(BundleIcons, FortyEightBundlesWithLongTextsInTheirIconsOpenTheChooser) {
    using namespace HostileIcons;
    const QByteArray png = pngWithText(16, 12 * 1024 * 1024);
    const QByteArray wrapped = icns({block("icp4", png)});
    const QFileInfo newest = hostileBundle(QStringLiteral("Adobe Illustrator 2025"),
                                           QStringLiteral("29.0.0"), wrapped, png, png);
    // The same file under every bundle: the disk holds it twice, once a
    // plain PNG and once inside an .icns.
    const auto iconOf = [](const QFileInfo& bundle) {
        return bundle.absoluteFilePath() + QStringLiteral("/Contents/Resources/ai.icns");
    };
    const QString resources = newest.absoluteFilePath() + QStringLiteral("/Contents/Resources/");
    for (int i = 1; i < 48; ++i) {
        const QFileInfo bundle = hostileBundle(QStringLiteral("Adobe Illustrator 2024 %1").arg(i),
                                               QStringLiteral("28.%1.0").arg(i), {}, {}, {});
        QFile::remove(iconOf(bundle));
        const QString source =
            resources + QLatin1String(i % 2 ? "ai_ai_primary.icns" : "ai_eps.icns");
        ASSERT_EQ(::link(QFile::encodeName(source).constData(),
                         QFile::encodeName(iconOf(bundle)).constData()),
                  0);
    }
    const QString old = illustratorDocument(QStringLiteral("old.ai"), QStringLiteral("17.0.0"));

    auto process = startLimited({old});
    ASSERT_TRUE(process->waitForFinished(120000)) << "the program did not end";
    EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process->exitCode(), 0);
    const QStringList lines = log();
    EXPECT_TRUE(lines.contains(QStringLiteral("chooser: old.ai mode=3")))
        << "the chooser listed the bundles, icons and all";
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String("alert:"))) {
            EXPECT_EQ(line, kNotice) << "no document skipped, no import failed";
        }
    }
    EXPECT_EQ(settings().value(QStringLiteral("AppIconVersion")).toString(),
              QStringLiteral("29.0.0"));
    EXPECT_FALSE(QDir(path("data") + QStringLiteral("/icons"))
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                     .isEmpty())
        << "the document icons were drawn from the picture";
}

TEST_F(BundleIcons, EachInfoPlistIsOpenedOnceInARun) {
    // The scan reads the versions, the running tests and the chooser's
    // refresh the executables, the chooser's rows the icons.
    const int watcher = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watcher, 0);
    std::map<int, QString> plists;
    for (const QString& folder :
         QDir(bundles.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString plist = bundles.path() + QLatin1Char('/') + folder +
                              QStringLiteral("/Adobe Illustrator.app/Contents/Info.plist");
        const int wd = ::inotify_add_watch(watcher, QFile::encodeName(plist).constData(), IN_OPEN);
        ASSERT_GE(wd, 0) << plist.toStdString();
        plists[wd] = plist;
    }
    ASSERT_EQ(plists.size(), 4u);

    const QString old = illustratorDocument(QStringLiteral("old.ai"), QStringLiteral("17.0.0"));
    auto process = start({old});
    ASSERT_TRUE(process->waitForFinished(120000));
    EXPECT_EQ(process->exitCode(), 0);
    EXPECT_TRUE(log().contains(QStringLiteral("chooser: old.ai mode=3")));

    std::map<int, int> opens;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t got; (got = ::read(watcher, buffer, sizeof buffer)) > 0;) {
        for (char* at = buffer; at < buffer + got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if (event->mask & IN_OPEN)
                ++opens[event->wd];
            at += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watcher);
    for (const auto& [wd, plist] : plists)
        EXPECT_EQ(opens[wd], 1) << plist.toStdString();
}

} // namespace
