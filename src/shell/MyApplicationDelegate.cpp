#include "shell/MyApplicationDelegate.h"

#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>

#include "platform/AppHost.h"
#include "shell/ProgramInfo.h"
#include "support/Globals.h"
#include "support/widgets/ModalExemption.h"
#include "texts/Localized.h"

MyApplicationDelegate::MyApplicationDelegate() {
    // The tray icon is our Dock tile; where the desktop has no tray there is
    // no Dock menu to offer.
    m_tray = new QSystemTrayIcon(ProgramInfo::icon(), this);
    m_tray->setToolTip(AppHost::instance().executableName());
    // A click on the tile brings back the window the user was working in,
    // also a minimised one on a desktop without a task bar.
    connect(m_tray, &QSystemTrayIcon::activated, this,
            [](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                    Globals::SetFrontMyself();
            });
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    m_trayMenu = std::make_unique<QMenu>();
    connect(m_trayMenu.get(), &QMenu::aboutToShow, this, [this] {
        m_trayMenu->clear();
        if (QMenu* menu = Event_applicationDockMenu())
            m_trayMenu->addActions(menu->actions());
    });
    m_tray->setContextMenu(m_trayMenu.get());
    m_tray->show();
    // Where the tray embeds a window of ours (XEmbed), a chooser window's
    // modal loop would block it like any other window: no click and no menu
    // would reach the program until the chooser closed.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qstrcmp(widget->metaObject()->className(), "QSystemTrayIconSys") == 0)
            ModalExemption::apply(widget);
    }
}

QSystemTrayIcon* MyApplicationDelegate::tray() const {
    return m_tray;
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
