#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "support/widgets/WindowMenuBar.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// The program's one menu bar: File, Edit, Window and Help. The menus and
// their actions exist once; every window that shows the bar gets its own
// QMenuBar widget over the same menus (createMenuBar / installOn), so an
// action's state is the same wherever it is shown. Start-up puts it in
// place as the windows' menu bar.
class MainMenuBar : public QObject, public WindowMenuBar {
    Q_OBJECT
public:
    enum class Kind { Plain, ApplicationMenuItem, QuitItem };

    MainMenuBar();
    ~MainMenuBar() override;

    // The menus in bar order.
    QList<QMenu*> menus() const { return m_menus; }
    // An item by name, at any depth; a menu's own name gives its menu action.
    QAction* item(const QString& name) const override;
    // Every item in bar order: each menu's action, then its items.
    QList<QAction*> allItems() const;
    static Kind kind(const QAction* item);
    static bool autoEnabled(const QAction* item);

    // A menu bar widget showing these menus, for a window.
    QMenuBar* createMenuBar(QWidget* parent = nullptr) const override;

public slots:
    // Enables each Edit item where the focused control can take its
    // command, and disables it elsewhere.
    void updateEditItems();

public:
signals:
    // The user opened one of the menus.
    void selected();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    void Untitled0();
    void Untitled1();
    void Untitled2();
    void Untitled3();

private:
    QMenu* addMenu(const QString& name, const QString& text);
    QAction* addItem(const QString& menuName, const QString& name, Kind kind, const QString& text,
                     const QString& shortcut, bool autoEnabled);
    void connectStandardCommands();

    QList<QMenu*> m_menus;
};

// The shared menu bar, created on first use.
MainMenuBar& TheMainMenuBar();

// The About and Preferences items of the menu bar.
QAction* AppAbout();
QAction* AppPreferences();
