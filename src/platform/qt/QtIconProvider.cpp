#include "platform/qt/QtIconProvider.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QStyle>

#include "support/widgets/QtPicture.h"

namespace {

// The icon drawn at both resolutions, so that it stays sharp on either kind
// of screen.
QIcon twoResolutionIcon(const QIcon& source, int size) {
    if (source.isNull() || size <= 0)
        return QIcon();
    QIcon icon;
    QPixmap standard = source.pixmap(QSize(size, size), 1.0);
    standard.setDevicePixelRatio(1.0);
    QPixmap doubled = source.pixmap(QSize(size, size), 2.0);
    if (doubled.width() != 2 * size)
        doubled = source.pixmap(QSize(2 * size, 2 * size), 1.0)
                      .scaled(2 * size, 2 * size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    doubled.setDevicePixelRatio(2.0);
    icon.addPixmap(standard);
    icon.addPixmap(doubled);
    return icon;
}

PicturePtr twoResolutions(const QIcon& source, int size) {
    QIcon icon = twoResolutionIcon(source, size);
    if (icon.isNull())
        return nullptr;
    return std::make_shared<QtPicture>(std::move(icon));
}

QIcon styleIcon(QStyle::StandardPixmap which) {
    return QApplication::style()->standardIcon(which);
}

} // namespace

PicturePtr QtIconProvider::fileIcon(const QString& path, int size) {
    // Reading a file's icon loads the icon theme and the image plugins, a
    // good part of a start; the catalogue takes one for every installed
    // version while most runs never show a window. So it is read when a
    // window first draws it.
    return std::make_shared<QtPicture>([path, size] {
        static QFileIconProvider provider;
        return twoResolutionIcon(provider.icon(QFileInfo(path)), size);
    });
}

PicturePtr QtIconProvider::cautionIcon(int size) {
    return twoResolutions(styleIcon(QStyle::SP_MessageBoxWarning), size);
}

PicturePtr QtIconProvider::stopIcon(int size) {
    return twoResolutions(styleIcon(QStyle::SP_MessageBoxCritical), size);
}
