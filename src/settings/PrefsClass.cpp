#include "settings/PrefsClass.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSaveFile>
#include <QStandardPaths>

#include <string>
#include <string_view>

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
    const QFileInfo file(mPrefsFile);
    if (!file.exists())
        return false;
    if (!isWriteable(file)) {
        report(kError4);
        return false;
    }

    // Read the way every outside file is read: a pipe, a device or a huge
    // file in its place is an input/output failure, never a wait.
    std::string bytes;
    if (OutsideFile::read(QFile::encodeName(mPrefsFile).toStdString(), kMaxFileSize, bytes) !=
        OutsideFile::Status::Open) {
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
    // A link to something that is no regular file (a device, a pipe), or to
    // nothing at all, gives way to the new file instead of being written
    // through: the new file would otherwise replace the device or pipe
    // itself, wherever it lies, or be created wherever the link points.
    if (existing.isSymLink() && !existing.isFile() && !existing.isDir() &&
        !QFile::remove(mPrefsFile))
        return fail();
    // Settings already on disk as they are stay as they are: a run that
    // changed nothing costs no new file and no wait for the disk.
    std::string current;
    if (existing.isFile() &&
        OutsideFile::read(QFile::encodeName(mPrefsFile).toStdString(), std::size_t(text.size()),
                          current) == OutsideFile::Status::Open &&
        std::string_view(current) == std::string_view(text.constData(), std::size_t(text.size())))
        return true;
    // The new text goes to a temporary file next to the old one, which is
    // replaced only once that is complete: a crash or a full disk leaves the
    // previous settings intact.
    QSaveFile out(mPrefsFile);
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit()) {
        out.cancelWriting();
        return fail();
    }
    return true;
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
