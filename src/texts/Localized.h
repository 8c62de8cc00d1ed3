#pragma once

#include <QString>

// Texts of the windows, alerts and menus, looked up in the user's language
// at every call (see Texts::lookup). Pass a language code to ask for another
// language; every caller passes none.
namespace Localized {

QString kBooted(const QString& lang = QString());               // "booted"
QString kCancel(const QString& lang = QString());               // "Cancel"
QString kOpen(const QString& lang = QString());                 // "Open"
QString kLabel_CreatedVersion(const QString& lang = QString()); // "Created:"
QString klang(const QString& lang = QString());                 // "en"
QString kMoreInfo(const QString& lang = QString());             // "more info"
QString kTaviAiPreferences(const QString& lang = QString());    // "Tavi Ai - Preferences"
QString kMenu_Preferences(const QString& lang = QString());     // "Preferences..."
QString
kLabe_Prefs1(const QString& lang = QString()); // "Open with Illustrator.app when the major + minor
                                               // version matches the created version"
QString kLabe_Prefs2(const QString& lang = QString()); // "Open with Illustrator.app when the major
                                                       // version matches the created version"
QString
kLabe_Prefs0(const QString& lang = QString()); // "Conditions for opening an Illustrator file:"
QString kInfoCheck0(const QString& lang = QString()); // "Allow opening with a higher version"
QString kInfoCheck1(const QString& lang = QString()); // "Allow opening with a compatible version"
QString kInfoCheck2(const QString& lang = QString()); // "Activate the Quit Button"
QString
kLabe_Prefs3(const QString& lang =
                 QString()); // "Always display the notification window without opening the file"
QString kLabel_SavedVersion(const QString& lang = QString()); // "Compatible:"
QString kQuitTavi(const QString& lang = QString());           // "Quit Tavi Ai"
QString kNotBoot(const QString& lang = QString());            // "Not Boot"
QString kCapIgnoreWarning(const QString& lang = QString());   // "Ignore warning"
QString kCapMoreInDesignAreBooted(
    const QString& lang = QString()); // "State to boot multiple Illustrator to continue."
QString kCapRecommendNotOpenNow(
    const QString& lang =
        QString()); // "Illustrator to start should keep only one as much as possible."
QString kWillBoot(const QString& lang = QString());        // "will boot"
QString kCancelBoot(const QString& lang = QString());      // "Cancel Boot"
QString kLabel_TimeLimit(const QString& lang = QString()); // "Read Time Limit: "
QString kMassage_put_TaviAi(
    const QString& lang =
        QString()); // "Please put Tavi Ai.app in the place where write permission is given."
QString
kMassage_Unable_to_import_ai_icon(const QString& lang = QString()); // "Unable to import .ai icon."
QString Refer_to_the_more_info(const QString& lang = QString());    // "Refer to the more info"
QString kMenuPreferences(const QString& lang = QString());          // "Preferences…"
QString kNotificationWindowTitle(const QString& lang = QString());  // "Tavi Ai - Notification"
QString kMassage_SystemRequirementCatalina(
    const QString& lang =
        QString()); // "The system requirement for Tavi Id is macOS Catalina 10.15 or later."
QString
kMassage_Quit(const QString& lang =
                  QString()); // "Quit Tavi Id as this system does not meet the requirements."
QString kMassage_5seconds(const QString& lang = QString());      // "5 seconds elapsed."
QString kMassage_Manually_quit(const QString& lang = QString()); // "Manually quit Illustrator."
QString kSeconds(const QString& lang = QString());               // "seconds"
QString kLabel_NotDetectCompatibleVerEPS(
    const QString& lang =
        QString()); // "Do not detect the compatible version of EPS (v9 and later)"
QString Turn_off_EPS_compatible_version_detection(
    const QString& lang = QString()); // "Turn off EPS compatible version detection"
// Shown in the change-log window in place of the page, before its address:
// "The change log cannot be shown while Tavi Ai runs as root: ..."
QString kChangeLog_RunningAsRoot(const QString& lang = QString());
// "The change log cannot be shown: its web viewer could not be loaded. ..."
QString kChangeLog_NoViewer(const QString& lang = QString());

// Alerts of a document that the run skips (%1: its name), with the reason
// below the message and the skip after it.
QString
kAlert_DocumentNotRead(const QString& lang = QString()); // "The document “%1” could not be read."
QString kAlert_DocumentNotHandled(
    const QString& lang = QString()); // "The document “%1” could not be handled."
QString kAlert_DocumentSkipped(const QString& lang = QString()); // "It is skipped."
QString
kAlert_FolderClosed(const QString& lang = QString()); // "A folder on its path does not let you in."
QString kAlert_NameNotUtf8(
    const QString& lang = QString()); // "Its name is not valid UTF-8, so it cannot be opened."
// "It was given relative to a folder that no longer exists, so it cannot be
// found."
QString kAlert_WorkingFolderGone(const QString& lang = QString());
// Alerts of a launch that failed (%1: the version, %2: how many documents),
// with the reason below.
QString kAlert_LaunchFailedOne(
    const QString& lang = QString()); // "%1 could not be launched with %2 document."
QString kAlert_LaunchFailedMany(
    const QString& lang = QString()); // "%1 could not be launched with %2 documents."
QString
kAlert_ApplicationGone(const QString& lang = QString()); // "The application is no longer at %1."
QString
kAlert_LaunchNotRun(const QString& lang = QString()); // "The launch command could not be run."
QString
kAlert_LaunchStatus(const QString& lang = QString()); // "The launch command ended with status %1."
// The button of an alert that shows the details below it, and hides them
// again.
QString kAlert_ShowDetails(const QString& lang = QString()); // "Show Details..."
QString kAlert_HideDetails(const QString& lang = QString()); // "Hide Details..."
// The About panel's version line (%1: number and build).
QString kAboutVersion(const QString& lang = QString()); // "Version %1"

// The warnings at start-up for an installed release with a known serious
// problem (%1: the installed version); a carriage return breaks the lines.
QString kAlert_Bug2531(const QString& lang = QString());
QString kAlert_Bug2531Explanation(const QString& lang = QString());
QString kAlert_Bug2200(const QString& lang = QString());
QString kAlert_Bug2200Explanation(const QString& lang = QString());
QString kAlert_Bug2100(const QString& lang = QString());
QString kAlert_Bug2100Explanation(const QString& lang = QString());
// The notice before the file icons are taken from an installed Illustrator.
QString kAlert_WillIconCopy(const QString& lang = QString());
QString kAlert_WillIconCopyExplanation(const QString& lang = QString());

// The alert when an application in a folder whose name is not UTF-8 cannot
// be listed (%1: where the links to such folders would be).
QString kAlert_NotListed(const QString& lang = QString());
QString kAlert_NotListedExplanation(const QString& lang = QString());
// The alert, once a run, that the XMP reader is out of service (%1: its
// path), with the explanation below.
QString kAlert_XmpReaderNotStarted(
    const QString& lang = QString()); // "The XMP reader “%1” could not be started."
QString kAlert_XmpReaderNonsense(
    const QString& lang = QString()); // "The XMP reader “%1” gave an answer no XMP reader gives."
// "Until Tavi Ai is started again, documents are read without it: ..."
QString kAlert_XmpReaderExplanation(const QString& lang = QString());

// True when the language switch klang reads "ja", ignoring letter case.
bool isJapanese();

} // namespace Localized
