// Bundles whose Info.plist is crafted or is no regular file: the scans, and
// our open tool, which reads the same way, must neither stop, hang nor run
// out of memory. Such an Info.plist is unreadable: the empty version.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "QtPrinters.h"

#include "CatalogueFixture.h"
#include "catalogue/PropertyList.h"
#include "mock/HostilePlists.h"
#include "mock/TestBundles.h"

namespace {

const QString kOpenTool = QStringLiteral(TAVI_BUNDLE_DIR "/Contents/Helpers/open");

// What an Info.plist can be made to hold or be.
struct Hostile {
    const char* name;
    QByteArray contents; // written as the file, unless special says otherwise
    enum { File, Pipe, LinkToZero } special = File;
};

const QList<Hostile>& hostileCases() {
    static const QList<Hostile> cases{
        {"zero key", HostilePlists::binaryWithZeroKey("25.0.0")},
        {"XML nested 200000", HostilePlists::deepXml("25.0.0", 200000)},
        {"binary nested 100000", HostilePlists::deepBinary("25.0.0", 100000)},
        {"binary nested 40000", HostilePlists::deepBinary("25.0.0", 40000)},
        {"binary shared 40", HostilePlists::sharedBinary("25.0.0", 40)},
        {"named pipe", {}, Hostile::Pipe},
        {"link to the zero device", {}, Hostile::LinkToZero},
    };
    return cases;
}

void makeInfoPlist(const QFileInfo& bundle, const Hostile& hostile) {
    const QString plist = bundle.absoluteFilePath() + "/Contents/Info.plist";
    QFile::remove(plist);
    switch (hostile.special) {
    case Hostile::Pipe:
        ASSERT_EQ(::mkfifo(QFile::encodeName(plist).constData(), 0644), 0);
        break;
    case Hostile::LinkToZero:
        ASSERT_TRUE(QFile::link("/dev/zero", plist));
        break;
    case Hostile::File: {
        QFile file(plist);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(hostile.contents);
    }
    }
}

class HostileInfoPlist : public CatalogueFixture {
protected:
    TestBundles bundles;
    ApplicationsFolder::ScopedOverride useFolder{&bundles.folder()};
};

TEST_F(HostileInfoPlist, IllustratorBundlesGiveTheEmptyVersionAndTheScanGoesOn) {
    bundles.addIllustrator("Adobe Illustrator 2020", "24.0.0");
    for (const Hostile& hostile : hostileCases()) {
        const QFileInfo bundle =
            bundles.addIllustrator(QStringLiteral("Adobe Illustrator ") + hostile.name, "1.0");
        makeInfoPlist(bundle, hostile);
        EXPECT_EQ(IllustratorApp::getAppFullVersion(bundle), QString()) << hostile.name;
    }
    IllustratorApp::getAppALL();
    ASSERT_EQ(IllustratorApp::AppClassALL.size(), hostileCases().size() + 1);
    EXPECT_EQ(IllustratorApp::AppClassALL.last()->version, "24.0.0");
    EXPECT_EQ(IllustratorApp::getMaximumVerAppClass()->version, "24.0.0");
}

TEST_F(HostileInfoPlist, PhotoshopBundlesGiveTheEmptyVersionAndTheScanGoesOn) {
    bundles.addPhotoshop("Adobe Photoshop 2024", "Adobe Photoshop 2024.app", "25.0.0");
    for (const Hostile& hostile : hostileCases()) {
        const QFileInfo bundle = bundles.addPhotoshop(
            QStringLiteral("Adobe Photoshop ") + hostile.name, "Adobe Photoshop.app", "1.0", "1.0");
        makeInfoPlist(bundle, hostile);
        EXPECT_EQ(PhotoshopApp::getAppFullVersion(bundle), QString()) << hostile.name;
    }
    PhotoshopApp::getAppALL();
    ASSERT_EQ(PhotoshopApp::AppClassALL.size(), hostileCases().size() + 1);
    EXPECT_EQ(PhotoshopApp::AppClassALL.last()->version, "25.0.0");
}

TEST_F(HostileInfoPlist, OpenToolRefusesTheBundleAndEnds) {
    ASSERT_TRUE(QFileInfo(kOpenTool).isExecutable()) << "build the bundle's helper tools first";
    for (const Hostile& hostile : hostileCases()) {
        SCOPED_TRACE(hostile.name);
        const QFileInfo bundle =
            bundles.addIllustrator(QStringLiteral("Adobe Illustrator ") + hostile.name, "1.0");
        makeInfoPlist(bundle, hostile);
        QProcess open;
        open.start(kOpenTool, {"-a", bundle.absoluteFilePath()});
        ASSERT_TRUE(open.waitForFinished(20000));
        EXPECT_EQ(open.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(open.exitCode(), 1);
        EXPECT_TRUE(bundles.launches(bundle).isEmpty());
    }
}

} // namespace
