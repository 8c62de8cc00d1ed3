#include "shell/MyApplicationDelegate.h"

#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>

MyCocoaMenuItemMBS::MyCocoaMenuItemMBS(QObject* parent) : QAction(parent) {
    connect(this, &QAction::triggered, this, [this] { Event_Action(); });
}

void MyCocoaMenuItemMBS::CreateMenuItem(const QString& title, const QString& keyEquivalent) {
    setText(title);
    setShortcut(QKeySequence(keyEquivalent));
}

void MyCocoaMenuItemMBS::Event_Action() {}

MyApplicationDelegate::MyApplicationDelegate() = default;

MyApplicationDelegate::~MyApplicationDelegate() = default;

QMenu* MyApplicationDelegate::Event_applicationDockMenu() {
    return m.get();
}
