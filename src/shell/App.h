#pragma once

#include <QFileInfo>
#include <QList>
#include <QPointer>
#include <QString>

#include <memory>

#include "inspection/FileClass.h"
#include "shell/DropApplication.h"
#include "shell/ProgramInfo.h"

class InfoWindow;
class MyApplicationDelegate;
class OpenRequestIntake;
class QObject;

// The application object: one for the whole run. It keeps the documents
// handed to the program, runs the batch over them, answers the menu
// commands and carries the program's version data.
class App : public DropApplication {
    Q_OBJECT
public:
    App();
    ~App() override;

    // Every accepted document of the program's life, in arrival order.
    QList<QFileInfo> DropItems;
    // The chooser window the batch run created last; never cleared.
    QPointer<InfoWindow> iw;
    // Open-document events received so far.
    qint64 countDrop = 0;
    // The Dock (tray) menu delegate, set once at opening.
    std::unique_ptr<MyApplicationDelegate> m;

    static constexpr qint64 MajorVersion = ProgramInfo::kMajorVersion;
    static constexpr qint64 MinorVersion = ProgramInfo::kMinorVersion;
    static constexpr qint64 BugVersion = ProgramInfo::kBugVersion;
    static constexpr qint64 StageCode = ProgramInfo::kStageCode;
    static constexpr qint64 NonReleaseVersion = ProgramInfo::kNonReleaseVersion;
    static QString ShortVersion() { return ProgramInfo::shortVersion(); }

    // The running executable (its name names the settings and the About item).
    static QFileInfo ExecutableFile();
    // Brings the program to the front (FrontmostMBS = True).
    void setFrontmost();

    // Application events.
    virtual void Event_OpenDocument(const QList<QFileInfo>& items);
    virtual void Event_Opening();
    virtual void Event_Closing();
    virtual void Event_MenuBarSelected();
    virtual bool _AppAbout_Action();
    virtual bool _AppPreferences_Action();
    virtual bool _HelpChangeLog_Action();

    void setMenuLocalText();
    void RunStart();
    void showInfoWindow(const FileClassPtr& fc, bool showAlertIcon);

    // The hand-off's intake, asked between documents for the requests of
    // later starts and, after the last one, whether more may come (none:
    // every request arrives as an event, and nothing more comes).
    void setOpenRequests(OpenRequestIntake* intake) { m_intake = intake; }

    // Start-up checks and warnings.
    qint64 SystemVer();
    void ShowAlertQuit(const QString& message, const QString& explanation,
                       QObject* parent = nullptr);
    void ShowAlert2531();
    void ShowAlert2200();
    void ShowAlert2100(const QString& version);

    // Binds the About, Preferences and Change Log items to this object.
    void _ApplicationAddMenuHandlers();

protected:
    // One read document: queued by the decision or shown in the chooser.
    void handleDocument(const FileClassPtr& fc);
    void OpenDocument(const QList<QFileInfo>& items) override;

private:
    OpenRequestIntake* m_intake = nullptr;
};

// The one application object; every caller gets the same.
class App& App();

// Registers the application object that App() returns (start-up, and tests
// that make their own).
void RegisterApp(class App* app);
