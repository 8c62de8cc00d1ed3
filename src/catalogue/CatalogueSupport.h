#pragma once

#include <QFileInfo>
#include <QList>
#include <QString>

#include <memory>

#include "catalogue/RunningBundles.h"

// What the Illustrator and Photoshop catalogues share.
namespace CatalogueSupport {

// The size of a bundle's icon in the version lists, in points.
constexpr int kBundleIconSize = 18;

// The entries of a folder (hidden ones included), in name order so that a
// scan gives the same lists on every run; those whose names are not valid
// UTF-8 too (FolderListing).
QFileInfoList listFolder(const QString& folder);

// The entries of the Applications folder, where a scan looks for the
// programs' folders; none where that folder does not exist.
QFileInfoList applicationsEntries();

// The bundles of a catalogue's records, in their order.
template <class App> QList<QFileInfo> bundlesOf(const QList<std::shared_ptr<App>>& apps) {
    QList<QFileInfo> bundles;
    for (const std::shared_ptr<App>& app : apps)
        bundles.append(app->appPackege);
    return bundles;
}

// Sets isbooted of every record from a single walk of the process list.
template <class App> void markRunning(const QList<std::shared_ptr<App>>& apps) {
    const QList<bool> running = RunningBundles::areRunning(bundlesOf(apps));
    for (qsizetype i = 0; i < apps.size(); ++i)
        apps.at(i)->isbooted = running.at(i);
}

} // namespace CatalogueSupport
