#pragma once

#include <QFileInfo>
#include <QString>

#include "platform/Picture.h"

// Small helpers the Illustrator and Photoshop catalogues share.
namespace CatalogueSupport {

// The entries of a folder (hidden ones included), in name order so that a
// scan gives the same lists on every run; those whose names are not valid
// UTF-8 too (FolderListing).
QFileInfoList listFolder(const QString& folder);

// The text contains the part, ignoring letter case.
bool isInStr(const QString& text, const QString& part);

// The bundle's icon at the size the version lists show (18 points).
PicturePtr bundleIcon(const QFileInfo& bundle);

} // namespace CatalogueSupport
