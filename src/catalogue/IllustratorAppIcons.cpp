// Import of the document icons from the newest installed release version.
#include "catalogue/IllustratorApp.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "catalogue/ShellPath.h"
#include "outside/IconFile.h"
#include "outside/OutsideFile.h"
#include "platform/Alerts.h"
#include "platform/AppHost.h"
#include "platform/DocumentIcons.h"
#include "platform/Scripts.h"
#include "settings/Preferences.h"
#include "support/ByteNames.h"
#include "support/Globals.h"
#include "texts/Localized.h"

namespace IllustratorApp {

namespace {

// The file to copy for one of a source's names: a regular file of the
// bundle, reached through links only where they lead to one inside the
// bundle, and of an icon's size (IconFile). Anything else under that name
// (nothing, a folder, a named pipe or a device, a link leading out of the
// bundle, a file of gigabytes) is no icon: the caller then tries the next
// name. Empty when there is none.
QString usableSource(const QString& bundle, const QString& folder, const QString& name) {
    const std::string resolved = OutsideFile::resolvedInside(
        QFile::encodeName(folder + QLatin1Char('/') + name).toStdString(),
        QFile::encodeName(bundle).toStdString());
    if (resolved.empty())
        return {};
    const OutsideFile file(resolved);
    if (!file.isOpen() || file.size() > IconFile::kMaxFileSize)
        return {};
    // The file found is copied, unless its path has no text (a folder on
    // the way is named by bytes that are not UTF-8): then the same file
    // through the name it was found under.
    const QByteArray bytes = QByteArray::fromStdString(resolved);
    return ByteNames::isText(bytes) ? QFile::decodeName(bytes) : folder + QLatin1Char('/') + name;
}

// The first usable source under the two names; empty when neither is.
QString findSource(const QString& bundle, const QString& folder, const QString& name,
                   const QString& fallbackName) {
    const QString first = usableSource(bundle, folder, name);
    return first.isEmpty() ? usableSource(bundle, folder, fallbackName) : first;
}

// The icons copied into one folder, the old ones deleted first. The first
// copy may fail without harm (its icon then stays the program's own); the
// second one decides whether the icons were imported.
bool copyInto(const QString& folder, const QString& source1, const QString& source2) {
    const QString destination1 = folder + QStringLiteral("/ai_ai_primary.icns");
    const QString destination2 = folder + QStringLiteral("/ai_eps.icns");
    for (const QString& old : {destination1, destination2}) {
        if (QFileInfo(old).exists() || QFileInfo(old).isSymLink())
            QFile::remove(old);
    }
    Globals::CopyFileOrFolder(QFileInfo(source1), QFileInfo(destination1)); // not decisive
    return Globals::CopyFileOrFolder(QFileInfo(source2), QFileInfo(destination2));
}

} // namespace

QString iconFolderForUser() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        return {};
    return data + QLatin1Char('/') + AppHost::instance().executableName() +
           QStringLiteral("/Resources");
}

void getIconFile() {
    if (AppClassALL.isEmpty())
        return;
    const AppClassPtr newest = getMaximumVerAppClass();
    if (!newest)
        return;
    const QString bundle = newest->appPackege.absoluteFilePath();
    const QString sourceFolder =
        newest->appPackege.absoluteFilePath() + QStringLiteral("/Contents/Resources");
    const QString source1 = findSource(bundle, sourceFolder, QStringLiteral("ai_ai_primary.icns"),
                                       QStringLiteral("AI_File_Icon.icns"));
    if (source1.isEmpty())
        return;
    const QString source2 = findSource(bundle, sourceFolder, QStringLiteral("ai_eps.icns"),
                                       QStringLiteral("AI_EPSFile_Icon.icns"));
    if (source2.isEmpty())
        return;

    ShowAlertWillIconCopy();

    // Into the user's own folder, never into the program's bundle: an
    // installed bundle belongs to every user of the machine (and to the
    // installation, which removes what it put there), whoever runs the
    // program, the superuser too; and the desktop shows the icons per user.
    // The copy script is the second try, as on a Mac.
    const QString folder = iconFolderForUser();
    bool imported = false;
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        imported = copyInto(folder, source1, source2);
        if (!imported) {
            imported =
                copyFile({ShellPath(QFileInfo(source1)),
                          ShellPath(QFileInfo(folder + QStringLiteral("/ai_ai_primary.icns"))),
                          ShellPath(QFileInfo(source2)),
                          ShellPath(QFileInfo(folder + QStringLiteral("/ai_eps.icns")))})
                    .isEmpty();
        }
    }
    if (imported) {
        // Recorded, and written, before the icons are decoded: should the
        // decoding end the run, the next start does not import them again.
        Preferences::pAppIconVersion = newest->version;
        Preferences::Record();
        DocumentIcons::instance().show(folder + QStringLiteral("/ai_ai_primary.icns"),
                                       folder + QStringLiteral("/ai_eps.icns"));
    } else {
        Globals::ShowAlertModalOK(Localized::kMassage_Unable_to_import_ai_icon(),
                                  Localized::kMassage_put_TaviAi());
    }
}

void ShowAlertWillIconCopy() {
    MessageDialogSpec spec;
    spec.icon = MessageDialogSpec::Note;
    spec.actionCaption = QStringLiteral("OK");
    spec.cancelVisible = false;
    spec.alternateVisible = false;
    spec.message = Localized::kAlert_WillIconCopy();
    spec.explanation = Localized::kAlert_WillIconCopyExplanation();
    Globals::SetFrontMyself();
    Alerts::instance().showDialog(spec);
}

QString copyFile(const QStringList& parameters) {
    const QString contents =
        QFileInfo(AppHost::instance().executablePath()).absolutePath() + QStringLiteral("/..");
    const QString script = QDir::cleanPath(contents + QStringLiteral("/Resources/copyFile.scpt"));
    const Scripts::Result result = Scripts::instance().runCompiled(script, parameters);
    if (!result.ok && result.text.isEmpty())
        return QStringLiteral("copyFile.scpt failed");
    return result.text;
}

} // namespace IllustratorApp
