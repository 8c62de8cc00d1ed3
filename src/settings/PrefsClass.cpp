#include "settings/PrefsClass.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QStandardPaths>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "outside/OutsideFile.h"
#include "platform/Alerts.h"

namespace Preferences {

namespace {

const QString kError1 =
    QString::fromUtf8("Error 1: \u201CApplication Support\u201D is not writeable.");
const QString kError2 = QString::fromUtf8(
    "Error 2: Could not create a folder in \u201CApplication Support\u201D to save settings.");
const QString kError3 = QStringLiteral("Error 3: Prefs folder is not writeable.");
const QString kError4 = QStringLiteral("Error 4: Prefs file is not writeable.");
const QString kError5 = QStringLiteral("Error 5: A IOException has occurred.");
const QString kError6 = QStringLiteral("Error 6: A JSONException has occurred.");
const QString kError7 = QStringLiteral("Error 7: A IOException has occurred.");

// The settings are a few hundred bytes of JSON; a file this large is none.
constexpr std::size_t kMaxFileSize = 16 * 1024 * 1024;

void report(const QString& message) {
    Alerts::instance().messageBox(message);
}

// The user's data folder ("Application Support"); created when missing, as
// a fresh account may not have it yet.
QString supportFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    return folder;
}

// Writeable for us, and not marked read-only: a file or folder that nobody
// may write counts as read-only also for the superuser, who could write it
// anyway.
bool isWriteable(const QFileInfo& item) {
    constexpr QFileDevice::Permissions anyWrite =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return item.exists() && item.isWritable() && (item.permissions() & anyWrite);
}

QString fileName(const QString& appName) {
    return appName + QStringLiteral(".pref");
}

// Whether a link at path may be read and written through: it and the file
// it leads to belong to the user the program runs as. Anyone else's link
// would lead the program to read or replace a file that is not the user's
// settings (run as root, a link to a system file).
bool isOwnLinkToOwnFile(const QByteArray& path) {
    struct stat link {};
    struct stat target {};
    return ::lstat(path.constData(), &link) == 0 && S_ISLNK(link.st_mode) &&
           link.st_uid == ::geteuid() && ::stat(path.constData(), &target) == 0 &&
           S_ISREG(target.st_mode) && target.st_uid == ::geteuid();
}

bool isLink(const QByteArray& path) {
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote =
            ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += wrote;
    }
    return true;
}

// Replaces the file at path by one holding bytes, or leaves it as it was:
// the text goes to a new file beside it, which takes its place only once
// it is completely on disk (written, flushed to the device, closed). A
// full disk, a failing device or a refused rename leave the previous file
// byte for byte. A link at path is replaced itself, not followed.
bool replaceFile(const QByteArray& path, const QByteArray& bytes) {
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash > 0 ? path.left(slash) : QByteArrayLiteral("/");
    QByteArray temporary = folder + "/." + path.mid(slash + 1) + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    // A file of the user's keeps its permissions; a new one is the user's alone.
    struct stat previous {};
    if (::lstat(path.constData(), &previous) == 0 && S_ISREG(previous.st_mode) &&
        previous.st_uid == ::geteuid())
        ::fchmod(fd, previous.st_mode & 07777);
    bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    if (!written || ::rename(temporary.constData(), path.constData()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    // The rename itself reaches the disk with its folder.
    const int folderFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
}

} // namespace

PreferenceNotFoundException::PreferenceNotFoundException(const QString& name)
    : std::runtime_error(
          (QStringLiteral("Preference value '") + name + QStringLiteral("' does not exist."))
              .toStdString()) {}

PrefsClass::PrefsClass(const QString& appName) : mAppName(appName) {}

QJsonValue PrefsClass::Get(const QString& name) const {
    const auto it = mPrefs.constFind(name);
    if (it == mPrefs.constEnd())
        throw PreferenceNotFoundException(name);
    return it.value();
}

void PrefsClass::Set(const QString& name, const QJsonValue& value) {
    mPrefs.insert(name, value);
}

bool PrefsClass::Has(const QString& name) const {
    return mPrefs.contains(name);
}

bool PrefsClass::Load() {
    const QString support = supportFolder();
    if (support.isEmpty() || !QFileInfo(support).isDir() || !isWriteable(QFileInfo(support))) {
        report(kError1);
        return false;
    }

    const QString folder = QDir(support).filePath(mAppName);
    if (!QFileInfo(folder).isDir())
        QDir().mkdir(folder);
    // Something else of that name (a file) leaves no room for the folder.
    if (!QFileInfo(folder).isDir()) {
        report(kError2);
        return false;
    }
    if (!isWriteable(QFileInfo(folder))) {
        report(kError3);
        return false;
    }

    mPrefsFile = QDir(folder).filePath(fileName(mAppName));
    mUnreadable = false;
    const QFileInfo file(mPrefsFile);
    if (!file.exists())
        return false;
    if (!isWriteable(file)) {
        report(kError4);
        return false;
    }

    // Read the way every outside file is read: a pipe, a device or a huge
    // file in its place is an input/output failure, never a wait. A link is
    // read through only when it and its file are the user's own.
    const QByteArray path = QFile::encodeName(mPrefsFile);
    std::string bytes;
    if ((isLink(path) && !isOwnLinkToOwnFile(path)) ||
        OutsideFile::read(path.toStdString(), kMaxFileSize, bytes) != OutsideFile::Status::Open) {
        mUnreadable = true;
        report(kError5);
        return false;
    }
    QByteArray text = QByteArray::fromStdString(bytes).trimmed();
    if (text.isEmpty())
        text = "{}";
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    // Valid JSON that is not an object (an array, a plain value) cannot hold
    // settings: it is treated as malformed.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        mUnreadable = true;
        report(kError6);
        return false;
    }
    mPrefs = document.object();
    return true;
}

