#include "catalogue/CatalogueSupport.h"

#include <QDir>

#include <cmath>
#include <limits>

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

qint64 truncate(double value) {
    if (std::isnan(value))
        return 0;
    constexpr double kMax = 9.2e18; // just inside qint64
    if (value >= kMax)
        return std::numeric_limits<qint64>::max();
    if (value <= -kMax)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(value);
}

} // namespace CatalogueSupport
