#include "catalogue/CatalogueSupport.h"

#include <QDir>

#include "catalogue/FolderListing.h"

namespace CatalogueSupport {

QFileInfoList listFolder(const QString& folder) {
    return FolderListing::entries(folder);
}

} // namespace CatalogueSupport