bool PrefsClass::Save() {
    return write(true);
}

bool PrefsClass::SaveQuietly() {
    return write(false);
}

bool PrefsClass::write(bool reportFailure) {
    const auto fail = [reportFailure] {
        if (reportFailure)
            report(kError7);
        return false;
    };
    if (mPrefsFile.isEmpty())
        return false;
    // Printing a JSON object cannot fail here, so "Error 8" (a JSON failure
    // while printing) never arises.
    const QByteArray text = QJsonDocument(mPrefs).toJson(QJsonDocument::Indented);

    // A read-only settings file stays as it is, although replacing it through
    // a new file would be possible.
    const QFileInfo existing(mPrefsFile);
    if (existing.exists() && !isWriteable(existing))
        return fail();
    // The user's values in a file that could not be read are kept, not
    // replaced by this run's.
    if (mUnreadable) {
        if (!keepUnreadable())
            return fail();
        mUnreadable = false;
    }
    // A link of the user's to a file of the user's is written through;
    // any other link (someone else's, one to a device, a pipe, a file of
    // someone else's, or to nothing) gives way to the new file itself, so
    // that nothing is written where it points.
    const QByteArray path = QFile::encodeName(mPrefsFile);
    QByteArray target = path;
    if (isOwnLinkToOwnFile(path)) {
        char resolved[PATH_MAX];
        if (!::realpath(path.constData(), resolved))
            return fail();
        target = resolved;
    }
    // Settings already on disk as they are stay as they are: a run that
    // changed nothing costs no new file and no wait for the disk.
    std::string current;
    if (!isLink(target) &&
        OutsideFile::read(target.toStdString(), std::size_t(text.size()), current) ==
            OutsideFile::Status::Open &&
        std::string_view(current) == std::string_view(text.constData(), std::size_t(text.size())))
        return true;
    if (!replaceFile(target, text))
        return fail();
    return true;
}

QString PrefsClass::keptName(const QString& file, int attempt) {
    return file + QStringLiteral(".unreadable") +
           (attempt > 1 ? QLatin1Char('-') + QString::number(attempt) : QString());
}

namespace {

// Moves path to kept without ever replacing what is there: each kept file
// holds values of the user's. 0 when moved, else the errno.
int moveAside(const QByteArray& path, const QByteArray& kept) {
    if (::renameat2(AT_FDCWD, path.constData(), AT_FDCWD, kept.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno == EINVAL || errno == ENOSYS) {
        // A file system without the no-replace rename: a second name,
        // which never replaces either, then the first one goes.
        if (::linkat(AT_FDCWD, path.constData(), AT_FDCWD, kept.constData(), 0) == 0)
            return ::unlink(path.constData()) == 0 ? 0 : errno;
    }
    return errno;
}

} // namespace

bool PrefsClass::keepUnreadable() const {
    const QByteArray path = QFile::encodeName(mPrefsFile);
    // A folder in the file's place is no settings file: it stays, and the
    // write that cannot replace it fails.
    struct stat info {};
    if (::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode))
        return true;
    // The first free name; once every name is taken, the oldest kept file
    // (by its last change, the lowest name among equals) gives way, so that
    // keeping never stops the settings from being saved.
    int oldest = 0;
    struct timespec oldestTime {};
    for (int attempt = 1; attempt <= kKeptFiles; ++attempt) {
        const QByteArray kept = QFile::encodeName(keptName(mPrefsFile, attempt));
        const int error = moveAside(path, kept);
        if (error == 0 || error == ENOENT)
            return true; // kept, or gone since it was read: nothing left to keep
        if (error != EEXIST)
            return false;
        struct stat taken {};
        if (::lstat(kept.constData(), &taken) != 0 || S_ISDIR(taken.st_mode))
            continue;
        const struct timespec& changed = taken.st_mtim;
        if (oldest == 0 || changed.tv_sec < oldestTime.tv_sec ||
            (changed.tv_sec == oldestTime.tv_sec && changed.tv_nsec < oldestTime.tv_nsec)) {
            oldest = attempt;
            oldestTime = changed;
        }
    }
    if (oldest == 0)
        return false;
    const QByteArray kept = QFile::encodeName(keptName(mPrefsFile, oldest));
    if (::unlink(kept.constData()) != 0 && errno != ENOENT)
        return false;
    const int error = moveAside(path, kept);
    return error == 0 || error == ENOENT;
}

void PrefsClass::Remove() {
    const QString folder = QDir(supportFolder()).filePath(mAppName);
    if (!QFileInfo::exists(folder))
        return;
    mPrefsFile = QDir(folder).filePath(fileName(mAppName));
    QFile file(mPrefsFile);
    if ((file.exists() || QFileInfo(mPrefsFile).isSymLink()) && !file.remove())
        report(kError5);
}

} // namespace Preferences
