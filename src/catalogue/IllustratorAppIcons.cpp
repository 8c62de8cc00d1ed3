// Import of the document icons from the newest installed release version.
#include "catalogue/IllustratorApp.h"

#include <QDir>
#include <QFile>

#include "catalogue/ShellPath.h"
#include "platform/Alerts.h"
#include "platform/AppHost.h"
#include "platform/Scripts.h"
#include "settings/Preferences.h"
#include "support/Globals.h"
#include "texts/Localized.h"

namespace IllustratorApp {

namespace {

// The first of the names that exists in the folder; empty when none does.
QFileInfo findSource(const QString& folder, const QString& name, const QString& fallbackName) {
    const QFileInfo first(folder + QLatin1Char('/') + name);
    if (first.exists())
        return first;
    const QFileInfo second(folder + QLatin1Char('/') + fallbackName);
    if (second.exists())
        return second;
    return {};
}

} // namespace

void getIconFile() {
    if (AppClassALL.isEmpty())
        return;
    const AppClassPtr newest = getMaximumVerAppClass();
    if (!newest)
        return;
    const QString sourceFolder =
        newest->appPackege.absoluteFilePath() + QStringLiteral("/Contents/Resources");
    const QFileInfo source1 = findSource(sourceFolder, QStringLiteral("ai_ai_primary.icns"),
                                         QStringLiteral("AI_File_Icon.icns"));
    if (source1.filePath().isEmpty())
        return;
    const QFileInfo source2 = findSource(sourceFolder, QStringLiteral("ai_eps.icns"),
                                         QStringLiteral("AI_EPSFile_Icon.icns"));
    if (source2.filePath().isEmpty())
        return;

    ShowAlertWillIconCopy();

    const QString destinationFolder = AppHost::instance().resourcesFolder();
    const QFileInfo destination1(destinationFolder + QStringLiteral("/ai_ai_primary.icns"));
    const QFileInfo destination2(destinationFolder + QStringLiteral("/ai_eps.icns"));
    if (destination1.exists())
        QFile::remove(destination1.absoluteFilePath());
    if (destination2.exists())
        QFile::remove(destination2.absoluteFilePath());

    // Fresh file items: the ones above may still describe the deleted files.
    Globals::CopyFileOrFolder(source1, QFileInfo(destination1.absoluteFilePath())); // not decisive
    bool imported = Globals::CopyFileOrFolder(source2, QFileInfo(destination2.absoluteFilePath()));
    if (!imported) {
        imported = copyFile({ShellPath(source1), ShellPath(destination1), ShellPath(source2),
                             ShellPath(destination2)})
                       .isEmpty();
    }
    if (imported)
        Preferences::pAppIconVersion = newest->version;
    else
        Globals::ShowAlertModalOK(Localized::kMassage_Unable_to_import_ai_icon(),
                                  Localized::kMassage_put_TaviAi());
}

void ShowAlertWillIconCopy() {
    MessageDialogSpec spec;
    spec.icon = MessageDialogSpec::Note;
    spec.actionCaption = QStringLiteral("OK");
    spec.cancelVisible = false;
    spec.alternateVisible = false;
    if (Localized::isJapanese()) {
        spec.message = QStringLiteral("インストールされている Illustrator.app から") + QChar(13) +
                       QStringLiteral("ファイルアイコンを取り込みます。");
        spec.explanation = QStringLiteral("この処理は必要に応じて実行されます。");
    } else {
        spec.message = QStringLiteral("Import file icons from Illustrator.app installed.");
        spec.explanation = QStringLiteral("This process is executed as necessary.");
    }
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
