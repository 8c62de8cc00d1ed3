#pragma once

#include <QString>

#include "platform/Seam.h"

class QAction;
class QMenuBar;
class QWidget;

// The menu bar that every window of the program shows. The windows know it
// only through this; the shell, which makes the program's menus, puts its
// bar in place at start-up. Until then a window gets no bar.
class WindowMenuBar : public Seam<WindowMenuBar> {
public:
    // A menu bar widget showing the program's menus, for a window; null
    // where there are none.
    virtual QMenuBar* createMenuBar(QWidget* parent = nullptr) const = 0;
    // An item by name, at any depth; a menu's own name gives its menu
    // action. Null where there is none.
    virtual QAction* item(const QString& name) const = 0;

    // Gives a window the menu bar: a bar of its own takes the top of the
    // window and a content widget the rest, as no desktop here has a bar
    // for the whole screen. The window's controls belong in the returned
    // content widget, whose coordinates are the window's without the bar.
    // The window then needs barHeight() more height than its content.
    QWidget* installOn(QWidget* window) const;
    // The height the bar takes at the top of a window given it by
    // installOn(): 0 where the window has none.
    static int barHeight(const QWidget* window);
};
