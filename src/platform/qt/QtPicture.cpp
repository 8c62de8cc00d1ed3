/*
 * Draws a deferred icon once, on its first request, and keeps it; toIcon gives a null icon for
 * other pictures.
 */
#include "platform/qt/QtPicture.h"

const QIcon& QtPicture::icon() const {
    if (m_make) {
        m_icon = m_make();
        m_make = nullptr;
    }
    return m_icon;
}

QIcon toIcon(const PicturePtr& picture) {
    if (const auto* qt = dynamic_cast<const QtPicture*>(picture.get()))
        return qt->icon();
    return QIcon();
}
