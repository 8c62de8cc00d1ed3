#pragma once

#include <QIcon>

#include <functional>

#include "platform/Picture.h"

// A picture of the desktop layer: an icon with its standard and
// double-resolution pixmaps.
class QtPicture : public Picture {
public:
    explicit QtPicture(QIcon icon) : m_icon(std::move(icon)) {}
    // A picture whose icon make draws the first time it is asked for.
    explicit QtPicture(std::function<QIcon()> make) : m_make(std::move(make)) {}
    const QIcon& icon() const;

private:
    mutable QIcon m_icon;
    mutable std::function<QIcon()> m_make; // until the icon is drawn
};

// The icon of a picture made by the desktop layer; a null icon otherwise.
QIcon toIcon(const PicturePtr& picture);
