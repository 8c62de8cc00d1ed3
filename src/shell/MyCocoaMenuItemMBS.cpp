/*
 * Builds Dock menu items. Triggering one with tag 0 brings the program to the front and then shows
 * the preferences window.
 */
#include "shell/MyCocoaMenuItemMBS.h"

#include <QKeySequence>

#include "support/Globals.h"
#include "windows/preferences/PreferencesWindow.h"

MyCocoaMenuItemMBS::MyCocoaMenuItemMBS(QObject* parent) : QAction(parent) {
    connect(this, &QAction::triggered, this, [this] { Event_Action(); });
}

void MyCocoaMenuItemMBS::CreateMenuItem(const QString& title, const QString& keyEquivalent) {
    setText(title);
    // An empty key equivalent gives an empty key sequence, so the item has no shortcut.
    setShortcut(QKeySequence(keyEquivalent));
}

void MyCocoaMenuItemMBS::Event_Action() {
    if (tag != 0)
        return;
    Globals::SetFrontMyself();
    ThePreferencesWindow()->Show();
}
