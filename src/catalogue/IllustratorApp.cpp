/*
 * Scans the applications folder for Illustrator installs and keeps what it finds in shared lists
 * that the rest of the program reads. getAppALL rebuilds the catalogue lists from scratch. Each
 * "Adobe Illustrator.app" bundle inside a folder whose name contains "Adobe Illustrator" becomes
 * one AppClass holding its CFBundleVersion, sort key and icon; bundles in Beta or Prerelease
 * folders go only into the list that includes them. Running state is marked once per scan and can
 * be re-marked later with getAppALLRefresh. The queries read the lists as the last scan left them
 * and answer false or null while those lists are empty.
 */
#include "catalogue/IllustratorApp.h"

#include <algorithm>

#include "catalogue/CatalogueSupport.h"
#include "catalogue/PropertyList.h"
#include "catalogue/RunningBundles.h"
#include "catalogue/VersionText.h"
#include "support/GetIconImage.h"
#include "support/StringEx.h"
#include "support/TextNumbers.h"

namespace IllustratorApp {

QList<AppClassPtr> AppClassALL;
QList<AppClassPtr> AppClassALLIncludeBeta;
QStringList AppVerAllMajorAndMinor;
// getAppALL clears the other three lists on each scan, but leaves this list and LogText as they
// are.
QList<AppClassPtr> willBootAppClass;
QString LogText;

namespace {

// Stable, so that two installs of one version keep their listing order.
void sortByKey(QList<AppClassPtr>& list) {
    std::stable_sort(list.begin(), list.end(), [](const AppClassPtr& a, const AppClassPtr& b) {
        return a->versionDouble < b->versionDouble;
    });
}

} // namespace

// Clearing first makes a rescan replace the lists rather than extend them; when no candidate entry
// is found, the early return leaves all three lists empty.
void getAppALL() {
    AppClassALL.clear();
    AppClassALLIncludeBeta.clear();
    AppVerAllMajorAndMinor.clear();

    // The same name test is applied again to each listed entry, so only folders whose names
    // contain the text are searched, whatever the listing returns.
    const auto isCandidate = [](const QString& name) {
        return StringEx::IsInStr(name, QStringLiteral("Adobe Illustrator"));
    };
    const auto isBundle = [](const QString& name) {
        return name.compare(QLatin1String("Adobe Illustrator.app"), Qt::CaseInsensitive) == 0;
    };
    const QFileInfoList entries = CatalogueSupport::applicationsEntries(isCandidate);
    if (entries.isEmpty())
        return;

    for (const QFileInfo& folder : entries) {
        if (!isCandidate(folder.fileName()) || !folder.isDir())
            continue;
        // Beta status comes from the enclosing folder's name, not the bundle's: a bundle in a
        // folder named like "Adobe Illustrator 2024 (Beta)" goes only into AppClassALLIncludeBeta.
        const bool isBeta = StringEx::IsInStr(folder.fileName(), QStringLiteral("Beta")) ||
                            StringEx::IsInStr(folder.fileName(), QStringLiteral("Prerelease"));
        for (const QFileInfo& entry :
             CatalogueSupport::listFolder(folder.absoluteFilePath(), isBundle)) {
            if (!isBundle(entry.fileName()))
                continue;
            auto app = std::make_shared<AppClass>();
            app->appPackege = entry;
            app->version = getAppFullVersion(entry);
            app->versionDouble = VersionText::sortKey(app->version);
            app->icon = GetIconImage::GetIcon(entry, CatalogueSupport::kBundleIconSize);
            AppClassALLIncludeBeta.append(app);
            if (!isBeta) {
                AppClassALL.append(app);
                // For a version such as 25.3.1 this appends "25.3". The list stays in scan order
                // and is never sorted, unlike the two AppClass lists.
                AppVerAllMajorAndMinor.append(VersionText::majorPart(app->version) +
                                              QLatin1Char('.') +
                                              VersionText::minorPart(app->version));
            }
        }
    }
    // One walk of the process list answers for every bundle of the scan.
    CatalogueSupport::markRunning(AppClassALLIncludeBeta);
    sortByKey(AppClassALL);
    sortByKey(AppClassALLIncludeBeta);
}

// Only the release list is re-marked. Beta and Prerelease entries keep the running state from the
// last full scan; release entries are the same objects in both lists, so their state changes in
// both.
void getAppALLRefresh() {
    if (!AppClassALL.isEmpty())
        CatalogueSupport::markRunning(AppClassALL);
}

bool IsAppBooted(const QFileInfo& app) {
    return RunningBundles::isRunning(app);
}

// Example: for version 25.3.1, with installs 24.1 and 25.0, only 24.1 is checked, because major
// parts are compared case-insensitively. The result is true if any one of the others is running.
bool isOtherVerAppBooted(const QString& version) {
    if (AppClassALL.isEmpty())
        return false;
    const QString major = VersionText::majorPart(version);
    QList<AppClassPtr> others;
    for (const AppClassPtr& app : AppClassALL) {
        if (VersionText::majorPart(app->version).compare(major, Qt::CaseInsensitive) != 0)
            others.append(app);
    }
    if (others.isEmpty())
        return false;
    // A single walk answers for every version of another major version.
    return RunningBundles::areRunning(CatalogueSupport::bundlesOf(others)).contains(true);
}

// limit keeps the chosen value as the whole number given by TruncateClamped, so each later
// candidate is compared with that whole number rather than with the exact chosen value. Entries
// whose leading number is 0 or less are never chosen, and an empty list gives null.
AppClassPtr getMaximumVerAppClass() {
    qint64 limit = 0;
    AppClassPtr result;
    for (const AppClassPtr& app : AppClassALL) {
        const double v = VersionText::leadingNumber(app->version);
        if (v > static_cast<double>(limit)) {
            result = app;
            limit = TextNumbers::TruncateClamped(v);
        }
    }
    return result;
}

// Starting at 10000 excludes versions whose leading number is 10000 or more. After an entry is
// chosen, a later one replaces it only if it is below the whole number now held in limit.
AppClassPtr getMinimumVerAppClass() {
    qint64 limit = 10000;
    AppClassPtr result;
    for (const AppClassPtr& app : AppClassALL) {
        const double v = VersionText::leadingNumber(app->version);
        if (v < static_cast<double>(limit)) {
            result = app;
            limit = TextNumbers::TruncateClamped(v);
        }
    }
    return result;
}

// Gives an empty text when the bundle has no Contents/Info.plist; otherwise the version comes from
// GetBundleVersion.
QString getAppFullVersion(const QFileInfo& app) {
    const QFileInfo plist(app.absoluteFilePath() + QStringLiteral("/Contents/Info.plist"));
    if (!plist.exists())
        return {};
    return GetBundleVersion(plist);
}

// An unreadable plist, or one whose root is not a dictionary, gives an empty text.
QString GetBundleVersion(const QFileInfo& file) {
    const QVariant root = PropertyList::readFile(file.absoluteFilePath());
    if (root.typeId() != QMetaType::QVariantMap)
        return {};
    return PropertyList::toText(root.toMap().value(QStringLiteral("CFBundleVersion")));
}

} // namespace IllustratorApp
