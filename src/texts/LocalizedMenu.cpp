/*
 * Each menu text comes from one call to Texts::lookup, keyed by "LocalizedMenu." and the
 * function's name, with the English wording and the caller's language code. The functions keep no
 * state and call nothing else here, so changing one key or wording touches only that entry.
 */
#include "texts/LocalizedMenu.h"

#include "texts/Texts.h"

namespace LocalizedMenu {

QString kDelete(const QString& lang) {
    return Texts::lookup("LocalizedMenu.kDelete", QStringLiteral("Delete"), lang);
}

QString kCut(const QString& lang) {
    return Texts::lookup("LocalizedMenu.kCut", QStringLiteral("Cut"), lang);
}

QString kFile(const QString& lang) {
    return Texts::lookup("LocalizedMenu.kFile", QStringLiteral("File"), lang);
}

QString kEdit(const QString& lang) {
    return Texts::lookup("LocalizedMenu.kEdit", QStringLiteral("Edit"), lang);
}

QString kCopy(const QString& lang) {
    return Texts::lookup("LocalizedMenu.kCopy", QStringLiteral("Copy"), lang);
}

QString kPaste(const QString& lang) {
    return Texts::lookup("LocalizedMenu.kPaste", QStringLiteral("Paste"), lang);
}

QString kHelp(const QString& lang) {
    return Texts::lookup("LocalizedMenu.kHelp", QStringLiteral("Help"), lang);
}

QString kSelectAll(const QString& lang) {
    return Texts::lookup("LocalizedMenu.kSelectAll", QStringLiteral("Select All"), lang);
}

QString kQuit(const QString& lang) {
    return Texts::lookup("LocalizedMenu.kQuit", QStringLiteral("Quit"), lang);
}

QString kFileClose(const QString& lang) {
    return Texts::lookup("LocalizedMenu.kFileClose", QStringLiteral("Close"), lang);
}

QString kWindow(const QString& lang) {
    return Texts::lookup("LocalizedMenu.kWindow", QStringLiteral("Window"), lang);
}

QString kMinimize(const QString& lang) {
    return Texts::lookup("LocalizedMenu.kMinimize", QStringLiteral("Minimize"), lang);
}

QString kZoom(const QString& lang) {
    return Texts::lookup("LocalizedMenu.kZoom", QStringLiteral("Zoom"), lang);
}

QString kBringAllToFront(const QString& lang) {
    return Texts::lookup("LocalizedMenu.kBringAllToFront", QStringLiteral("Bring All to Front"),
                         lang);
}

// This is a language code rather than a label, like Localized.klang but under its own key, so the
// two can hold different codes. isJapanese reads only Localized.klang, never this entry.
QString kLocal(const QString& lang) {
    return Texts::lookup("LocalizedMenu.kLocal", QStringLiteral("en"), lang);
}

QString Change_Log(const QString& lang) {
    return Texts::lookup("LocalizedMenu.Change_Log", QStringLiteral("Change Log"), lang);
}

// The name is a placeholder, so a translation may place %1 anywhere in the title but must keep it.
QString kAboutCaption(const QString& lang) {
    return Texts::lookup("LocalizedMenu.kAboutCaption", QStringLiteral("About %1"), lang);
}

} // namespace LocalizedMenu
