#pragma once

#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

#include "inspection/FileClass.h"
#include "platform/Picture.h"
#include "platform/Shell.h"

// The installed Illustrator versions, the opening decision for a document,
// the open queues, the launch, and the import of the document icons.
namespace IllustratorApp {

// One installed Illustrator version. Created only by the scan and shared by
// reference between the lists and the chooser window's rows.
class AppClass {
public:
    bool isbooted = false;
    QFileInfo appPackege;      // the "Adobe Illustrator.app" bundle
    QString version;           // CFBundleVersion, e.g. 25.3.1
    PicturePtr icon;           // the bundle's icon at 18 points, may be null
    QStringList OpenFilePaths; // open queue: shell paths of documents
    double versionDouble = 0;  // sort key, read only by the scan
};

using AppClassPtr = std::shared_ptr<AppClass>;

// Release versions, ascending.
extern QList<AppClassPtr> AppClassALL;
// Release, Beta and Prerelease versions, ascending.
extern QList<AppClassPtr> AppClassALLIncludeBeta;
// "major.minor" of each release version, in scan order.
extern QStringList AppVerAllMajorAndMinor;
// Versions the user chose to start although another major version runs.
extern QList<AppClassPtr> willBootAppClass;
// The open log of this run (memory only): one line per queued document.
extern QString LogText;

// Catalogue.
void getAppALL();
void getAppALLRefresh();
bool IsAppBooted(const QFileInfo& app);
bool isOtherVerAppBooted(const QString& version);
AppClassPtr getMaximumVerAppClass();
AppClassPtr getMinimumVerAppClass();
QString getAppFullVersion(const QFileInfo& app);
QString GetBundleVersion(const QFileInfo& file);

// Opening decision and open queues.
bool openWithSameApp(const FileClassPtr& fc, bool checkOnly);
bool openWithSameAppCommonCheck(const FileClassPtr& fc, const AppClassPtr& app, bool checkOnly);
bool IsWillBootApp(const QFileInfo& app);
void RemoveWillBootApp(const QFileInfo& app);

// Appends the log line for a document queued for a version (the decision and
// the chooser window write the same line).
void AppendLogText(const FileClassPtr& fc, const AppClassPtr& app);
// "Illustrator <version name> (<version>)", as the log and the messages
// name a version.
QString VersionLabel(const QString& version);

// Launch: starts the bundle with the given shell paths (separated by blanks)
// and waits for the command line to end. Nothing runs for a missing bundle
// or an empty path text. Returns false when the launch failed: the bundle
// is gone, the shell could not run the command line, or it ended with a
// non-zero status; result (when given) receives the shell's answer.
bool OpenWith(const QFileInfo& bundle, const QString& paths, Shell::Result* result = nullptr);
// Tells the user that a launch failed: the application by its label, how
// many documents it was to open, and why (the bundle is gone, the command
// line could not run, or the status it ended with and what the shell said).
void ReportLaunchFailure(const QString& label, const QFileInfo& bundle, qsizetype count,
                         const Shell::Result& result);

// Document icon import from the newest release version into
// iconFolderForUser(), never into the program's own bundle, which may be
// shared by all users; the desktop then shows the icons for the user.
void getIconFile();
// The user's own resources folder for the imported icons, under the user's
// data folder; empty when there is none.
QString iconFolderForUser();
void ShowAlertWillIconCopy();
// Runs the fallback copy script with its four shell paths; returns its
// result text (empty = both files copied).
QString copyFile(const QStringList& parameters);

} // namespace IllustratorApp
