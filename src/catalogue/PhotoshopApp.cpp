/*
 * Scans the applications folder for Photoshop installs and keeps them in one shared list,
 * ascending by the leading number of their version. getAppALL rebuilds that list: each bundle
 * whose name starts with "Adobe Photoshop" and ends with ".app", inside a folder whose name
 * contains "Adobe Photoshop", becomes an AppClass. Its version is taken from "Adobe Product
 * Version" if the plist has it, else from CFBundleVersion, with any build suffix removed. Running
 * state is marked once at the end of the scan. Launching is handed to Illustrator's OpenWith.
 */
#include "catalogue/PhotoshopApp.h"

#include <algorithm>

#include "catalogue/CatalogueSupport.h"
#include "catalogue/IllustratorApp.h"
#include "catalogue/PropertyList.h"
#include "catalogue/RunningBundles.h"
#include "catalogue/VersionText.h"
#include "support/GetIconImage.h"
#include "support/forRegExMBSGeneral.h"

namespace PhotoshopApp {

QList<AppClassPtr> AppClassALL;

namespace {

// Fifteen characters is the exact length of "Adobe Photoshop". "adobe photoshop 2024.APP" matches
// because the comparison ignores case; "Photoshop.app" does not.
bool isPhotoshopBundleName(const QString& name) {
    return name.left(15).compare(QLatin1String("Adobe Photoshop"), Qt::CaseInsensitive) == 0 &&
           name.right(4).compare(QLatin1String(".app"), Qt::CaseInsensitive) == 0;
}

// Build suffixes such as "25.0.0x123": everything from the first "x" that
// has something after it is dropped (case-sensitive, greedy).
QString stripBuildSuffix(const QString& version) {
    return forRegExMBSGeneral::RegExMBS_ReplaceAll(version, QStringLiteral("x.+"), QString(),
                                                   false);
}

} // namespace

void getAppALL() {
    AppClassALL.clear();
    const auto isCandidate = [](const QString& name) {
        return name.contains(QLatin1String("Adobe Photoshop"), Qt::CaseInsensitive);
    };
    const QFileInfoList entries = CatalogueSupport::applicationsEntries(isCandidate);
    if (entries.isEmpty())
        return;

    // Each key is computed once per entry rather than on every comparison. The stable sort keeps
    // scan order for entries with equal keys.
    QList<std::pair<double, AppClassPtr>> keyed;
    for (const QFileInfo& folder : entries) {
        if (!isCandidate(folder.fileName()) || !folder.isDir())
            continue;
        for (const QFileInfo& entry :
             CatalogueSupport::listFolder(folder.absoluteFilePath(), isPhotoshopBundleName)) {
            if (!isPhotoshopBundleName(entry.fileName()))
                continue;
            auto app = std::make_shared<AppClass>();
            app->appPackege = entry;
            app->version = stripBuildSuffix(getAppFullVersion(entry));
            app->icon = GetIconImage::GetIcon(entry, CatalogueSupport::kBundleIconSize);
            keyed.append({VersionText::leadingNumber(app->version), app});
        }
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [key, app] : keyed)
        AppClassALL.append(app);
    // Marking runs after the list is filled and sorted, so every new entry is covered.
    getAppALLRefresh(); // one walk of the process list for every bundle
}

void getAppALLRefresh() {
    CatalogueSupport::markRunning(AppClassALL);
}

bool IsAppBooted(const QFileInfo& app) {
    return RunningBundles::isRunning(app);
}

// Returns the name of the folder holding the bundle, with the first "Adobe Photoshop " (16
// characters, trailing blank included) removed. For example, "Adobe Photoshop 2024" gives "2024".
// A folder name without that text is returned unchanged, and a null entry gives an empty text.
QString getAppName(const AppClassPtr& entry) {
    if (!entry)
        return {};
    QString name = QFileInfo(entry->appPackege.absolutePath()).fileName();
    const qsizetype at = name.indexOf(QLatin1String("Adobe Photoshop "), 0, Qt::CaseInsensitive);
    if (at >= 0)
        name.remove(at, 16);
    return name;
}

QString getAppFullVersion(const QFileInfo& app) {
    // A bundle path that is empty or no longer exists gives an empty version, as does a bundle
    // with no Info.plist.
    if (app.filePath().isEmpty() || !app.exists())
        return {};
    const QFileInfo plist(app.absoluteFilePath() + QStringLiteral("/Contents/Info.plist"));
    if (!plist.exists())
        return {};
    const QVariant root = PropertyList::readFile(plist.absoluteFilePath());
    const QString productVersion = QStringLiteral("Adobe Product Version");
    // "Adobe Product Version" is used whenever the plist root is a dictionary that has it. In
    // every other case the value comes from CFBundleVersion.
    if (root.typeId() == QMetaType::QVariantMap && root.toMap().contains(productVersion))
        return PropertyList::stringValue(root, productVersion);
    return PropertyList::stringValue(root, QStringLiteral("CFBundleVersion"));
}

// Example: "Adobe Photoshop 2024 (25.0.0)", made from the enclosing folder's name and the stripped
// version.
QString VersionLabel(const AppClassPtr& entry) {
    return QFileInfo(entry->appPackege.absolutePath()).fileName() + QStringLiteral(" (") +
           entry->version + QLatin1Char(')');
}

// Photoshop launches run the same open command and report failures in the same way as
// Illustrator's.
bool OpenWith(const QFileInfo& bundle, const QString& paths, Shell::Result* result) {
    return IllustratorApp::OpenWith(bundle, paths, result);
}

} // namespace PhotoshopApp
