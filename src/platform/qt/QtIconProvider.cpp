#include "platform/qt/QtIconProvider.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QPainter>
#include <QStyle>

#include <optional>
#include <string>

#include "outside/InfoPlist.h"
#include "platform/qt/IconReader.h"
#include "platform/qt/QtPicture.h"

namespace {

// A pixmap of exactly side x side pixels that the icon fills: an icon that
// has no such size (the icon engines never enlarge, and a theme may have
// only smaller images) is scaled to fit and centred on a transparent square.
QPixmap exactly(const QPixmap& pixmap, int side) {
    if (pixmap.width() == side && pixmap.height() == side)
        return pixmap;
    QPixmap square(side, side);
    square.fill(Qt::transparent);
    if (pixmap.isNull())
        return square;
    const QPixmap fitted = pixmap.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&square);
    painter.drawPixmap((side - fitted.width()) / 2, (side - fitted.height()) / 2, fitted);
    return square;
}

// The icon drawn at both resolutions, so that it stays sharp on either kind
// of screen. On a high-resolution screen the picture covers what it covers
// on a standard one: an icon with no larger image of its own (the style's
// alert and computer icons come in 32 pixels at most) is its standard image
// enlarged, never its small image centred on the doubled square.
QIcon twoResolutionIcon(const QIcon& source, int size) {
    if (source.isNull() || size <= 0)
        return QIcon();
    QIcon icon;
    QPixmap plain = source.pixmap(QSize(size, size), 1.0);
    plain.setDevicePixelRatio(1.0);
    const QPixmap standard = exactly(plain, size);
    QPixmap doubled = source.pixmap(QSize(size, size), 2.0);
    doubled.setDevicePixelRatio(1.0);
    if (doubled.width() < 2 * plain.width() && doubled.height() < 2 * plain.height())
        doubled =
            standard.scaled(2 * size, 2 * size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    else
        doubled = exactly(doubled, 2 * size);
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

bool isApplicationBundle(const QFileInfo& file) {
    return file.isDir() && file.fileName().endsWith(QLatin1String(".app"), Qt::CaseInsensitive);
}

// The icon file the bundle's Info.plist names: CFBundleIconFile, a file name
// in Contents/Resources, to which ".icns" is added when the name alone names
// no file. Empty when there is none. The name comes from the bundle, so it
// must not lead out of that folder.
QString bundleIconFile(const QString& bundle) {
    const QDir contents(bundle + QStringLiteral("/Contents"));
    const std::optional<std::string> key =
        InfoPlist::fromFile(
            QFile::encodeName(contents.filePath(QStringLiteral("Info.plist"))).toStdString())
            .string("CFBundleIconFile");
    if (!key || key->empty() || key->find_first_of(std::string("/\0", 2)) != std::string::npos ||
        *key == "." || *key == "..")
        return {};
    const QString name = QFile::decodeName(QByteArray::fromStdString(*key));
    const QString resources = contents.filePath(QStringLiteral("Resources")) + QLatin1Char('/');
    for (const QString& candidate : {name, name + QStringLiteral(".icns")}) {
        const QFileInfo file(resources + candidate);
        if (file.exists())
            return file.absoluteFilePath();
    }
    return {};
}

// What the desktop shows for a program that has no icon of its own.
QIcon genericApplicationIcon() {
    return QIcon::fromTheme(QStringLiteral("application-x-executable"),
                            styleIcon(QStyle::SP_ComputerIcon));
}

// An application bundle shows its own icon at the size drawn and at twice
// that, read from inside the bundle within an icon's bounds, or the generic
// application icon; never the folder icon.
QIcon bundleIcon(const QString& bundle, int size) {
    const QString file = bundleIconFile(bundle);
    if (!file.isEmpty()) {
        const QIcon icon = IconReader::read(file, {size, 2 * size}, bundle);
        if (!icon.isNull() && !icon.availableSizes().isEmpty())
            return icon;
    }
    return genericApplicationIcon();
}

} // namespace

PicturePtr QtIconProvider::fileIcon(const QString& path, int size) {
    // Reading a file's icon loads the icon theme and the image plugins, a
    // good part of a start; the catalogue takes one for every installed
    // version while most runs never show a window. So it is read when a
    // window first draws it.
    return std::make_shared<QtPicture>([path, size] {
        const QFileInfo file(path);
        if (isApplicationBundle(file))
            return twoResolutionIcon(bundleIcon(file.absoluteFilePath(), size), size);
        static QFileIconProvider provider;
        return twoResolutionIcon(provider.icon(file), size);
    });
}

PicturePtr QtIconProvider::cautionIcon(int size) {
    return twoResolutions(styleIcon(QStyle::SP_MessageBoxWarning), size);
}

PicturePtr QtIconProvider::stopIcon(int size) {
    return twoResolutions(styleIcon(QStyle::SP_MessageBoxCritical), size);
}
