#pragma once

#include <QIcon>

#include "platform/Picture.h"

// A picture of the desktop layer: an icon with its standard and
// double-resolution pixmaps.
class QtPicture : public Picture {
public:
    explicit QtPicture(QIcon icon) : m_icon(std::move(icon)) {}
    const QIcon& icon() const { return m_icon; }

private:
    QIcon m_icon;
};

// The icon of a picture made by the desktop layer; a null icon otherwise.
QIcon toIcon(const PicturePtr& picture);
