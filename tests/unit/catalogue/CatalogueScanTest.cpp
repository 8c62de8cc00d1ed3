/*
 * Tests the Illustrator and Photoshop catalogue scans against bundle folders that TestBundles
 * makes on disk, with the applications folder pointed at them. Each test builds folders, runs a
 * scan or refresh, and checks the lists, version texts, sort keys and running states that follow.
 * The fixture clears every catalogue list before and after each test, so a list holds only what
 * that test made. Running state comes from the fixture's fake process list. The one exception is
 * the non-UTF-8 test, which switches to the system's process list and starts the fake app for
 * real.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include "CatalogueFixture.h"
#include "catalogue/PropertyList.h"
#include "catalogue/RunningBundles.h"
#include "mock/TestBundles.h"
#include "platform/ProcessList.h"
#include "platform/Scripts.h"

#include <cstdio>
#include <cstdlib>

using IllustratorApp::AppClassPtr;
using Format = TestBundles::PlistFormat;

namespace {

// Version texts in list order, so an expectation checks order as well as contents.
QStringList versionsOf(const QList<AppClassPtr>& list) {
    QStringList versions;
    for (const AppClassPtr& app : list)
        versions.append(app->version);
    return versions;
}

// The same for Photoshop records, whose pointer type differs.
QStringList versionsOf(const QList<PhotoshopApp::AppClassPtr>& list) {
    QStringList versions;
    for (const auto& app : list)
        versions.append(app->version);
    return versions;
}

// Adds a bundle set and makes its folder the applications folder for the test's lifetime.
class CatalogueScan : public CatalogueFixture {
protected:
    TestBundles bundles;
    // Declared after bundles, so bundles exists when its folder's address is taken, and the
    // override ends before bundles is destroyed.
    ApplicationsFolder::ScopedOverride useFolder{&bundles.folder()};
};

// The Beta and Prerelease folders go only into the list that includes betas. All three versions
// still sort together there in ascending order.
TEST_F(CatalogueScan, ReleaseAndBetaFoldersFillTheirLists) {
    bundles.addIllustrator("Adobe Illustrator (Beta)", "28.1.0");
    bundles.addIllustrator("Adobe Illustrator 2024", "28.0.0", Format::Binary);
    bundles.addIllustrator("Adobe Illustrator 2025 Prerelease", "29.0.0");
    IllustratorApp::getAppALL();
    EXPECT_EQ(versionsOf(IllustratorApp::AppClassALL), QStringList{"28.0.0"});
    EXPECT_EQ(versionsOf(IllustratorApp::AppClassALLIncludeBeta),
              (QStringList{"28.0.0", "28.1.0", "29.0.0"}));
    // The release record is the same shared object in both lists, so a state set on one is seen
    // through the other.
    EXPECT_EQ(IllustratorApp::AppClassALL.first(), IllustratorApp::AppClassALLIncludeBeta.first())
        << "one record shared by both lists";
    EXPECT_EQ(IllustratorApp::AppVerAllMajorAndMinor, QStringList{"28.0"});
    EXPECT_FALSE(IllustratorApp::AppClassALL.first()->isbooted);
    // 28.0.0 gives 28 × 10^9: the major part is weighted by a billion, the minor by a million, the
    // third part by a thousand.
    EXPECT_DOUBLE_EQ(IllustratorApp::AppClassALL.first()->versionDouble, 28e9);
}

// A folder whose name is not valid UTF-8 is read by its bytes: its bundle
// is found, read and started like any other, under a name that shows
// those bytes.
TEST_F(CatalogueScan, FoldersWhoseNamesAreNotUtf8AreReadByTheirBytes) {
    const QFileInfo made = bundles.addIllustrator("Adobe Illustrator 2024", "28.0.0");
    bundles.addIllustrator("Adobe Illustrator 2023", "27.0.0");
    const QByteArray folder = QFile::encodeName(made.absolutePath());
    // Renames the 2024 folder to a name holding two bytes that are not valid UTF-8, leaving 2023's
    // folder untouched.
    const QByteArray renamed =
        QFile::encodeName(bundles.path()) + "/Adobe Illustrator \xff\xfe 2024";
    ASSERT_EQ(std::rename(folder.constData(), renamed.constData()), 0);

    IllustratorApp::getAppALL();
    ASSERT_EQ(versionsOf(IllustratorApp::AppClassALL), (QStringList{"27.0.0", "28.0.0"}));
    const AppClassPtr app = IllustratorApp::AppClassALL.last();
    // The shown name escapes each such byte as backslash, x and two hex digits rather than
    // dropping or replacing it.
    EXPECT_EQ(QFileInfo(app->appPackege.absolutePath()).fileName(),
              QStringLiteral("Adobe Illustrator \\xFF\\xFE 2024"));
    // The record's path must still reach the renamed folder on disk byte for byte, so the escaped
    // name is only for display.
    char* real =
        ::realpath(QFile::encodeName(app->appPackege.absoluteFilePath()).constData(), nullptr);
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(QByteArray(real), renamed + "/Adobe Illustrator.app");
    std::free(real);
    // Still the newest release, so the odd name does not disturb version order.
    EXPECT_EQ(IllustratorApp::getMaximumVerAppClass(), app);
    EXPECT_FALSE(app->isbooted);

    // Started, it is seen running and is asked to quit, by the system's
    // own process list.
    ProcessList::ScopedOverride systemProcesses{nullptr};
    QProcess process;
    process.setProgram(TestBundles::executableOf(app->appPackege));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The fake app writes its start line to this log instead of one next to its executable.
    environment.insert("FAKE_APP_LOG", bundles.path() + "/launches.log");
    process.setProcessEnvironment(environment);
    qint64 pid = 0;
    ASSERT_TRUE(process.startDetached(&pid));
    RunningBundles::mayHaveChanged();
    IllustratorApp::getAppALLRefresh();
    EXPECT_TRUE(app->isbooted);
    // The chooser's quit: the path is an AppleScript string literal.
    QString literal = app->appPackege.absoluteFilePath();
    // Backslashes are doubled before quotes are escaped; in the other order, each backslash added
    // before a quote would be doubled too.
    literal.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    literal.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    EXPECT_TRUE(Scripts::instance()
                    .runSource(QStringLiteral("quit application (POSIX path of \"%1\")").arg(literal))
                    .ok);
    bundles.killAll();
    // Named as text again, so that the test's folder can be removed.
    ASSERT_EQ(std::rename(renamed.constData(), folder.constData()), 0);
}

// Only a bundle directly inside a folder named for Illustrator counts. All specs share version
// 22.0.1, so one expected record means exactly one bundle was taken.
TEST_F(CatalogueScan, OnlyTheBundleOneFolderDownCounts) {
    TestBundles::Spec upper;
    upper.folder = "Adobe Illustrator CC";
    // This one counts although its name differs from Adobe Illustrator.app in case.
    upper.bundleName = "ADOBE ILLUSTRATOR.APP";
    upper.version = "22.0.1";
    bundles.addBundle(upper);
    TestBundles::Spec named = upper;
    named.folder = "Adobe Illustrator 2024";
    named.bundleName = "Adobe Illustrator 2024.app";
    bundles.addBundle(named);
    TestBundles::Spec top = upper;
    top.folder.clear();
    top.bundleName = "Adobe Illustrator.app";
    bundles.addBundle(top);
    TestBundles::Spec deep = upper;
    deep.folder = "Adobe Illustrator 2023/Nested";
    deep.bundleName = "Adobe Illustrator.app";
    bundles.addBundle(deep);
    QDir().mkpath(bundles.path() + "/Adobe Illustrator Empty");
    QFile(bundles.path() + "/Adobe Illustrator file").open(QIODevice::WriteOnly);
    // Illustrator contents, but the folder is named for Photoshop, so it is passed over.
    bundles.addIllustrator("Adobe Photoshop 2024", "27.0.0"); // wrong folder name
    IllustratorApp::getAppALL();
    EXPECT_EQ(versionsOf(IllustratorApp::AppClassALLIncludeBeta), QStringList{"22.0.1"});
}

// Keys traced: "" → 0, 1.2.3.4.5 → 1002003004, 26 → 26e9, 25.1000 → 25e9 + 1000e6 = 26e9, 27.9.1 →
// 27009001000, 27.10.0 → 27010000000. 26 and 25.1000 tie, and they keep their scan order, E before
// F.
TEST_F(CatalogueScan, VersionsSortByNumericKey) {
    bundles.addIllustrator("Adobe Illustrator A", "27.10.0");
    bundles.addIllustrator("Adobe Illustrator B", "27.9.1", Format::Binary);
    bundles.addIllustrator("Adobe Illustrator C", "1.2.3.4.5");
    bundles.addIllustrator("Adobe Illustrator D", "", Format::None);
    bundles.addIllustrator("Adobe Illustrator E", "26");
    bundles.addIllustrator("Adobe Illustrator F", "25.1000");
    IllustratorApp::getAppALL();
    EXPECT_EQ(versionsOf(IllustratorApp::AppClassALL),
              (QStringList{"", "1.2.3.4.5", "26", "25.1000", "27.9.1", "27.10.0"}));
    // Major and minor are cut from the text, not the key. D, which has no version, gives "." and
    // E, with no minor, gives "26.".
    EXPECT_EQ(IllustratorApp::AppVerAllMajorAndMinor,
              (QStringList{"27.10", "27.9", "1.2", ".", "26.", "25.1000"}))
        << "scan order, not sorted";
    EXPECT_DOUBLE_EQ(IllustratorApp::AppClassALL.at(1)->versionDouble, 1002003004.0);
}

// Array values are joined with ", ", flattening nested arrays. Every other kind of value, a
// missing key and an unparsable file all give the empty version.
TEST_F(CatalogueScan, OddInfoPlistsGiveTheEmptyVersion) {
    struct Row {
        const char* folder;
        QVariant value; // CFBundleVersion; invalid = key left out
        QString expected;
    };
    const Row rows[] = {
        {"Adobe Illustrator Array", QVariantList{"25", "3"}, "25, 3"},
        {"Adobe Illustrator Nested", QVariantList{"25", QVariantList{"3", "1"}}, "25, 3, 1"},
        {"Adobe Illustrator Number", QVariant(qint64(25)), ""},
        {"Adobe Illustrator Bool", QVariant(true), ""},
        {"Adobe Illustrator Dict", QVariantMap{{"a", "25"}}, ""},
        {"Adobe Illustrator NoKey", QVariant(), ""},
        {"Adobe Illustrator EmptyArray", QVariantList{}, ""},
    };
    for (const Row& row : rows) {
        TestBundles::Spec spec;
        spec.folder = row.folder;
        if (row.value.isValid())
            spec.extraKeys.insert("CFBundleVersion", row.value);
        bundles.addBundle(spec);
    }
    TestBundles::Spec broken;
    broken.folder = "Adobe Illustrator Broken";
    const QFileInfo brokenBundle = bundles.addBundle(broken);
    // Overwrites the made Info.plist with text that begins like a binary plist header but is no
    // property list.
    QFile plist(brokenBundle.absoluteFilePath() + "/Contents/Info.plist");
    ASSERT_TRUE(plist.open(QIODevice::WriteOnly | QIODevice::Truncate));
    plist.write("bplist00 this is no property list <xml");
    plist.close();

    for (const Row& row : rows) {
        const QFileInfo bundle(bundles.path() + "/" + row.folder + "/Adobe Illustrator.app");
        EXPECT_EQ(IllustratorApp::getAppFullVersion(bundle), row.expected) << row.folder;
    }
    EXPECT_EQ(IllustratorApp::getAppFullVersion(brokenBundle), QString());
    IllustratorApp::getAppALL();
    // A bundle with an empty or unreadable version is still a record: seven rows plus the broken
    // one.
    EXPECT_EQ(IllustratorApp::AppClassALL.size(), std::size(rows) + 1);
}

TEST_F(CatalogueScan, MissingOrEmptyApplicationsFolderGivesEmptyLists) {
    IllustratorApp::getAppALL();
    PhotoshopApp::getAppALL();
    EXPECT_TRUE(IllustratorApp::AppClassALLIncludeBeta.isEmpty());
    // A folder that does not exist behaves as an empty one: no records and no failure.
    FakeApplicationsFolder missing(bundles.path() + "/nowhere");
    ApplicationsFolder::ScopedOverride useMissing(&missing);
    IllustratorApp::getAppALL();
    PhotoshopApp::getAppALL();
    EXPECT_TRUE(IllustratorApp::AppClassALLIncludeBeta.isEmpty());
    EXPECT_TRUE(PhotoshopApp::AppClassALL.isEmpty());
}

TEST_F(CatalogueScan, ScanLeavesTheWillBootListAlone) {
    const QFileInfo bundle = bundles.addIllustrator("Adobe Illustrator 2024", "28.0.0");
    auto kept = std::make_shared<IllustratorApp::AppClass>();
    IllustratorApp::willBootAppClass.append(kept);
    IllustratorApp::getAppALL();
    EXPECT_EQ(IllustratorApp::willBootAppClass, QList<AppClassPtr>{kept});
}

// Beta running state is set by the scan. A refresh updates only the releases.
TEST_F(CatalogueScan, RunningStateAtScanAndRefresh) {
    const QFileInfo release = bundles.addIllustrator("Adobe Illustrator 2024", "28.0.0");
    const QFileInfo other = bundles.addIllustrator("Adobe Illustrator 2021", "25.0.0");
    const QFileInfo beta = bundles.addIllustrator("Adobe Illustrator (Beta)", "24.1.0");
    const auto exe = [](const QFileInfo& b) {
        return b.absoluteFilePath() + "/Contents/MacOS/Adobe Illustrator";
    };
    processes.running = {{1, exe(release)}, {2, exe(beta)}};
    IllustratorApp::getAppALL();
    ASSERT_EQ(versionsOf(IllustratorApp::AppClassALLIncludeBeta),
              (QStringList{"24.1.0", "25.0.0", "28.0.0"}));
    const AppClassPtr betaApp = IllustratorApp::AppClassALLIncludeBeta.at(0);
    const AppClassPtr otherApp = IllustratorApp::AppClassALLIncludeBeta.at(1);
    const AppClassPtr releaseApp = IllustratorApp::AppClassALLIncludeBeta.at(2);
    EXPECT_TRUE(releaseApp->isbooted);
    EXPECT_TRUE(betaApp->isbooted);
    EXPECT_FALSE(otherApp->isbooted);

    // The running 28.0.0 shares major 28 with the asked version, and the running Beta is no
    // release, so no other version counts.
    EXPECT_FALSE(IllustratorApp::isOtherVerAppBooted("28.2.0")) << "the Beta of 24 never counts";
    EXPECT_TRUE(IllustratorApp::isOtherVerAppBooted("25.3.1"));
    EXPECT_TRUE(IllustratorApp::isOtherVerAppBooted("")) << "empty major: every release counts";

    processes.running = {{3, exe(other)}};
    IllustratorApp::getAppALLRefresh();
    EXPECT_FALSE(releaseApp->isbooted);
    EXPECT_TRUE(otherApp->isbooted);
    EXPECT_TRUE(betaApp->isbooted) << "Beta keeps the state of the scan";
    EXPECT_FALSE(IllustratorApp::isOtherVerAppBooted("25.3.1"));

    // With the release list empty, the answer comes without walking the process list at all.
    processes.walks = 0;
    IllustratorApp::AppClassALL.clear();
    EXPECT_FALSE(IllustratorApp::isOtherVerAppBooted("25.3.1"));
    EXPECT_EQ(processes.walks, 0);
}

// A process counts only when its path resolves to this bundle's own executable file. Identical
// content under another name or in another bundle does not count.
TEST_F(CatalogueScan, RunningTestMatchesOnlyTheBundlesOwnExecutable) {
    const QFileInfo bundle = bundles.addIllustrator("Adobe Illustrator 2024", "28.0.0");
    const QString b = bundle.absoluteFilePath();
    const QString other =
        bundles.addIllustrator("Adobe Illustrator 2023", "27.0.0").absoluteFilePath();
    QFile::copy(b + "/Contents/MacOS/Adobe Illustrator", b + "/Contents/MacOS/Helper");
    struct Row {
        QString executable;
        bool running;
    };
    const Row rows[] = {
        {b + "/Contents/MacOS/Adobe Illustrator", true},
        {b + "/Contents/MacOS/../MacOS/Adobe Illustrator", true},
        {b.toUpper() + "/Contents/MacOS/Adobe Illustrator", false}, // no such folder
        {b + "/Contents/MacOS/Helper", false}, // in the bundle, but not its executable
        {b + "/Contents/Frameworks/Helper.app/Contents/MacOS/Helper", false},
        {b + "/Contents/MacOS", false},
        {other + "/Contents/MacOS/Adobe Illustrator", false}, // same name, another file
        {"/bin/ls", false},
        {"/ls", false},
        {"", false},
    };
    for (const Row& row : rows) {
        processes.running = {{7, row.executable}};
        EXPECT_EQ(IllustratorApp::IsAppBooted(bundle), row.running) << qPrintable(row.executable);
    }
    processes.running = {{7, b + "/Contents/MacOS/Adobe Illustrator"}};
    processes.walks = 0;
    // An empty or missing bundle is answered false before any process is looked at.
    EXPECT_FALSE(IllustratorApp::IsAppBooted(QFileInfo()));
    EXPECT_FALSE(IllustratorApp::IsAppBooted(QFileInfo(b + "/missing")));
    EXPECT_EQ(processes.walks, 0) << "no walk for a missing bundle";
}

// The record keeps the path through the link, while the process list reports the resolved one. The
// test expects the two to match.
TEST_F(CatalogueScan, BundleReachedThroughALinkMatchesTheResolvedExecutable) {
    const QFileInfo bundle = bundles.addIllustrator("Adobe Illustrator 2024", "28.0.0");
    QTemporaryDir links;
    const QString link = links.path() + "/Applications";
    ASSERT_TRUE(QFile::link(bundles.path(), link));
    FakeApplicationsFolder linked(link);
    ApplicationsFolder::ScopedOverride useLinked(&linked);
    processes.running = {{5, bundle.canonicalFilePath() + "/Contents/MacOS/Adobe Illustrator"}};
    IllustratorApp::getAppALL();
    ASSERT_EQ(IllustratorApp::AppClassALL.size(), 1);
    EXPECT_TRUE(
        IllustratorApp::AppClassALL.first()->appPackege.absoluteFilePath().startsWith(link));
    EXPECT_TRUE(IllustratorApp::AppClassALL.first()->isbooted);
    EXPECT_TRUE(IllustratorApp::IsAppBooted(IllustratorApp::AppClassALL.first()->appPackege));
}

TEST_F(CatalogueScan, NewestAndOldestReleaseVersion) {
    struct Row {
        QStringList versions;
        QString newest;
        QString oldest;
    };
    // No records gives none for both. When every version is 10000 or more, the rows expect a
    // newest but no oldest.
    const Row rows[] = {
        {{}, "-", "-"},
        {{"28.0.0", "28.0.0"}, "0", "0"},
        {{"25.3.0", "25.3.1"}, "1", "0"},
        {{"24.5.0", "24.6.0"}, "1", "0"},
        {{"", "25.0.0"}, "1", "0"},
        {{"24.0.0", "10000.1"}, "1", "0"},
        {{"10000.0"}, "0", "-"},
        {{"99999999999999999999999.0"}, "0", "-"},
        // Blanks before a bundle's version are skipped.
        {{"24.0.0", " 25.0.0", "\t23.0.0"}, "1", "2"},
        // The limit is the version truncated, exactly, up to 64 bits.
        {{"9210000000000000000", "9220000000000000000"}, "1", "-"},
    };
    for (const Row& row : rows) {
        resetCatalogue();
        for (const QString& v : row.versions) {
            auto app = std::make_shared<IllustratorApp::AppClass>();
            app->version = v;
            IllustratorApp::AppClassALL.append(app);
        }
        // Maps the picked record to its position, or "-" for null. Records are compared as
        // pointers, so equal versions stay distinguishable.
        const auto indexOf = [](const AppClassPtr& app) {
            return app ? QString::number(IllustratorApp::AppClassALL.indexOf(app))
                       : QStringLiteral("-");
        };
        EXPECT_EQ(indexOf(IllustratorApp::getMaximumVerAppClass()), row.newest)
            << qPrintable(row.versions.join(' '));
        EXPECT_EQ(indexOf(IllustratorApp::getMinimumVerAppClass()), row.oldest)
            << qPrintable(row.versions.join(' '));
    }
}

// Photoshop bundles count when the bundle name starts with the product's name, regardless of case,
// and sit in a Photoshop folder. Photoshop.app is skipped.
TEST_F(CatalogueScan, PhotoshopBundlesVersionsAndNames) {
    bundles.addPhotoshop("Adobe Photoshop 2024", "Adobe Photoshop 2024.app", "25.0.0x123");
    // Of this bundle's two version texts, the second, 24.7.1, is the one expected.
    bundles.addPhotoshop("Adobe Photoshop 2023", "Adobe Photoshop 2023.app", "1.0", "24.7.1",
                         Format::Binary);
    bundles.addPhotoshop("adobe photoshop cc", "ADOBE PHOTOSHOP CC.APP", "25.11.0");
    bundles.addPhotoshop("adobe photoshop cc", "Adobe Photoshop Helper.app", "x");
    bundles.addPhotoshop("Adobe Photoshop 2022", "Photoshop.app", "23.0.0"); // wrong name
    bundles.addPhotoshop("Adobe Photoshop 2021", "Adobe Photoshop 2021.app", "", "", Format::None);
    bundles.addPhotoshop("Adobe Photoshop 2020", "Adobe Photoshop 2020.app", "21.0.0X1");
    PhotoshopApp::getAppALL();
    EXPECT_EQ(versionsOf(PhotoshopApp::AppClassALL),
              (QStringList{"", "x", "21.0.0X1", "24.7.1", "25.0.0", "25.11.0"}));
    QStringList names;
    for (const auto& app : PhotoshopApp::AppClassALL)
        names.append(PhotoshopApp::getAppName(app));
    // Names are the part of the folder name after the product, lower-cased ("cc"), listed in
    // version order. The helper bundle in the cc folder takes that folder's name too.
    EXPECT_EQ(names, (QStringList{"2021", "cc", "2020", "2023", "2024", "cc"}));
}

} // namespace
