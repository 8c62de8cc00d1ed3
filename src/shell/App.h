#pragma once

#include <QFileInfo>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

#include "inspection/FileClass.h"
#include "shell/DropApplication.h"
#include "shell/ProgramInfo.h"

class InfoWindow;
class MyApplicationDelegate;
class OpenRequestInbox;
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

    // Where this start's documents and those handed over by later starts
    // wait for the run (none: every request arrives as an event). The run
    // keeps the inbox open while startsUnderWay (when given) says that other
    // starts may still hand over to it.
    void setOpenRequestInbox(OpenRequestInbox* inbox,
                             std::function<bool()> startsUnderWay = nullptr) {
        m_inbox = inbox;
        m_startsUnderWay = std::move(startsUnderWay);
    }
    // Delivers the waiting requests, oldest first, as open-document events:
    // the first one starts the run, which picks up the rest itself.
    void pickUpOpenRequests();
    // One open request: the documents' paths as the system gave them. A
    // name that cannot be opened as given gets an alert and is left out;
    // a request without documents brings the program to the front.
    void openRequest(const QList<QByteArray>& paths);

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
    // Whether documents may still come: a start on its way to the inbox.
    bool startsUnderWay();

    OpenRequestInbox* m_inbox = nullptr;
    std::function<bool()> m_startsUnderWay;
    bool m_pickingUp = false;
};

// The one application object; every caller gets the same.
class App& App();

// Registers the application object that App() returns (start-up, and tests
// that make their own).
void RegisterApp(class App* app);
