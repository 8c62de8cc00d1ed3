#include "windows/chooser/InfoWindow.h"

#include "shell/MainMenuBar.h"

// Menu-item accessors: the window's bar shows the program's one menu bar.
QAction* InfoWindow::HelpMenu() const {
    return TheMainMenuBar().item(QStringLiteral("HelpMenu"));
}
QAction* InfoWindow::HelpChangeLog() const {
    return TheMainMenuBar().item(QStringLiteral("HelpChangeLog"));
}
QAction* InfoWindow::WindowMenu() const {
    return TheMainMenuBar().item(QStringLiteral("WindowMenu"));
}
QAction* InfoWindow::WindowBringAlltoFront() const {
    return TheMainMenuBar().item(QStringLiteral("WindowBringAlltoFront"));
}
QAction* InfoWindow::WindowSeparator1() const {
    return TheMainMenuBar().item(QStringLiteral("WindowSeparator1"));
}
QAction* InfoWindow::WindowZoom() const {
    return TheMainMenuBar().item(QStringLiteral("WindowZoom"));
}
QAction* InfoWindow::WindowMinimize() const {
    return TheMainMenuBar().item(QStringLiteral("WindowMinimize"));
}
QAction* InfoWindow::EditMenu() const {
    return TheMainMenuBar().item(QStringLiteral("EditMenu"));
}
QAction* InfoWindow::EditSelectAll() const {
    return TheMainMenuBar().item(QStringLiteral("EditSelectAll"));
}
QAction* InfoWindow::EditSeparator2() const {
    return TheMainMenuBar().item(QStringLiteral("EditSeparator2"));
}
QAction* InfoWindow::EditClear() const {
    return TheMainMenuBar().item(QStringLiteral("EditClear"));
}
QAction* InfoWindow::EditPaste() const {
    return TheMainMenuBar().item(QStringLiteral("EditPaste"));
}
QAction* InfoWindow::EditCopy() const {
    return TheMainMenuBar().item(QStringLiteral("EditCopy"));
}
QAction* InfoWindow::EditCut() const {
    return TheMainMenuBar().item(QStringLiteral("EditCut"));
}
QAction* InfoWindow::EditSeparator1() const {
    return TheMainMenuBar().item(QStringLiteral("EditSeparator1"));
}
QAction* InfoWindow::EditRedo() const {
    return TheMainMenuBar().item(QStringLiteral("EditRedo"));
}
QAction* InfoWindow::EditUndo() const {
    return TheMainMenuBar().item(QStringLiteral("EditUndo"));
}
QAction* InfoWindow::FileMenu() const {
    return TheMainMenuBar().item(QStringLiteral("FileMenu"));
}
QAction* InfoWindow::FileQuit() const {
    return TheMainMenuBar().item(QStringLiteral("FileQuit"));
}
QAction* InfoWindow::FileSeparator1() const {
    return TheMainMenuBar().item(QStringLiteral("FileSeparator1"));
}
QAction* InfoWindow::AppPreferences() const {
    return TheMainMenuBar().item(QStringLiteral("AppPreferences"));
}
QAction* InfoWindow::UntitledSeparator() const {
    return TheMainMenuBar().item(QStringLiteral("UntitledSeparator"));
}
QAction* InfoWindow::AppAbout() const {
    return TheMainMenuBar().item(QStringLiteral("AppAbout"));
}
QAction* InfoWindow::UntitledSeparator0() const {
    return TheMainMenuBar().item(QStringLiteral("UntitledSeparator0"));
}
QAction* InfoWindow::FileClose() const {
    return TheMainMenuBar().item(QStringLiteral("FileClose"));
}
