/*
 * Gives a picture's Qt icon when the desktop layer made it, else a null icon.
 */
#include "support/widgets/QtPicture.h"

QIcon toIcon(const PicturePtr& picture) {
    if (const auto* qt = dynamic_cast<const QtPicture*>(picture.get()))
        return qt->icon();
    return QIcon();
}
