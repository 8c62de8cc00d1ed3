/*
 * Each text of the details sheet comes from one call to Texts::lookup with a key of "LocalizedMI."
 * and the function's name, the English wording and the caller's language code. Nothing is cached,
 * and the functions are independent of each other and of Localized.
 */
#include "texts/LocalizedMI.h"

#include "texts/Texts.h"

namespace LocalizedMI {

QString kInfo(const QString& lang) {
    return Texts::lookup("LocalizedMI.kInfo", QStringLiteral("Info"), lang);
}

QString kValue(const QString& lang) {
    return Texts::lookup("LocalizedMI.kValue", QStringLiteral("Value"), lang);
}

QString kMicrosecond(const QString& lang) {
    return Texts::lookup("LocalizedMI.kMicrosecond", QStringLiteral("Microsecond"), lang);
}

QString kFileName(const QString& lang) {
    return Texts::lookup("LocalizedMI.kFileName", QStringLiteral("File Name"), lang);
}

QString kFinderInfo_Creator(const QString& lang) {
    return Texts::lookup("LocalizedMI.kFinderInfo_Creator", QStringLiteral("Finder Info: Creator"),
                         lang);
}

QString kFinderInfo_Type(const QString& lang) {
    return Texts::lookup("LocalizedMI.kFinderInfo_Type", QStringLiteral("Finder Info: File Type"),
                         lang);
}

QString kLabel_FileSize(const QString& lang) {
    return Texts::lookup("LocalizedMI.kLabel_FileSize", QStringLiteral("File Size: "), lang);
}

QString kLabel_Created(const QString& lang) {
    return Texts::lookup("LocalizedMI.kLabel_Created", QStringLiteral("Created:"), lang);
}

// The English wording is "Compatible:", as in Localized.kLabel_SavedVersion, but under its own
// key.
QString kLabel_Saved(const QString& lang) {
    return Texts::lookup("LocalizedMI.kLabel_Saved", QStringLiteral("Compatible:"), lang);
}

QString kLabel_Refer_to_the_List(const QString& lang) {
    return Texts::lookup("LocalizedMI.kLabel_Refer_to_the_List",
                         QStringLiteral("Refer to the List"), lang);
}

QString kDecision(const QString& lang) {
    return Texts::lookup("LocalizedMI.kDecision", QStringLiteral("Decision"), lang);
}

// Same English wording as LocalizedMenu.kFileClose; the two keys are translated apart, so this
// text and the menu item may differ.
QString kClose(const QString& lang) {
    return Texts::lookup("LocalizedMI.kClose", QStringLiteral("Close"), lang);
}

} // namespace LocalizedMI
