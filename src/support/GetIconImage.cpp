/*
 * Looks up file and alert icons from the platform's icon provider at the given size.
 */
#include "support/GetIconImage.h"

#include "platform/IconProvider.h"

namespace GetIconImage {

PicturePtr GetIcon(const QFileInfo& file, qint64 size) {
    // An empty path or a missing file yields no icon rather than a generic one.
    if (file.filePath().isEmpty() || !file.exists())
        return nullptr;
    return IconProvider::instance().fileIcon(file.absoluteFilePath(), static_cast<int>(size));
}

PicturePtr GetAlertCautionIcon(qint64 size) {
    return IconProvider::instance().cautionIcon(static_cast<int>(size));
}

PicturePtr GetAlertStopIcon(qint64 size) {
    return IconProvider::instance().stopIcon(static_cast<int>(size));
}

} // namespace GetIconImage
