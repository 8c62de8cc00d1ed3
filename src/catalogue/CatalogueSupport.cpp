/*
 * Lists folders for the catalogue scans through FolderListing, and warns the user when a left-out
 * entry's name is one a scan wants; applicationsEntries lists the Applications folder the same
 * way.
 */
#include "catalogue/CatalogueSupport.h"

#include <QDir>

#include <algorithm>

#include "catalogue/FolderListing.h"
#include "platform/ApplicationsFolder.h"
#include "support/Globals.h"
#include "texts/Localized.h"

namespace CatalogueSupport {

QFileInfoList listFolder(const QString& folder, const NameTest& wanted) {
    QStringList leftOut;
    const QFileInfoList entries = FolderListing::entries(folder, &leftOut);
    // Shared by every call, so the alert shows at most once per process, whichever folder triggers
    // it.
    static bool told = false;
    if (!told && wanted && std::any_of(leftOut.cbegin(), leftOut.cend(), wanted)) {
        told = true;
        Globals::ShowAlertModalOK(
            Localized::kAlert_NotListed(),
            Localized::kAlert_NotListedExplanation().arg(FolderListing::linkPlace()));
    }
    return entries;
}

QFileInfoList applicationsEntries(const NameTest& wanted) {
    const QDir applications(ApplicationsFolder::instance().path());
    // A missing folder gives an empty list without listing or alerting.
    if (!applications.exists())
        return {};
    return listFolder(applications.absolutePath(), wanted);
}

} // namespace CatalogueSupport
