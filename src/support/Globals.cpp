#include "support/Globals.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <unistd.h>

#include "outside/OutsideFile.h"

#include "platform/Alerts.h"
#include "platform/AppHost.h"

namespace Globals {

namespace {

// The caution alert with its one button, the shape of every alert that
// only informs before the program goes on or quits.
MessageDialogSpec cautionAlert(const QString& message, const QString& explanation,
                               const QString& caption, QObject* parent) {
    MessageDialogSpec spec;
    spec.icon = MessageDialogSpec::Caution;
    spec.actionCaption = caption;
    spec.actionVisible = true;
    spec.cancelVisible = false;
    spec.alternateVisible = false;
    spec.message = message;
    spec.explanation = explanation;
    spec.parent = parent;
    return spec;
}

} // namespace

void ShowAlertModalOK(const QString& message, const QString& explanation, QObject* parent,
                      const QString& details) {
    MessageDialogSpec spec = cautionAlert(message, explanation, QStringLiteral("OK"), parent);
    spec.details = details;
    AppHost::instance().setFrontmost();
    Alerts::instance().showDialog(spec);
}

void ShowAlertQuit(const QString& message, const QString& explanation, const QString& quitCaption,
                   QObject* parent) {
    Alerts::instance().showDialog(cautionAlert(message, explanation, quitCaption, parent));
    AppQuit();
}

void AppQuit() {
    try {
        AppHost::instance().quit(0);
    } catch (...) {
        AppHost::instance().quit(0);
    }
}

namespace {

// The items of a folder in name order, hidden ones included. Symbolic links
// are not followed.
QFileInfoList itemsOf(const QString& folder) {
    return QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Copies the bytes of a regular file into a new file. The source is opened
// the way every outside file is: a pipe or a device in its place (which
// would stall or never end) is no file to copy.
bool copyRegularFile(const QString& from, const QString& to) {
    OutsideFile source(QFile::encodeName(from).toStdString());
    if (!source.isOpen())
        return false;
    QFile target(to);
    if (!target.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false; // like QFile::copy, an existing file is not replaced
    char buffer[64 * 1024];
    bool copied = true;
    for (;;) {
        const ssize_t got = ::read(source.descriptor(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            copied = got == 0;
            break;
        }
        if (target.write(buffer, got) != got) {
            copied = false;
            break;
        }
    }
    target.close();
    copied = copied && target.error() == QFileDevice::NoError;
    if (!copied) {
        target.remove();
        return false;
    }
    target.setPermissions(QFileInfo(from).permissions());
    return true;
}

bool copyFile(const QFileInfo& source, const QFileInfo& destination) {
    const QString target = destination.isDir()
                               ? QDir(destination.filePath()).filePath(source.fileName())
                               : destination.filePath();
    // A link is copied as a link: following it could copy a folder into
    // itself without end.
    if (source.isSymLink())
        return QFile::link(source.symLinkTarget(), target);
    return copyRegularFile(source.filePath(), target);
}

bool isInside(const QString& path, const QString& folder) {
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

} // namespace

bool CopyFileOrFolder(const QFileInfo& source, const QFileInfo& destination) {
    if (source.filePath().isEmpty() || destination.filePath().isEmpty())
        return false;
    if (!source.isDir() || source.isSymLink())
        return copyFile(source, destination);

    // Copying a folder into itself (or below itself) would never end.
    const QString destinationPath = destination.canonicalFilePath();
    if (!destinationPath.isEmpty() && isInside(destinationPath, source.canonicalFilePath()))
        return false;

    const QString target = QDir(destination.filePath()).filePath(source.fileName());
    QDir().mkdir(target);
    const QFileInfo made(target);
    if (!made.exists() || !made.isDir())
        return false;

    // The folder is counted again before each item, as items may come or go.
    for (qsizetype i = 0;; ++i) {
        const QFileInfoList items = itemsOf(source.filePath());
        if (i >= items.size())
            return true;
        if (!CopyFileOrFolder(items.at(i), made))
            return false;
    }
}

void SetFrontMyself() {
    AppHost::instance().setFrontmost();
}

} // namespace Globals
