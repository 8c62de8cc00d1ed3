#include "platform/qt/QtDocumentIcons.h"

#include <QDir>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QMimeDatabase>
#include <QPainter>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

#include <sys/time.h>

#include "platform/qt/IconReader.h"

namespace {

const QString kHicolor = QStringLiteral("hicolor");

// Where the user's own theme entries go.
QString userIconsFolder() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return data.isEmpty() ? QString() : data + QStringLiteral("/icons");
}

// The folders the toolkits look for icon themes in, in their order: the
// user's ~/.icons, then icons in each data folder (the user's first).
QStringList iconFolders() {
    QStringList folders{QDir::homePath() + QStringLiteral("/.icons")};
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders.append(data + QStringLiteral("/icons"));
    return folders;
}

// A theme name names one folder.
bool isThemeName(const QString& name) {
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".") &&
           name != QLatin1String("..");
}

// A theme's description: the first found, as the toolkits take it. The
// largest themes describe themselves in some ten kilobytes; a file beyond
// this is no description and is not parsed.
constexpr qint64 kMaxIndexSize = 1024 * 1024;

QString indexOf(const QString& theme) {
    for (const QString& folder : iconFolders()) {
        const QFileInfo index(folder + QLatin1Char('/') + theme + QStringLiteral("/index.theme"));
        if (index.exists())
            return index.isFile() && index.size() <= kMaxIndexSize ? index.filePath() : QString();
    }
    return {};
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

QString QtDocumentIcons::illustratorIconName() {
    const QMimeType type = QMimeDatabase().mimeTypeForName(QStringLiteral("application/illustrator"));
    return type.isValid() && !type.iconName().isEmpty() ? type.iconName()
                                                         : QStringLiteral("application-illustrator");
}

QStringList QtDocumentIcons::themes() {
    QStringList names;
    for (const QString& folder : iconFolders()) {
        const QStringList found = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& name : found) {
            if (isThemeName(name) && name != kHicolor && !names.contains(name) &&
                !folders(name).isEmpty())
                names.append(name);
        }
    }
    names.sort();
    names.prepend(kHicolor);
    return names;
}

QList<QtDocumentIcons::Folder> QtDocumentIcons::folders(const QString& theme) {
    QList<Folder> found;
    const QString index = indexOf(theme);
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
        // folder's largest, so a fixed-size one there would be shown
        // enlarged: only folders of one size are written.
        const int largest = value("MaxSize").isValid() ? value("MaxSize").toInt() : size;
        if (value("Context").toString() != QLatin1String("MimeTypes") ||
            (value("Type").toString() == QLatin1String("Scalable") && largest > size) ||
            value("Scale").toInt() > 1 || size <= 0 || size > 1024)
            continue;
        found.append({theme + QLatin1Char('/') + directory, size});
    }
    return found;
}

bool QtDocumentIcons::show(const QString& illustratorIcon, const QString& /*epsIcon*/) {
    const QString icons = userIconsFolder();
    if (icons.isEmpty())
        return false;
    const QStringList themeNames = themes();
    // Only the images of the file nearest the sizes written are decoded.
    QList<int> sides;
    for (const QString& theme : themeNames) {
        for (const Folder& folder : folders(theme))
            sides.append(folder.size);
    }
    const QIcon icon = IconReader::read(illustratorIcon, sides);
    const QString name = illustratorIconName();
    QHash<int, QImage> drawn;
    QStringList written;
    for (const QString& theme : themeNames) {
        for (const Folder& folder : folders(theme)) {
            if (!drawn.contains(folder.size))
                drawn.insert(folder.size, drawnAt(icon, folder.size));
            const QImage& image = drawn[folder.size];
            if (image.isNull())
                continue;
            const QString path = icons + QLatin1Char('/') + folder.path + QLatin1Char('/') + name +
                                 QStringLiteral(".png");
            if (write(image, path) && !written.contains(theme))
                written.append(theme);
        }
    }
    for (const QString& theme : written)
        touch(icons + QLatin1Char('/') + theme);
    if (!written.isEmpty())
        touch(icons);
    return !written.isEmpty();
}
