#include "catalogue/FolderListing.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "outside/PrivateFolder.h"
#include "outside/RuntimeFolder.h"
#include "support/ByteNames.h"

namespace FolderListing {

namespace {

struct LinkFolder {
    int fd = -1;  // this run's folder, open for the whole run
    QString path; // its path, or the folders tried when there is none
};

// The folder "names" of the program's private folder, where the links
// live: in the user's runtime folder, or else in a folder of the user's
// own in the temporary folder. tried collects the folders that could not
// be had.
std::string namesFolder(int& fd, QStringList& tried) {
    const std::string runtime = RuntimeFolder::forThisUser();
    const std::string candidates[] = {
        runtime.empty() ? std::string() : runtime + "/tavi-ai",
        RuntimeFolder::temporaryFolder() + "/tavi-ai-" + std::to_string(::getuid()),
    };
    for (const std::string& candidate : candidates) {
        if (candidate.empty())
            continue;
        const int base = PrivateFolder::open(candidate);
        fd = base < 0 ? -1 : PrivateFolder::openIn(base, "names");
        if (base >= 0)
            ::close(base);
        if (fd >= 0)
            return candidate + "/names";
        tried.append(QFile::decodeName(QByteArray::fromStdString(candidate)));
    }
    return {};
}

// The links of this run: a folder "names/<pid>" of the private folder,
// named by this process. A run may end without a word, so the folders of
// runs that have ended go when a run makes its own; only what the program
// makes there (folders and links) is removed, and no link is followed.
const LinkFolder& linkFolder() {
    static const LinkFolder folder = [] {
        LinkFolder made;
        QStringList tried;
        int names = -1;
        const std::string namesPath = namesFolder(names, tried);
        if (names < 0) {
            made.path = tried.join(QStringLiteral(", "));
            return made;
        }
        for (const std::string& run : PrivateFolder::entries(names)) {
            bool number = false;
            const qint64 pid = QByteArray::fromStdString(run).toLongLong(&number);
            if (number && pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
                PrivateFolder::removeMade(names, run);
        }
        const std::string mine = std::to_string(::getpid());
        PrivateFolder::removeMade(names, mine);
        made.fd = PrivateFolder::openIn(names, mine);
        ::close(names);
        made.path = QFile::decodeName(QByteArray::fromStdString(namesPath + "/" + mine));
        return made;
    }();
    return folder;
}

// A link to folder/name (name in bytes), under the name shown for it; an
// empty entry when none can be made.
QFileInfo linkTo(const QString& folder, const QByteArray& name) {
    const LinkFolder& links = linkFolder();
    if (links.fd < 0)
        return {};
    // One folder per listed folder keeps the shown names apart from those
    // of other folders.
    const QString place =
        QString::number(qHash(QFile::encodeName(QDir(folder).absolutePath())), 16);
    const int placeFd = PrivateFolder::openIn(links.fd, place.toStdString());
    if (placeFd < 0)
        return {};
    const QString shown = ByteNames::shown(name);
    const QByteArray linkName = QFile::encodeName(shown);
    const QByteArray target = QFile::encodeName(QDir(folder).absolutePath()) + '/' + name;
    // A link of an earlier listing in this run gives way; nothing else here
    // is the program's to replace.
    struct stat info {};
    bool made = false;
    if (::fstatat(placeFd, linkName.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        (S_ISLNK(info.st_mode) && ::unlinkat(placeFd, linkName.constData(), 0) == 0))
        made = ::symlinkat(target.constData(), placeFd, linkName.constData()) == 0;
    ::close(placeFd);
    if (!made)
        return {};
    return QFileInfo(links.path + QLatin1Char('/') + place + QLatin1Char('/') + shown);
}

} // namespace

QFileInfoList entries(const QString& folder, QStringList* leftOut) {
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
            else if (leftOut)
                leftOut->append(ByteNames::shown(name));
        }
    }
    ::closedir(listing);
    std::sort(found.begin(), found.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return a.fileName().compare(b.fileName()) < 0;
    });
    return found;
}

QString linkPlace() {
    return linkFolder().path;
}

} // namespace FolderListing
