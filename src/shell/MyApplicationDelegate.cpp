#include "shell/MyApplicationDelegate.h"

#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>

#include "shell/App.h"
#include "support/Globals.h"
#include "texts/Localized.h"
#include "windows/preferences/PreferencesWindow.h"

MyCocoaMenuItemMBS::MyCocoaMenuItemMBS(QObject* parent) : QAction(parent) {
    connect(this, &QAction::triggered, this, [this] { Event_Action(); });
}

void MyCocoaMenuItemMBS::CreateMenuItem(const QString& title, const QString& keyEquivalent) {
    setText(title);
    setShortcut(QKeySequence(keyEquivalent));
}

void MyCocoaMenuItemMBS::Event_Action() {
    if (tag != 0)
        return;
    Globals::SetFrontMyself();
    ThePreferencesWindow()->Show();
}

MyApplicationDelegate::MyApplicationDelegate() {
    // The tray icon is our Dock tile; where the desktop has no tray there is
    // no Dock menu to offer.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    m_trayMenu = std::make_unique<QMenu>();
    connect(m_trayMenu.get(), &QMenu::aboutToShow, this, [this] {
        m_trayMenu->clear();
        if (QMenu* menu = Event_applicationDockMenu())
            m_trayMenu->addActions(menu->actions());
    });
    m_tray = new QSystemTrayIcon(App::ApplicationIcon(), this);
    m_tray->setContextMenu(m_trayMenu.get());
    m_tray->show();
}

MyApplicationDelegate::~MyApplicationDelegate() {
    if (m_trayMenu)
        m_trayMenu->clear();
}

QMenu* MyApplicationDelegate::Event_applicationDockMenu() {
    items.clear();
    if (m_trayMenu)
        m_trayMenu->clear();
    m = std::make_unique<QMenu>();
    auto* item = new MyCocoaMenuItemMBS(m.get());
    item->CreateMenuItem(Localized::kMenuPreferences(), QString());
    item->setEnabled(true);
    item->tag = 0;
    items.append(item);
    m->addAction(item);
    return m.get();
}
