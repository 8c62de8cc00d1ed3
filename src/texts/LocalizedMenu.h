#pragma once

#include <QString>

// Texts of the menus (and the About item's language switch), looked up in the
// user's language at every call.
namespace LocalizedMenu {

QString kDelete(const QString& lang = QString());          // "Delete"
QString kCut(const QString& lang = QString());             // "Cut"
QString kFile(const QString& lang = QString());            // "File"
QString kEdit(const QString& lang = QString());            // "Edit"
QString kCopy(const QString& lang = QString());            // "Copy"
QString kPaste(const QString& lang = QString());           // "Paste"
QString kHelp(const QString& lang = QString());            // "Help"
QString kSelectAll(const QString& lang = QString());       // "Select All"
QString kQuit(const QString& lang = QString());            // "Quit"
QString kFileClose(const QString& lang = QString());       // "Close"
QString kWindow(const QString& lang = QString());          // "Window"
QString kMinimize(const QString& lang = QString());        // "Minimize"
QString kZoom(const QString& lang = QString());            // "Zoom"
QString kBringAllToFront(const QString& lang = QString()); // "Bring All to Front"
QString kLocal(const QString& lang = QString());           // "en"
QString Change_Log(const QString& lang = QString());       // "Change Log"

// The About panel's title (%1: the program's name).
QString kAboutCaption(const QString& lang = QString()); // "About %1"

} // namespace LocalizedMenu
