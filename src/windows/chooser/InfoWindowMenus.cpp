/*
 * Gives the window named accessors for items of the shared WindowMenuBar. Each accessor looks its
 * item up by a fixed key on every call instead of keeping a pointer.
 */
#include "windows/chooser/InfoWindow.h"

#include "support/widgets/WindowMenuBar.h"

// Menu-item accessors: the window's bar shows the program's one menu bar.
QAction* InfoWindow::HelpMenu() const {
    // Each accessor passes its own name as the key, so renaming an item in the menu bar means
    // changing the string here as well.
    return WindowMenuBar::instance().item(QStringLiteral("HelpMenu"));
}
QAction* InfoWindow::HelpChangeLog() const {
    return WindowMenuBar::instance().item(QStringLiteral("HelpChangeLog"));
}
QAction* InfoWindow::WindowMenu() const {
    return WindowMenuBar::instance().item(QStringLiteral("WindowMenu"));
}
QAction* InfoWindow::WindowBringAlltoFront() const {
    return WindowMenuBar::instance().item(QStringLiteral("WindowBringAlltoFront"));
}
QAction* InfoWindow::WindowSeparator1() const {
    // Separators are looked up the same way as commands, because they are QActions of the bar too.
    return WindowMenuBar::instance().item(QStringLiteral("WindowSeparator1"));
}
QAction* InfoWindow::WindowZoom() const {
    return WindowMenuBar::instance().item(QStringLiteral("WindowZoom"));
}
QAction* InfoWindow::WindowMinimize() const {
    return WindowMenuBar::instance().item(QStringLiteral("WindowMinimize"));
}
QAction* InfoWindow::EditMenu() const {
    return WindowMenuBar::instance().item(QStringLiteral("EditMenu"));
}
QAction* InfoWindow::EditSelectAll() const {
    return WindowMenuBar::instance().item(QStringLiteral("EditSelectAll"));
}
QAction* InfoWindow::EditSeparator2() const {
    return WindowMenuBar::instance().item(QStringLiteral("EditSeparator2"));
}
QAction* InfoWindow::EditClear() const {
    return WindowMenuBar::instance().item(QStringLiteral("EditClear"));
}
QAction* InfoWindow::EditPaste() const {
    return WindowMenuBar::instance().item(QStringLiteral("EditPaste"));
}
QAction* InfoWindow::EditCopy() const {
    return WindowMenuBar::instance().item(QStringLiteral("EditCopy"));
}
QAction* InfoWindow::EditCut() const {
    return WindowMenuBar::instance().item(QStringLiteral("EditCut"));
}
QAction* InfoWindow::EditSeparator1() const {
    return WindowMenuBar::instance().item(QStringLiteral("EditSeparator1"));
}
QAction* InfoWindow::EditRedo() const {
    return WindowMenuBar::instance().item(QStringLiteral("EditRedo"));
}
QAction* InfoWindow::EditUndo() const {
    return WindowMenuBar::instance().item(QStringLiteral("EditUndo"));
}
QAction* InfoWindow::FileMenu() const {
    return WindowMenuBar::instance().item(QStringLiteral("FileMenu"));
}
QAction* InfoWindow::FileQuit() const {
    return WindowMenuBar::instance().item(QStringLiteral("FileQuit"));
}
QAction* InfoWindow::FileSeparator1() const {
    return WindowMenuBar::instance().item(QStringLiteral("FileSeparator1"));
}
QAction* InfoWindow::AppPreferences() const {
    return WindowMenuBar::instance().item(QStringLiteral("AppPreferences"));
}
QAction* InfoWindow::UntitledSeparator() const {
    return WindowMenuBar::instance().item(QStringLiteral("UntitledSeparator"));
}
QAction* InfoWindow::AppAbout() const {
    return WindowMenuBar::instance().item(QStringLiteral("AppAbout"));
}
QAction* InfoWindow::UntitledSeparator0() const {
    return WindowMenuBar::instance().item(QStringLiteral("UntitledSeparator0"));
}
QAction* InfoWindow::FileClose() const {
    return WindowMenuBar::instance().item(QStringLiteral("FileClose"));
}
