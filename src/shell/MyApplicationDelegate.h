#pragma once

#include <QAction>
#include <QList>
#include <QObject>

#include <memory>

class QMenu;
class QSystemTrayIcon;

// An item of the Dock menu; tag 0 shows the preferences window.
class MyCocoaMenuItemMBS : public QAction {
    Q_OBJECT
public:
    explicit MyCocoaMenuItemMBS(QObject* parent = nullptr);
    void CreateMenuItem(const QString& title, const QString& keyEquivalent);
    qint64 tag = 0;
    virtual void Event_Action();
};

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
