#pragma once

#include <QList>
#include <QObject>

#include <memory>

#include "shell/MyCocoaMenuItemMBS.h"

class QMenu;
class QSystemTrayIcon;

// The Dock menu. On Linux the program's Dock is its tray icon (where the
// desktop has a tray); its menu is built anew each time it is about to show.
class MyApplicationDelegate : public QObject {
    Q_OBJECT
public:
    MyApplicationDelegate();
    ~MyApplicationDelegate() override;

    // The menu of the last request and its items.
    std::unique_ptr<QMenu> m;
    QList<MyCocoaMenuItemMBS*> items;

    virtual QMenu* Event_applicationDockMenu();

    // The tray icon (shown only where the desktop has a tray).
    QSystemTrayIcon* tray() const;

private:
    QSystemTrayIcon* m_tray = nullptr;
    std::unique_ptr<QMenu> m_trayMenu;
};
