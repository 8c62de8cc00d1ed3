#include "platform/qt/QtDocumentIcons.h"

#include <QDir>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

#include <sys/time.h>

namespace {

const QString kHicolor = QStringLiteral("hicolor");

QString iconsFolder() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return data.isEmpty() ? QString() : data + QStringLiteral("/icons");
}

// A theme name from the desktop's settings names one folder.
bool isThemeName(const QString& name) {
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".") &&
           name != QLatin1String("..");
}

// The icon at exactly side x side pixels: the closest picture of the file,
// scaled, centred on a transparent square.
QImage drawnAt(const QIcon& icon, int side) {
    const QPixmap pixmap = icon.pixmap(QSize(side, side), 1.0);
    if (pixmap.isNull())
        return {};
    QImage image = pixmap.toImage();
    if (image.size() != QSize(side, side))
        image = image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage square(side, side, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::transparent);
    QPainter painter(&square);
    painter.drawImage((side - image.width()) / 2, (side - image.height()) / 2, image);
    return square;
}

bool write(const QImage& image, const QString& path) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // Replaced in one step: a desktop that reads the entry meanwhile sees
    // the old icon or the new one, never half of one.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && file.commit();
}

// Icon themes are cached by their folders' times: touching a theme's folder
// tells the desktops to look again.
void touch(const QString& folder) {
    ::utimes(QFile::encodeName(folder).constData(), nullptr);
}

} // namespace

QStringList QtDocumentIcons::illustratorIconNames() {
    return {QStringLiteral("application-illustrator")};
}

QStringList QtDocumentIcons::epsIconNames() {
    // The program's own type for .eps files, and the desktop's.
    return {QStringLiteral("application-postscript"), QStringLiteral("image-x-eps")};
}

QStringList QtDocumentIcons::themes() {
    QStringList names{kHicolor};
    for (const QString& name : {QIcon::themeName(), QIcon::fallbackThemeName()}) {
        if (isThemeName(name) && !names.contains(name))
            names.append(name);
    }
    return names;
}

QList<QtDocumentIcons::Folder> QtDocumentIcons::folders(const QString& theme) {
    QList<Folder> found;
    const QString index = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                 QStringLiteral("icons/%1/index.theme").arg(theme));
    if (index.isEmpty()) {
        if (theme == kHicolor) {
            for (const int size : {16, 24, 32, 48, 64, 128, 256})
                found.append({QStringLiteral("%1/%2x%2/mimetypes").arg(theme).arg(size), size});
        }
        return found;
    }
    const QSettings settings(index, QSettings::IniFormat);
    const QStringList directories =
        settings.value(QStringLiteral("Icon Theme/Directories")).toStringList();
    for (const QString& directory : directories) {
        if (directory.isEmpty() || directory.contains(QLatin1String("..")))
            continue;
        const auto value = [&](const char* key) {
            return settings.value(directory + QLatin1Char('/') + QLatin1String(key));
        };
        const int size = value("Size").toInt();
        // A picture in a scalable folder is drawn at any size up to the
        // folder's largest: only one that large is written there, so that
        // no icon is shown enlarged.
        const int largest = value("MaxSize").isValid() ? value("MaxSize").toInt() : size;
        if (value("Context").toString() != QLatin1String("MimeTypes") ||
            (value("Type").toString() == QLatin1String("Scalable") && largest > size) ||
            value("Scale").toInt() > 1 || size <= 0 || size > 1024)
            continue;
        found.append({theme + QLatin1Char('/') + directory, size});
    }
    return found;
}

bool QtDocumentIcons::show(const QString& illustratorIcon, const QString& epsIcon) {
    const QString icons = iconsFolder();
    if (icons.isEmpty())
        return false;
    bool shown = false;
    const QStringList themeNames = themes();
    for (const auto& [file, names] :
         {std::pair{illustratorIcon, illustratorIconNames()}, std::pair{epsIcon, epsIconNames()}}) {
        const QIcon icon(file);
        for (const QString& theme : themeNames) {
            for (const Folder& folder : folders(theme)) {
                const QImage image = drawnAt(icon, folder.size);
                if (image.isNull())
                    continue;
                for (const QString& name : names) {
                    const QString path = icons + QLatin1Char('/') + folder.path + QLatin1Char('/') +
                                         name + QStringLiteral(".png");
                    shown = write(image, path) || shown;
                }
            }
        }
    }
    if (shown) {
        for (const QString& theme : themeNames)
            touch(icons + QLatin1Char('/') + theme);
        touch(icons);
    }
    return shown;
}
