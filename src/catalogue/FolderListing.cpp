#include "catalogue/FolderListing.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/ByteNames.h"

namespace FolderListing {

namespace {

// The links of this run: a folder of the user's runtime folder named by
// this process. A run may end without a word, so the folders of runs that
// have ended go when a run makes its own.
QString linkFolder() {
    static const QString folder = [] {
        QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (base.isEmpty())
            base = QDir::tempPath();
        base += QStringLiteral("/tavi-ai-names");
        if (!QDir().mkpath(base) || ::chmod(QFile::encodeName(base).constData(), 0700) != 0)
            return QString();
        const QStringList runs = QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& run : runs) {
            bool number = false;
            const qint64 pid = run.toLongLong(&number);
            if (number && pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
                QDir(base + QLatin1Char('/') + run).removeRecursively(); // links, not followed
        }
        const QString mine = base + QLatin1Char('/') + QString::number(::getpid());
        QDir(mine).removeRecursively();
        return QDir().mkpath(mine) ? mine : QString();
    }();
    return folder;
}

// A link to folder/name (name in bytes), under the name shown for it; an
// empty entry when none can be made.
QFileInfo linkTo(const QString& folder, const QByteArray& name) {
    const QString links = linkFolder();
    if (links.isEmpty())
        return {};
    // One folder per listed folder keeps the shown names apart from those
    // of other folders.
    const QString place =
        links + QLatin1Char('/') +
        QString::number(qHash(QFile::encodeName(QDir(folder).absolutePath())), 16);
    if (!QDir().mkpath(place))
        return {};
    const QString link = place + QLatin1Char('/') + ByteNames::shown(name);
    const QByteArray target = QFile::encodeName(QDir(folder).absolutePath()) + '/' + name;
    const QByteArray linkBytes = QFile::encodeName(link);
    ::unlink(linkBytes.constData());
    if (::symlink(target.constData(), linkBytes.constData()) != 0)
        return {};
    return QFileInfo(link);
}

} // namespace

QFileInfoList entries(const QString& folder) {
    QFileInfoList found;
    DIR* listing = ::opendir(QFile::encodeName(folder).constData());
    if (!listing)
        return found;
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        if (ByteNames::isText(name)) {
            found.append(QFileInfo(QDir(folder).filePath(QFile::decodeName(name))));
        } else {
            const QFileInfo link = linkTo(folder, name);
            if (!link.filePath().isEmpty())
                found.append(link);
        }
    }
    ::closedir(listing);
    std::sort(found.begin(), found.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return a.fileName().compare(b.fileName()) < 0;
    });
    return found;
}

} // namespace FolderListing
