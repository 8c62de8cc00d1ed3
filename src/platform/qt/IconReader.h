#pragma once

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QString>

// Icons read from files that come from outside the program (an application
// bundle's own icon, the document icons imported from one): the file is
// read the safe way (IconFile), and only the images nearest the sizes to be
// drawn are decoded, each within a memory budget. A file of many images, or
// one whose image claims a huge size, then costs no more than a plain icon;
// what cannot be decoded within the budget is simply no image.
class IconReader {
public:
    // The most memory the decoder may take for one image, in megabytes
    // (the image reader's allocation limit): a 1024 x 1024 image with alpha
    // takes 4.
    static constexpr int kAllocationLimitMb = 8;

    // The icon of the file at path, holding for each side given (in pixels)
    // the image of the file nearest to it. Null when the file is refused
    // (not a regular file of an icon's size; outside folder, when one is
    // given) or none of those images decodes.
    static QIcon read(const QString& path, const QList<int>& sides, const QString& folder = {});

    // The images of an icon file's bytes (an .icns or a PNG image) nearest
    // the given sides, decoded within the budget; empty when none decodes.
    static QList<QImage> images(const QByteArray& bytes, const QList<int>& sides);
};
