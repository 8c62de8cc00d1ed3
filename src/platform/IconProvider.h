#pragma once

#include <QString>

#include "platform/Picture.h"
#include "platform/Seam.h"

// The system's icons as pictures of size x size points with a 1x and a 2x
// representation. Without a display the default answers null.
class IconProvider : public Seam<IconProvider> {
public:
    // The icon the file manager shows for the file; for an application
    // bundle (a folder named "*.app"), the icon the bundle itself names in
    // its Info.plist, else a generic application icon.
    virtual PicturePtr fileIcon(const QString& path, int size) = 0;
    virtual PicturePtr cautionIcon(int size) = 0;
    virtual PicturePtr stopIcon(int size) = 0;
};
