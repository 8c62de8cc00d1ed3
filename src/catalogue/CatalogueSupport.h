#pragma once

#include <QFileInfo>
#include <QString>

// What the Illustrator and Photoshop catalogues share.
namespace CatalogueSupport {

// The size of a bundle's icon in the version lists, in points.
constexpr int kBundleIconSize = 18;

// The entries of a folder (hidden ones included), in name order so that a
// scan gives the same lists on every run; those whose names are not valid
// UTF-8 too (FolderListing).
QFileInfoList listFolder(const QString& folder);

} // namespace CatalogueSupport
