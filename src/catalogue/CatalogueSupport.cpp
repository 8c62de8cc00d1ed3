#include "catalogue/CatalogueSupport.h"

#include <QDir>

#include "catalogue/FolderListing.h"
#include "support/GetIconImage.h"
#include "support/StringEx.h"

namespace CatalogueSupport {

QFileInfoList listFolder(const QString& folder) {
    return FolderListing::entries(folder);
}

bool isInStr(const QString& text, const QString& part) {
    return StringEx::IsInStr(text, part);
}

PicturePtr bundleIcon(const QFileInfo& bundle) {
    return GetIconImage::GetIcon(bundle, 18);
}

} // namespace CatalogueSupport
