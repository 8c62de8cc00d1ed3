#include "platform/qt/QtIconProvider.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QStyle>

#include "support/widgets/QtPicture.h"

namespace {

// The icon drawn at both resolutions, so that it stays sharp on either kind
// of screen.
PicturePtr twoResolutions(const QIcon& source, int size) {
    if (source.isNull() || size <= 0)
        return nullptr;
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
    return std::make_shared<QtPicture>(icon);
}

QIcon styleIcon(QStyle::StandardPixmap which) {
    return QApplication::style()->standardIcon(which);
}

} // namespace

PicturePtr QtIconProvider::fileIcon(const QString& path, int size) {
    static QFileIconProvider provider;
    return twoResolutions(provider.icon(QFileInfo(path)), size);
}

PicturePtr QtIconProvider::cautionIcon(int size) {
    return twoResolutions(styleIcon(QStyle::SP_MessageBoxWarning), size);
}

PicturePtr QtIconProvider::stopIcon(int size) {
    return twoResolutions(styleIcon(QStyle::SP_MessageBoxCritical), size);
}
