// Bundles whose Info.plist is crafted or is no regular file: the scans, and
// our open tool, which reads the same way, must neither stop, hang nor run
// out of memory. Such an Info.plist is unreadable: the empty version.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include "QtPrinters.h"

#include "CatalogueFixture.h"
#include "catalogue/PropertyList.h"
#include "mock/HostilePlists.h"
#include "mock/TestBundles.h"
#include "mock/TestEnvironment.h"

namespace {

const QString kOpenTool = QStringLiteral(TAVI_BUNDLE_DIR "/Contents/Helpers/open");

using HostilePlists::InfoPlistCase;
using HostilePlists::infoPlistCases;

// Each test gets its own temporary work folder and bundle set, with the applications folder
// pointed at those bundles.
class HostileInfoPlist : public CatalogueFixture {
protected:
    QTemporaryDir work;
    TestBundles bundles;
    // Declared after bundles, so the override is made after them and undone before they are
    // destroyed.
    ApplicationsFolder::ScopedOverride useFolder{&bundles.folder()};
};

// Each catalogue reads its bundles' versions on its own: a crafted or
// special Info.plist gives the empty version, and the scan goes on to the
// next bundle.
TEST_F(HostileInfoPlist, BundlesGiveTheEmptyVersionAndTheScanGoesOn) {
    struct Catalogue {
        const char* name;
        // Adds a bundle in a folder named after the catalogue plus the given suffix, claiming the
        // given version, and returns it.
        std::function<QFileInfo(const QString& folder, const char* version)> add;
        std::function<QString(const QFileInfo& bundle)> version;
        std::function<QStringList()> scan; // the versions found, in list order
    };
    const auto versions = [](const auto& list) {
        QStringList found;
        for (const auto& app : list)
            found.append(app->version);
        return found;
    };
    const Catalogue catalogues[] = {
        {"Illustrator",
         [&](const QString& folder, const char* version) {
             return bundles.addIllustrator(QStringLiteral("Adobe Illustrator ") + folder, version);
         },
         &IllustratorApp::getAppFullVersion,
         [&] {
             IllustratorApp::getAppALL();
             return versions(IllustratorApp::AppClassALL);
         }},
        {"Photoshop",
         [&](const QString& folder, const char* version) {
             return bundles.addPhotoshop(QStringLiteral("Adobe Photoshop ") + folder,
                                         "Adobe Photoshop.app", version, version);
         },
         &PhotoshopApp::getAppFullVersion,
         [&] {
             PhotoshopApp::getAppALL();
             return versions(PhotoshopApp::AppClassALL);
         }},
    };
    // Made once and handed to every write of a hostile case.
    const QString zero = TestEnvironment::zeroDevice(work.path());
    for (const Catalogue& catalogue : catalogues) {
        SCOPED_TRACE(catalogue.name);
        // A well-formed 24.0.0 bundle gives the scan one readable entry among the hostile ones.
        catalogue.add(QStringLiteral("2020"), "24.0.0");
        for (const InfoPlistCase& hostile : infoPlistCases()) {
            // The bundle first claims 1.0; the write then replaces its Info.plist, so an empty
            // version shows the hostile file was what got read.
            const QFileInfo bundle = catalogue.add(QString::fromLatin1(hostile.name), "1.0");
            ASSERT_TRUE(HostilePlists::write(bundle.absoluteFilePath() + "/Contents/Info.plist",
                                             hostile, zero))
                << hostile.name;
            EXPECT_EQ(catalogue.version(bundle), QString()) << hostile.name;
        }
        const QStringList found = catalogue.scan();
        // With N cases, the scan finds N hostile entries plus the 24.0.0 bundle, so no bundle was
        // dropped and the scan did not stop early.
        ASSERT_EQ(found.size(), infoPlistCases().size() + 1);
        // The readable bundle is expected last in the scan's list order.
        EXPECT_EQ(found.last(), "24.0.0");
        EXPECT_EQ(found.count(QString()), infoPlistCases().size());
    }
    // Empty versions do not outrank 24.0.0 when Illustrator picks its newest bundle.
    EXPECT_EQ(IllustratorApp::getMaximumVerAppClass()->version, "24.0.0");
}

TEST_F(HostileInfoPlist, OpenToolRefusesTheBundleAndEnds) {
    // The tool is taken from the built bundle, so without a build the test fails here.
    ASSERT_TRUE(QFileInfo(kOpenTool).isExecutable()) << "build the bundle's helper tools first";
    const QString zero = TestEnvironment::zeroDevice(work.path());
    for (const InfoPlistCase& hostile : infoPlistCases()) {
        SCOPED_TRACE(hostile.name);
        const QFileInfo bundle =
            bundles.addIllustrator(QStringLiteral("Adobe Illustrator ") + hostile.name, "1.0");
        ASSERT_TRUE(HostilePlists::write(bundle.absoluteFilePath() + "/Contents/Info.plist",
                                         hostile, zero));
        QProcess open;
        open.start(kOpenTool, {"-a", bundle.absoluteFilePath()});
        // Twenty seconds at most, so a hang fails the test instead of blocking the suite.
        ASSERT_TRUE(open.waitForFinished(20000));
        EXPECT_EQ(open.exitStatus(), QProcess::NormalExit);
        // A normal exit with code 1 means the tool refused the bundle rather than crashing.
        EXPECT_EQ(open.exitCode(), 1);
        // Nothing was launched from the refused bundle.
        EXPECT_TRUE(bundles.launches(bundle).isEmpty());
    }
}

} // namespace
