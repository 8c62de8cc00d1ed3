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

#include <cerrno>
#include <sys/stat.h>
#include <sys/time.h>

#include "outside/OutsideFile.h"
#include "platform/AppHost.h"
#include "platform/qt/IconReader.h"

namespace {

const QString kHicolor = QStringLiteral("hicolor");

// The user's data folder, under which the user's own theme entries go
// (icons/) and the program keeps its own files.
QString userDataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

// The folders the toolkits look for icon themes in, in their order: the
// user's ~/.icons, then icons in each data folder (the user's first).
QStringList iconFolders() {
    QStringList folders{QDir::homePath() + QStringLiteral("/.icons")};
    for (const QString& data :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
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

// The list of the theme entries written and of the folders made for them,
// in the program's own data folder, paths relative to the user's data
// folder (a folder's with a closing slash): the uninstall removes them for
// the user who runs it, the list too. Each import adds to it, and one that
// draws nothing leaves it there, empty if need be: that it exists says an
// import ran for this user since the last uninstall.
constexpr std::size_t kMaxListSize = 1024 * 1024;

QString listFile(const QString& data) {
    return data + QLatin1Char('/') + AppHost::instance().executableName() +
           QStringLiteral("/desktop-icons.txt");
}

// A path the list can hold: a line of its own, and an item of the CMake
// list the uninstall reads it as, which a semicolon, a bracket or a
// backslash would split or join with the next.
bool listable(const QString& path) {
    for (const QChar c : path) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QLatin1Char(';') ||
            c == QLatin1Char('[') || c == QLatin1Char(']') || c == QLatin1Char('\\'))
            return false;
    }
    return true;
}

// The folders of path (relative to data) that do not exist yet, the
// outermost first, each with its closing slash.
QStringList missingFolders(const QString& data, const QString& path) {
    QStringList missing;
    QString folder = QFileInfo(path).path();
    while (!folder.isEmpty() && folder != QLatin1String(".") &&
           !QFileInfo(data + QLatin1Char('/') + folder).exists()) {
        missing.prepend(folder + QLatin1Char('/'));
        folder = QFileInfo(folder).path();
    }
    return missing;
}

// Added to the list before anything is written, so that nothing written is
// missing from it should the run end half way.
bool record(const QString& data, const QStringList& entries) {
    const QString list = listFile(data);
    QStringList lines;
    std::string old;
    const bool found = OutsideFile::read(QFile::encodeName(list).toStdString(), kMaxListSize,
                                         old) == OutsideFile::Status::Open;
    if (found)
        lines = QString::fromUtf8(old).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    bool added = false;
    for (const QString& entry : entries) {
        if (!lines.contains(entry)) {
            lines.append(entry);
            added = true;
        }
    }
    if (found && !added)
        return true;
    if (!QDir().mkpath(QFileInfo(list).absolutePath()))
        return false;
    QSaveFile file(list);
    const QByteArray text =
        lines.isEmpty() ? QByteArray() : lines.join(QLatin1Char('\n')).toUtf8() + '\n';
    return file.open(QIODevice::WriteOnly) && file.write(text) >= 0 && file.commit();
}

// Nothing at path, not even a link.
bool absent(const QString& path) {
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) != 0 &&
           (errno == ENOENT || errno == ENOTDIR);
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
    const QMimeType type =
        QMimeDatabase().mimeTypeForName(QStringLiteral("application/illustrator"));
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
    const QString data = userDataFolder();
    if (data.isEmpty())
        return false;
    // The list is there before the icon is decoded: should the decoding
    // end the run, or draw nothing, the next start finds the import done
    // for this user, as the settings say.
    if (!record(data, {}))
        return false;
    const QString icons = data + QStringLiteral("/icons");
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
    struct Entry {
        QString theme;
        QString path; // relative to the data folder
        int size = 0;
    };
    QList<Entry> entries;
    QStringList listed;
    for (const QString& theme : themeNames) {
        for (const Folder& folder : folders(theme)) {
            if (!drawn.contains(folder.size))
                drawn.insert(folder.size, drawnAt(icon, folder.size));
            const QString path = QStringLiteral("icons/") + folder.path + QLatin1Char('/') + name +
                                 QStringLiteral(".png");
            if (drawn[folder.size].isNull() || !listable(path))
                continue;
            entries.append({theme, path, folder.size});
            for (const QString& made : missingFolders(data, path)) {
                if (!listed.contains(made))
                    listed.append(made);
            }
            listed.append(path);
        }
    }
    if (entries.isEmpty() || !record(data, listed))
        return false;
    QStringList written;
    for (const Entry& entry : entries) {
        if (write(drawn[entry.size], data + QLatin1Char('/') + entry.path) &&
            !written.contains(entry.theme))
            written.append(entry.theme);
    }
    for (const QString& theme : written)
        touch(icons + QLatin1Char('/') + theme);
    if (!written.isEmpty())
        touch(icons);
    return !written.isEmpty();
}

bool QtDocumentIcons::shownIconsGone() {
    const QString data = userDataFolder();
    if (data.isEmpty())
        return false;
    std::string text;
    switch (
        OutsideFile::read(QFile::encodeName(listFile(data)).toStdString(), kMaxListSize, text)) {
    case OutsideFile::Status::Missing:
        // Never imported for this user, or the uninstall took the icons.
        return true;
    case OutsideFile::Status::Open:
        break;
    default:
        // A list that cannot be read cannot be written either: an import
        // would leave it as it is, and run again at every start.
        return false;
    }
    // Gone when none of the pictures listed is there, so that one an import
    // could not write (into a folder of the user's that is not writable)
    // does not make every start import again. Where the icons are there,
    // the first picture ends the look.
    bool pictures = false;
    for (const QString& entry :
         QString::fromUtf8(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (entry.endsWith(QLatin1Char('/')))
            continue;
        if (!absent(data + QLatin1Char('/') + entry))
            return false;
        pictures = true;
    }
    return pictures;
}
