#pragma once

#include <QFileInfo>

#include "platform/Picture.h"

// The system's icons as size x size pictures with a standard and a
// double-resolution representation. Without a display they are null.
namespace GetIconImage {

// The icon the file manager shows for the file or bundle; null when the file
// is none or does not exist (the system is not asked then).
PicturePtr GetIcon(const QFileInfo& file, qint64 size);
PicturePtr GetAlertCautionIcon(qint64 size);
PicturePtr GetAlertStopIcon(qint64 size);

} // namespace GetIconImage
