#pragma once

#include "platform/IconProvider.h"

// The file manager's icons, application bundles' own icons, and the style's
// warning and critical icons, each as a picture with a size x size and a
// 2·size x 2·size pixmap.
class QtIconProvider final : public IconProvider {
public:
    PicturePtr fileIcon(const QString& path, int size) override;
    PicturePtr cautionIcon(int size) override;
    PicturePtr stopIcon(int size) override;
};
