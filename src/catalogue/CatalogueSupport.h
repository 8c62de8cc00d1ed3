#pragma once

#include <QFileInfo>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

#include "catalogue/RunningBundles.h"

// What the Illustrator and Photoshop catalogues share.
namespace CatalogueSupport {

// The size of a bundle's icon in the version lists, in points.
constexpr int kBundleIconSize = 18;

// Whether a scan looks further at an entry of that name.
using NameTest = std::function<bool(const QString&)>;

// The entries of a folder (hidden ones included), in name order so that a
// scan gives the same lists on every run; those whose names are not valid
// UTF-8 too (FolderListing). One of those that cannot be reached, and whose
// shown name passes wanted, is left out with a word to the user why, once
// a run.
QFileInfoList listFolder(const QString& folder, const NameTest& wanted = {});

// The entries of the Applications folder, where a scan looks for the
// programs' folders; none where that folder does not exist.
QFileInfoList applicationsEntries(const NameTest& wanted = {});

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
