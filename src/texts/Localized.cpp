/*
 * Each text of the windows, alerts and menus comes from one call to Texts::lookup with three
 * arguments: a key made of "Localized." and the function's own name, the English wording, and the
 * caller's language code. No function keeps state or caches a result, so each call asks
 * Texts::lookup afresh. The functions do not depend on one another, except isJapanese, which reads
 * the klang entry. Key strings and function names are kept alike by hand and the compiler checks
 * neither, so renaming a function leaves its key alone, while changing a key string makes the
 * lookup ask for a different entry.
 */
#include "texts/Localized.h"

#include "texts/Texts.h"

namespace Localized {

QString kBooted(const QString& lang) {
    return Texts::lookup("Localized.kBooted", QStringLiteral("booted"), lang);
}

QString kCancel(const QString& lang) {
    return Texts::lookup("Localized.kCancel", QStringLiteral("Cancel"), lang);
}

QString kOpen(const QString& lang) {
    return Texts::lookup("Localized.kOpen", QStringLiteral("Open"), lang);
}

// Same English wording as LocalizedMI.kLabel_Created, but under its own key, so a translation of
// one leaves the other as it is.
QString kLabel_CreatedVersion(const QString& lang) {
    return Texts::lookup("Localized.kLabel_CreatedVersion", QStringLiteral("Created:"), lang);
}

// This is a language code rather than a label: isJapanese tests it, so a translation sets this
// entry to its own code, such as "ja". With the English wording "en", isJapanese answers false.
QString klang(const QString& lang) {
    return Texts::lookup("Localized.klang", QStringLiteral("en"), lang);
}

QString kMoreInfo(const QString& lang) {
    return Texts::lookup("Localized.kMoreInfo", QStringLiteral("more info"), lang);
}

// The program's name is written into the text rather than left as a placeholder, so a translation
// writes the name out itself.
QString kTaviAiPreferences(const QString& lang) {
    return Texts::lookup("Localized.kTaviAiPreferences", QStringLiteral("Tavi Ai - Preferences"),
                         lang);
}

// This wording uses three full stops, while kMenuPreferences below uses a single ellipsis
// character under another key, so the two Preferences texts are translated separately.
QString kMenu_Preferences(const QString& lang) {
    return Texts::lookup("Localized.kMenu_Preferences", QStringLiteral("Preferences..."), lang);
}

// kLabe_Prefs1 and kLabe_Prefs2 differ only in "major + minor" against "major", and a translation
// has to keep that difference, as it is the only thing that tells the two texts apart.
QString kLabe_Prefs1(const QString& lang) {
    return Texts::lookup(
        "Localized.kLabe_Prefs1",
        QStringLiteral(
            "Open with Illustrator.app when the major + minor version matches the created version"),
        lang);
}

QString kLabe_Prefs2(const QString& lang) {
    return Texts::lookup(
        "Localized.kLabe_Prefs2",
        QStringLiteral(
            "Open with Illustrator.app when the major version matches the created version"),
        lang);
}

QString kLabe_Prefs0(const QString& lang) {
    return Texts::lookup("Localized.kLabe_Prefs0",
                         QStringLiteral("Conditions for opening an Illustrator file:"), lang);
}

QString kInfoCheck0(const QString& lang) {
    return Texts::lookup("Localized.kInfoCheck0",
                         QStringLiteral("Allow opening with a higher version"), lang);
}

QString kInfoCheck1(const QString& lang) {
    return Texts::lookup("Localized.kInfoCheck1",
                         QStringLiteral("Allow opening with a compatible version"), lang);
}

QString kInfoCheck2(const QString& lang) {
    return Texts::lookup("Localized.kInfoCheck2", QStringLiteral("Activate the Quit Button"), lang);
}

QString kLabe_Prefs3(const QString& lang) {
    return Texts::lookup(
        "Localized.kLabe_Prefs3",
        QStringLiteral("Always display the notification window without opening the file"), lang);
}

// Despite the name, the English wording is "Compatible:", the same as LocalizedMI.kLabel_Saved,
// which has its own key.
QString kLabel_SavedVersion(const QString& lang) {
    return Texts::lookup("Localized.kLabel_SavedVersion", QStringLiteral("Compatible:"), lang);
}

QString kQuitTavi(const QString& lang) {
    return Texts::lookup("Localized.kQuitTavi", QStringLiteral("Quit Tavi Ai"), lang);
}

QString kNotBoot(const QString& lang) {
    return Texts::lookup("Localized.kNotBoot", QStringLiteral("Not Boot"), lang);
}

QString kCapIgnoreWarning(const QString& lang) {
    return Texts::lookup("Localized.kCapIgnoreWarning", QStringLiteral("Ignore warning"), lang);
}

QString kCapMoreInDesignAreBooted(const QString& lang) {
    return Texts::lookup("Localized.kCapMoreInDesignAreBooted",
                         QStringLiteral("State to boot multiple Illustrator to continue."), lang);
}

QString kCapRecommendNotOpenNow(const QString& lang) {
    return Texts::lookup(
        "Localized.kCapRecommendNotOpenNow",
        QStringLiteral("Illustrator to start should keep only one as much as possible."), lang);
}

QString kWillBoot(const QString& lang) {
    return Texts::lookup("Localized.kWillBoot", QStringLiteral("will boot"), lang);
}

QString kCancelBoot(const QString& lang) {
    return Texts::lookup("Localized.kCancelBoot", QStringLiteral("Cancel Boot"), lang);
}

// The wording ends with a space, so a value put right after it stays apart from the colon; a
// translation should keep the trailing space.
QString kLabel_TimeLimit(const QString& lang) {
    return Texts::lookup("Localized.kLabel_TimeLimit", QStringLiteral("Read Time Limit: "), lang);
}

QString kMassage_put_TaviAi(const QString& lang) {
    return Texts::lookup(
        "Localized.kMassage_put_TaviAi",
        QStringLiteral("Please put Tavi Ai.app in the place where write permission is given."),
        lang);
}

QString kMassage_Unable_to_import_ai_icon(const QString& lang) {
    return Texts::lookup("Localized.kMassage_Unable_to_import_ai_icon",
                         QStringLiteral("Unable to import .ai icon."), lang);
}

QString Refer_to_the_more_info(const QString& lang) {
    return Texts::lookup("Localized.Refer_to_the_more_info",
                         QStringLiteral("Refer to the more info"), lang);
}

// The ellipsis here is the single character U+2026, not three full stops as in kMenu_Preferences.
QString kMenuPreferences(const QString& lang) {
    return Texts::lookup("Localized.kMenuPreferences", QStringLiteral("Preferences…"), lang);
}

QString kNotificationWindowTitle(const QString& lang) {
    return Texts::lookup("Localized.kNotificationWindowTitle",
                         QStringLiteral("Tavi Ai - Notification"), lang);
}

QString kMassage_SystemRequirementCatalina(const QString& lang) {
    return Texts::lookup(
        "Localized.kMassage_SystemRequirementCatalina",
        QStringLiteral("The system requirement for Tavi Id is macOS Catalina 10.15 or later."),
        lang);
}

QString kMassage_Quit(const QString& lang) {
    return Texts::lookup(
        "Localized.kMassage_Quit",
        QStringLiteral("Quit Tavi Id as this system does not meet the requirements."), lang);
}

// The number 5 is written into the text, not filled in, so it follows no value elsewhere in the
// code.
QString kMassage_5seconds(const QString& lang) {
    return Texts::lookup("Localized.kMassage_5seconds", QStringLiteral("5 seconds elapsed."), lang);
}

QString kMassage_Manually_quit(const QString& lang) {
    return Texts::lookup("Localized.kMassage_Manually_quit",
                         QStringLiteral("Manually quit Illustrator."), lang);
}

// This is the unit word on its own, in lower case and with no number, unlike kMassage_5seconds,
// which carries its number in the text.
QString kSeconds(const QString& lang) {
    return Texts::lookup("Localized.kSeconds", QStringLiteral("seconds"), lang);
}

QString kLabel_NotDetectCompatibleVerEPS(const QString& lang) {
    return Texts::lookup(
        "Localized.kLabel_NotDetectCompatibleVerEPS",
        QStringLiteral("Do not detect the compatible version of EPS (v9 and later)"), lang);
}

QString Turn_off_EPS_compatible_version_detection(const QString& lang) {
    return Texts::lookup("Localized.Turn_off_EPS_compatible_version_detection",
                         QStringLiteral("Turn off EPS compatible version detection"), lang);
}

// Adjacent string literals join at compile time into one English wording, so a translation
// replaces the whole three-sentence text as one entry.
QString kChangeLog_RunningAsRoot(const QString& lang) {
    return Texts::lookup(
        "Localized.kChangeLog_RunningAsRoot",
        QStringLiteral("The change log cannot be shown while Tavi Ai runs as root: its web viewer "
                       "does not run as root with its sandbox on. Start Tavi Ai as an ordinary "
                       "user, or open this address in a web browser:"),
        lang);
}

QString kChangeLog_NoViewer(const QString& lang) {
    return Texts::lookup("Localized.kChangeLog_NoViewer",
                         QStringLiteral("The change log cannot be shown: its web viewer could not "
                                        "be loaded. Open this address in a web browser:"),
                         lang);
}

QString kAlert_DocumentNotRead(const QString& lang) {
    return Texts::lookup("Localized.kAlert_DocumentNotRead",
                         QStringLiteral("The document \u201C%1\u201D could not be read."), lang);
}

QString kAlert_DocumentNotHandled(const QString& lang) {
    return Texts::lookup("Localized.kAlert_DocumentNotHandled",
                         QStringLiteral("The document \u201C%1\u201D could not be handled."), lang);
}

QString kAlert_DocumentSkipped(const QString& lang) {
    return Texts::lookup("Localized.kAlert_DocumentSkipped", QStringLiteral("It is skipped."),
                         lang);
}

QString kAlert_FolderClosed(const QString& lang) {
    return Texts::lookup("Localized.kAlert_FolderClosed",
                         QStringLiteral("A folder on its path does not let you in."), lang);
}

QString kAlert_NameNotUtf8(const QString& lang) {
    return Texts::lookup("Localized.kAlert_NameNotUtf8",
                         QStringLiteral("Its name is not valid UTF-8, so it cannot be opened."),
                         lang);
}

QString kAlert_WorkingFolderGone(const QString& lang) {
    return Texts::lookup(
        "Localized.kAlert_WorkingFolderGone",
        QStringLiteral(
            "It was given relative to a folder that no longer exists, so it cannot be found."),
        lang);
}

// The One and Many forms differ only in "document" against "documents"; this function takes no
// count, so choosing between them is the caller's task. The markers are numbered, so a translation
// may put %2 before %1.
QString kAlert_LaunchFailedOne(const QString& lang) {
    return Texts::lookup("Localized.kAlert_LaunchFailedOne",
                         QStringLiteral("%1 could not be launched with %2 document."), lang);
}

QString kAlert_LaunchFailedMany(const QString& lang) {
    return Texts::lookup("Localized.kAlert_LaunchFailedMany",
                         QStringLiteral("%1 could not be launched with %2 documents."), lang);
}

QString kAlert_ApplicationGone(const QString& lang) {
    return Texts::lookup("Localized.kAlert_ApplicationGone",
                         QStringLiteral("The application is no longer at %1."), lang);
}

QString kAlert_LaunchNotRun(const QString& lang) {
    return Texts::lookup("Localized.kAlert_LaunchNotRun",
                         QStringLiteral("The launch command could not be run."), lang);
}

QString kAlert_LaunchStatus(const QString& lang) {
    return Texts::lookup("Localized.kAlert_LaunchStatus",
                         QStringLiteral("The launch command ended with status %1."), lang);
}

QString kAlert_NotListed(const QString& lang) {
    return Texts::lookup("Localized.kAlert_NotListed",
                         QStringLiteral("An installed application could not be listed."), lang);
}

// %1 sits in the middle of a long sentence; a translation may move it but must keep it.
QString kAlert_NotListedExplanation(const QString& lang) {
    return Texts::lookup(
        "Localized.kAlert_NotListedExplanation",
        QStringLiteral("Its folder's name is not valid UTF-8, so Tavi Ai reaches it through a link "
                       "in a folder of its own that only you may use, and no such link could be "
                       "made in %1: a folder there belongs to another user, is a link, or cannot "
                       "be written."),
        lang);
}

// The same curved-quote escapes as kAlert_DocumentNotRead, here around %1.
QString kAlert_XmpReaderNotStarted(const QString& lang) {
    return Texts::lookup("Localized.kAlert_XmpReaderNotStarted",
                         QStringLiteral("The XMP reader \u201C%1\u201D could not be started."),
                         lang);
}

QString kAlert_XmpReaderNonsense(const QString& lang) {
    return Texts::lookup(
        "Localized.kAlert_XmpReaderNonsense",
        QStringLiteral("The XMP reader \u201C%1\u201D gave an answer no XMP reader gives."), lang);
}

QString kAlert_XmpReaderExplanation(const QString& lang) {
    return Texts::lookup(
        "Localized.kAlert_XmpReaderExplanation",
        QStringLiteral("Until Tavi Ai is started again, documents are read without it: an "
                       "application that only a document's XMP metadata names is not recognized."),
        lang);
}

// Show and Hide are two keys, so each language can word both states of the one button in its own
// way.
QString kAlert_ShowDetails(const QString& lang) {
    return Texts::lookup("Localized.kAlert_ShowDetails", QStringLiteral("Show Details..."), lang);
}

QString kAlert_HideDetails(const QString& lang) {
    return Texts::lookup("Localized.kAlert_HideDetails", QStringLiteral("Hide Details..."), lang);
}

QString kAboutVersion(const QString& lang) {
    return Texts::lookup("Localized.kAboutVersion", QStringLiteral("Version %1"), lang);
}

// The version is written out in both the message and its explanation, and \r splits each text in
// two; a translation keeps the \r to keep the split.
QString kAlert_Bug2531(const QString& lang) {
    return Texts::lookup("Localized.kAlert_Bug2531",
                         QStringLiteral("Danger!\rIllustrator CC 2021 v25.3.1 is installed"), lang);
}

QString kAlert_Bug2531Explanation(const QString& lang) {
    return Texts::lookup(
        "Localized.kAlert_Bug2531Explanation",
        QStringLiteral("There is serious bugs in v25.3.1.\rPlease do not use this version."), lang);
}

QString kAlert_Bug2200(const QString& lang) {
    return Texts::lookup("Localized.kAlert_Bug2200",
                         QStringLiteral("Danger!\rIllustrator CC 2018 v22.0.0 is installed"), lang);
}

QString kAlert_Bug2200Explanation(const QString& lang) {
    return Texts::lookup(
        "Localized.kAlert_Bug2200Explanation",
        QStringLiteral("There is a serious bug in v22.0.0.\rPlease update it now."), lang);
}

// Unlike the Bug2531 and Bug2200 texts, the version here is the placeholder %1 in both the message
// and the explanation, so it is filled in rather than written out.
QString kAlert_Bug2100(const QString& lang) {
    return Texts::lookup("Localized.kAlert_Bug2100",
                         QStringLiteral("Danger!\rIllustrator CC 2017 v%1 is installed"), lang);
}

QString kAlert_Bug2100Explanation(const QString& lang) {
    return Texts::lookup("Localized.kAlert_Bug2100Explanation",
                         QStringLiteral("There is a problem which causes garbled characters of "
                                        "spot color name in v%1. Please update it now."),
                         lang);
}

QString kAlert_WillIconCopy(const QString& lang) {
    return Texts::lookup("Localized.kAlert_WillIconCopy",
                         QStringLiteral("Import file icons from Illustrator.app installed."), lang);
}

QString kAlert_WillIconCopyExplanation(const QString& lang) {
    return Texts::lookup("Localized.kAlert_WillIconCopyExplanation",
                         QStringLiteral("This process is executed as necessary."), lang);
}

bool isJapanese() {
    return klang().compare(QLatin1String("ja"), Qt::CaseInsensitive) == 0;
}

} // namespace Localized
