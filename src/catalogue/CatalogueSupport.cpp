#include "catalogue/CatalogueSupport.h"

#include <QDir>

#include "catalogue/FolderListing.h"
#include "platform/ApplicationsFolder.h"

namespace CatalogueSupport {

QFileInfoList listFolder(const QString& folder) {
    return FolderListing::entries(folder);
}

QFileInfoList applicationsEntries() {
    const QDir applications(ApplicationsFolder::instance().path());
    if (!applications.exists())
        return {};
    return listFolder(applications.absolutePath());
}

} // namespace CatalogueSupport
