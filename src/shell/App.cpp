#include "shell/App.h"

#include <QApplication>
#include <QFile>

#include <cerrno>
#include <exception>
#include <sys/stat.h>

#include "catalogue/IllustratorApp.h"
#include "catalogue/PhotoshopApp.h"
#include "catalogue/RunningBundles.h"
#include "inspection/FileInfo.h"
#include "inspection/ProblemVersions.h"
#include "platform/AppHost.h"
#include "platform/DocumentIcons.h"
#include "platform/Shell.h"
#include "settings/Preferences.h"
#include "shell/AboutPanel.h"
#include "shell/DocumentFailure.h"
#include "shell/MainMenuBar.h"
#include "shell/MyApplicationDelegate.h"
#include "shell/TerminationSignals.h"
#include "shell/instance/OpenRequestIntake.h"
#include "support/Globals.h"
#include "support/TextNumbers.h"
#include "support/widgets/WindowEx.h"
#include "texts/Localized.h"
#include "texts/LocalizedMenu.h"
#include "windows/changelog/ChangeLogWindow.h"
#include "windows/chooser/InfoWindow.h"
#include "windows/preferences/PreferencesWindow.h"

namespace {

class App* g_app = nullptr;

bool equalsIgnoringCase(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

App::App() = default;

App::~App() {
    if (iw)
        delete iw.data();
    if (g_app == this)
        g_app = nullptr;
}

class App& App() {
    return *g_app;
}

void RegisterApp(class App* app) {
    g_app = app;
}

QFileInfo App::ExecutableFile() {
    return QFileInfo(AppHost::instance().executablePath());
}

void App::setFrontmost() {
    AppHost::instance().setFrontmost();
}

void App::OpenDocument(const QList<QFileInfo>& items) {
    Event_OpenDocument(items);
}

// ---------------------------------------------------------------------------
// Document intake and the batch run

namespace {

QString nameOf(const QFileInfo& item) {
    return item.fileName().isEmpty() ? item.filePath() : item.fileName();
}

// A folder on the way to the item does not let this user in: the item is
// there as far as anyone can tell, but cannot be read.
bool isOutOfReach(const QString& path) {
    struct stat info {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &info) != 0 &&
           errno == EACCES;
}

} // namespace

void App::Event_OpenDocument(const QList<QFileInfo>& items) {
    ++countDrop;
    {
        // Nothing else is picked up while an alert below waits: a request
        // taken then would count as the next open event before this one has
        // started the run, and no run would start at all.
        const OpenRequestIntake::Hold holdRequests(m_intake);
        for (QFileInfo item : items) {
            const QString given = item.filePath();
            // A link (the desktop's alias) stands for its target; a link whose
            // target is gone resolves to nothing and is rejected below.
            if (item.isSymLink())
                item = QFileInfo(item.canonicalFilePath());
            // Folders (packages included) are rejected by the folder test.
            const bool accepted =
                !item.filePath().isEmpty() && item.exists() && !item.isDir() && !item.isSymLink();
            if (accepted)
                DropItems.append(item);
            else if (isOutOfReach(given))
                reportDocumentFailure(nameOf(QFileInfo(given)), true,
                                      Localized::kAlert_FolderClosed());
        }
    }
    // Requests still waiting in the inbox, and starts still on their way to
    // it, are documents to come (the run waits for them). The test closes
    // the inbox in the same step, so none can slip in after it.
    if (DropItems.isEmpty() && (!m_intake || m_intake->closeIfNoneToCome()))
        Globals::AppQuit();
    if (countDrop == 1)
        RunStart();
}

void App::RunStart() {
    const RunningBundles::Pass pass; // running tests share snapshots
    qsizetype index = 0;
    for (;;) {
        // Between two documents: a termination signal ends the program
        // here, and the documents of later starts join the batch.
        TerminationSignals::honour();
        if (m_intake)
            m_intake->pickUp();
        if (index >= DropItems.size()) {
            // Documents still to come (starts on their way) join this batch
            // rather than launching apart.
            if (!m_intake || m_intake->closeOrWait())
                break;
            continue;
        }
        const QFileInfo item = DropItems.at(index);
        ++index;
        FileClassPtr fc;
        try {
            fc = FileInfo::GetInfoMinimum(item, Preferences::pUseTimeLimit);
        } catch (const std::exception& error) {
            reportDocumentFailure(nameOf(item), true, QString::fromUtf8(error.what()));
            continue;
        }
        // A termination signal cuts the reading short; the program ends
        // before anything is done with what it read.
        TerminationSignals::honour();
        if (!fc)
            continue;
        try {
            handleDocument(fc);
        } catch (const std::exception& error) {
            reportDocumentFailure(nameOf(item), false, QString::fromUtf8(error.what()));
        }
    }

    if (IllustratorApp::AppClassALLIncludeBeta.isEmpty()) {
        Globals::AppQuit();
        return;
    }
    const qsizetype count = IllustratorApp::AppClassALLIncludeBeta.size();
    for (qsizetype i = 0; i < count; ++i) {
        const IllustratorApp::AppClassPtr& entry = IllustratorApp::AppClassALLIncludeBeta.at(i);
        if (entry->OpenFilePaths.isEmpty())
            continue;
        Shell::Result result;
        if (!IllustratorApp::OpenWith(
                entry->appPackege, entry->OpenFilePaths.join(QLatin1Char(' ')).trimmed(), &result))
            IllustratorApp::ReportLaunchFailure(IllustratorApp::VersionLabel(entry->version),
                                                entry->appPackege, entry->OpenFilePaths.size(),
                                                result);
    }
    Globals::AppQuit();
}

void App::handleDocument(const FileClassPtr& fc) {
    if (fc->IsTimeOut) {
        fc->InfoWindowMode = kModeTimeLimitReached;
        showInfoWindow(fc, false);
        return;
    }
    if (fc->File.fileName().right(4).compare(QLatin1String(".pdf"), Qt::CaseInsensitive) == 0 &&
        fc->IsIllustratorFile) {
        fc->InfoWindowMode = kModePdfWithEditingCapabilities;
        showInfoWindow(fc, false);
        return;
    }
    if (fc->IsIllustratorFile && !fc->Determine_Created.isEmpty()) {
        // A known-bad release always goes to the chooser; the decision is
        // not asked.
        if (kProblemVersions.contains(fc->Determine_Created, Qt::CaseInsensitive))
            showInfoWindow(fc, true);
        else if (!IllustratorApp::openWithSameApp(fc, false))
            showInfoWindow(fc, true);
        return;
    }
    fc->InfoWindowMode = fc->IsIllustratorFile ? kModeVersionNotDetected : kModeNotIllustratorFile;
    showInfoWindow(fc, true);
}

void App::showInfoWindow(const FileClassPtr& fc, bool showAlertIcon) {
    auto* window = new InfoWindow;
    // The previous chooser window has closed; this one takes its place.
    if (iw)
        delete iw.data();
    iw = window;
    // About and Preferences (and their shortcuts) are off from now on.
    Event_MenuBarSelected();
    window->theFileClass = fc;
    window->showAlertIcon = showAlertIcon;
    window->SetView(false);
    WindowEx::AdjustWindow(window);
    window->ShowModal();
}

// ---------------------------------------------------------------------------
// Menu commands

void App::_ApplicationAddMenuHandlers() {
    MainMenuBar& bar = TheMainMenuBar();
    connect(bar.item(QStringLiteral("AppAbout")), &QAction::triggered, this,
            [this] { _AppAbout_Action(); });
    connect(bar.item(QStringLiteral("AppPreferences")), &QAction::triggered, this,
            [this] { _AppPreferences_Action(); });
    connect(bar.item(QStringLiteral("HelpChangeLog")), &QAction::triggered, this,
            [this] { _HelpChangeLog_Action(); });
    connect(&bar, &MainMenuBar::selected, this, [this] { Event_MenuBarSelected(); });
}

void App::Event_MenuBarSelected() {
    AppAbout()->setEnabled(iw.isNull());
    AppPreferences()->setEnabled(iw.isNull());
}

bool App::_AppAbout_Action() {
    // The standard About panel: icon, name and version; one at a time.
    ShowAboutPanel();
    return true;
}

bool App::_AppPreferences_Action() {
    ThePreferencesWindow()->Show();
    return true;
}

bool App::_HelpChangeLog_Action() {
    TheChangeLogWindow()->Show();
    return true;
}

// ---------------------------------------------------------------------------
// Start-up checks and warnings

qint64 App::SystemVer() {
    // Only the tool's own answer counts: what the shell or the loader says
    // on the side (a library that cannot be preloaded, a working folder that
    // is gone) is no version, and a tool that failed gave none.
    const Shell::Result answer = Shell::instance().run(QStringLiteral("sw_vers -productVersion"));
    const QString output = answer.exitCode == 0 ? answer.output : QString();
    QStringList parts = output.trimmed().split(QLatin1Char('.'));
    if (parts.size() == 1)
        parts.append(QStringLiteral("0"));
    if (parts.size() == 2)
        parts.append(QStringLiteral("0"));
    parts.resize(3);
    QString joined;
    for (const QString& part : std::as_const(parts))
        joined +=
            QStringLiteral("%1").arg(TextNumbers::LeadingInteger(part), 2, 10, QLatin1Char('0'));
    return joined.toLongLong();
}

void App::ShowAlertQuit(const QString& message, const QString& explanation, QObject* parent) {
    Globals::ShowAlertQuit(message, explanation, LocalizedMenu::kQuit(), parent);
}

void App::ShowAlert2531() {
    Globals::ShowAlertModalOK(Localized::kAlert_Bug2531(), Localized::kAlert_Bug2531Explanation());
}

void App::ShowAlert2200() {
    Globals::ShowAlertModalOK(Localized::kAlert_Bug2200(), Localized::kAlert_Bug2200Explanation());
}

void App::ShowAlert2100(const QString& version) {
    Globals::ShowAlertModalOK(Localized::kAlert_Bug2100().arg(version),
                              Localized::kAlert_Bug2100Explanation().arg(version));
}

// ---------------------------------------------------------------------------
// Opening and closing

void App::Event_Opening() {
    // A version that cannot be learned (0) stops nothing: only a system
    // known to be too old ends the start, with every document handed over.
    const qint64 system = SystemVer();
    if (system != 0 && system < 101500)
        ShowAlertQuit(Localized::kMassage_SystemRequirementCatalina(), Localized::kMassage_Quit(),
                      nullptr);
    Preferences::Raed();
    if (!Preferences::Prefs)
        return;
    setMenuLocalText();
    m = std::make_unique<MyApplicationDelegate>();
    {
        // Both catalogues, and the batch that follows at once, answer from
        // one walk of the process list.
        const RunningBundles::Pass pass;
        IllustratorApp::getAppALL();
        PhotoshopApp::getAppALL();
    }
    const qsizetype last = IllustratorApp::AppClassALL.size() - 1;
    if (last == -1)
        return;
    if (NonReleaseVersion != Preferences::pNonReleaseVersion) {
        IllustratorApp::getIconFile();
    } else {
        const IllustratorApp::AppClassPtr newest = IllustratorApp::getMaximumVerAppClass();
        if (!newest)
            return;
        // The icons drawn for the desktop go with an uninstall, and the
        // settings that say they were imported stay: a reinstall draws them
        // again.
        if (!equalsIgnoringCase(newest->version, Preferences::pAppIconVersion) ||
            DocumentIcons::instance().shownIconsGone())
            IllustratorApp::getIconFile();
    }
    for (qsizetype i = 0; i <= last; ++i) {
        const QString v = IllustratorApp::AppClassALL.at(i)->version;
        if (equalsIgnoringCase(v, QStringLiteral("25.3.1")))
            ShowAlert2531();
        else if (equalsIgnoringCase(v, QStringLiteral("22.0.0")))
            ShowAlert2200();
        else if (equalsIgnoringCase(v, QStringLiteral("21.0.0")) ||
                 equalsIgnoringCase(v, QStringLiteral("21.0.1")) ||
                 equalsIgnoringCase(v, QStringLiteral("21.0.2")))
            ShowAlert2100(v);
    }
}

void App::Event_Closing() {
    Preferences::Save();
}

void App::setMenuLocalText() {
    AppAbout()->setText(AboutPanel::caption());
}
