#include "shell/MainMenuBar.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QPointer>
#include <QShortcut>
#include <QVariant>
#include <QWidget>

#include "platform/AppHost.h"

#include "texts/Localized.h"
#include "texts/LocalizedMenu.h"

namespace {

const char* const kKindProperty = "taviMenuKind";
const char* const kAutoEnabledProperty = "taviAutoEnabled";

// The Edit menu's items and the command each one sends to the focused
// control.
struct EditCommand {
    const char* item;
    const char* slot;
};
constexpr EditCommand kEditCommands[] = {
    {"EditUndo", "undo"},           {"EditRedo", "redo"},   {"EditCut", "cut"},
    {"EditCopy", "copy"},           {"EditPaste", "paste"}, {"EditClear", "del"},
    {"EditSelectAll", "selectAll"},
};

// Whether the control takes the command: it has the slot, and the command
// can do something there (nothing is changed in a read-only control, and a
// list that holds one selected row at most has no "select all").
bool answers(QWidget* widget, const char* slot) {
    const QByteArray signature = QByteArray(slot) + "()";
    if (widget->metaObject()->indexOfMethod(signature) < 0)
        return false;
    const QByteArray name(slot);
    if (const auto* view = qobject_cast<QAbstractItemView*>(widget)) {
        if (name == "selectAll")
            return view->selectionMode() != QAbstractItemView::SingleSelection &&
                   view->selectionMode() != QAbstractItemView::NoSelection;
    }
    const bool changes = name != "copy" && name != "selectAll";
    if (changes && widget->property("readOnly").toBool())
        return false;
    // Copy needs something selected, where the control says what it has.
    if (name == "copy") {
        for (const char* selection : {"hasSelection", "hasSelectedText"}) {
            const QVariant has = widget->property(selection);
            if (has.isValid())
                return has.toBool();
        }
    }
    return true;
}

// The control the user works in. Opening a menu, and leaving it with
// Escape, puts the keyboard focus in the menu bar for a while; the editing
// commands still mean the control that had it before.
QPointer<QWidget>& workingFocus() {
    static QPointer<QWidget> focus;
    return focus;
}

bool isMenu(const QWidget* widget) {
    return qobject_cast<const QMenuBar*>(widget) || qobject_cast<const QMenu*>(widget);
}

// The editing commands go to the focused control when it answers them.
// The focus may sit in a child that the owning control made (a web view's
// render widget, say): the first widget up to the window that answers the
// command takes it. Null when none does.
QWidget* commandTarget(const char* slot) {
    QWidget* focus = QApplication::focusWidget();
    if (focus && isMenu(focus))
        focus = workingFocus();
    for (QWidget* widget = focus; widget; widget = widget->parentWidget()) {
        if (answers(widget, slot))
            return widget;
        if (widget->isWindow())
            return nullptr;
    }
    return nullptr;
}

void sendToFocus(const char* slot) {
    if (QWidget* target = commandTarget(slot))
        QMetaObject::invokeMethod(target, slot);
}

// Opens a menu of the bar as a click on its title would, its first item
// that can be chosen highlighted, so the arrows and Return go on from there.
void openFromKeyboard(QMenuBar* bar, QAction* title) {
    if (!bar->isVisible() || !title->isEnabled())
        return;
    bar->setActiveAction(title);
    QMenu* menu = title->menu();
    if (!menu || !menu->isVisible())
        return;
    const auto items = menu->actions();
    for (QAction* item : items) {
        if (!item->isSeparator() && item->isVisible() && item->isEnabled()) {
            menu->setActiveAction(item);
            break;
        }
    }
}

} // namespace

MainMenuBar::MainMenuBar() {
    Untitled0();
    Untitled1();
    Untitled2();
    Untitled3();
    connectStandardCommands();
}

MainMenuBar::~MainMenuBar() {
    qDeleteAll(m_menus);
}

QMenu* MainMenuBar::addMenu(const QString& name, const QString& text) {
    auto* menu = new QMenu(text);
    menu->setObjectName(name);
    QAction* action = menu->menuAction();
    action->setObjectName(name);
    action->setProperty(kKindProperty, static_cast<int>(Kind::Plain));
    action->setProperty(kAutoEnabledProperty, true);
    action->setVisible(true);
    connect(menu, &QMenu::aboutToShow, this, &MainMenuBar::selected);
    menu->installEventFilter(this);
    m_menus.append(menu);
    return menu;
}

QAction* MainMenuBar::addItem(const QString& menuName, const QString& name, Kind kind,
                              const QString& text, const QString& shortcut, bool autoEnabled) {
    auto* action = new QAction(this);
    action->setObjectName(name);
    action->setProperty(kKindProperty, static_cast<int>(kind));
    action->setProperty(kAutoEnabledProperty, autoEnabled);
    if (text == QLatin1String("-")) {
        action->setSeparator(true);
    } else {
        action->setText(text);
        // "Cmd" is Qt's Ctrl, which Qt itself maps to Command on macOS.
        action->setShortcut(
            QKeySequence(QString(shortcut).replace(QLatin1String("Cmd+"), QLatin1String("Ctrl+"))));
    }
    action->setVisible(true);
    switch (kind) {
    case Kind::ApplicationMenuItem:
        if (name == QLatin1String("AppAbout"))
            action->setMenuRole(QAction::AboutRole);
        else if (name == QLatin1String("AppPreferences"))
            action->setMenuRole(QAction::PreferencesRole);
        else
            action->setMenuRole(QAction::ApplicationSpecificRole);
        break;
    case Kind::QuitItem:
        action->setMenuRole(QAction::QuitRole);
        break;
    case Kind::Plain:
        action->setMenuRole(QAction::NoRole);
        break;
    }
    for (QMenu* menu : std::as_const(m_menus)) {
        if (menu->objectName() == menuName) {
            menu->addAction(action);
            break;
        }
    }
    return action;
}

void MainMenuBar::Untitled0() {
    addMenu(QStringLiteral("FileMenu"), LocalizedMenu::kFile());
    const QString menu = QStringLiteral("FileMenu");
    addItem(menu, QStringLiteral("FileClose"), Kind::Plain, LocalizedMenu::kFileClose(),
            QStringLiteral("Cmd+W"), true);
    addItem(menu, QStringLiteral("UntitledSeparator0"), Kind::Plain, QStringLiteral("-"), QString(),
            true);
    addItem(menu, QStringLiteral("AppAbout"), Kind::ApplicationMenuItem, QStringLiteral("About"),
            QString(), true);
    addItem(menu, QStringLiteral("UntitledSeparator"), Kind::ApplicationMenuItem,
            QStringLiteral("-"), QString(), true);
    addItem(menu, QStringLiteral("AppPreferences"), Kind::ApplicationMenuItem,
            Localized::kMenu_Preferences(), QStringLiteral("Cmd+,"), false);
    addItem(menu, QStringLiteral("FileSeparator1"), Kind::ApplicationMenuItem, QStringLiteral("-"),
            QString(), true);
    addItem(menu, QStringLiteral("FileQuit"), Kind::QuitItem, QStringLiteral("Quit"),
            QStringLiteral("Cmd+Q"), true);
}

void MainMenuBar::Untitled1() {
    addMenu(QStringLiteral("EditMenu"), LocalizedMenu::kEdit());
    const QString menu = QStringLiteral("EditMenu");
    addItem(menu, QStringLiteral("EditUndo"), Kind::Plain, QStringLiteral("&Undo"),
            QStringLiteral("Cmd+Z"), true);
    addItem(menu, QStringLiteral("EditRedo"), Kind::Plain, QStringLiteral("Redo"),
            QStringLiteral("Cmd+Shift+Z"), true);
    addItem(menu, QStringLiteral("EditSeparator1"), Kind::Plain, QStringLiteral("-"), QString(),
            true);
    addItem(menu, QStringLiteral("EditCut"), Kind::Plain, LocalizedMenu::kCut(),
            QStringLiteral("Cmd+X"), true);
    addItem(menu, QStringLiteral("EditCopy"), Kind::Plain, LocalizedMenu::kCopy(),
            QStringLiteral("Cmd+C"), true);
    addItem(menu, QStringLiteral("EditPaste"), Kind::Plain, LocalizedMenu::kPaste(),
            QStringLiteral("Cmd+V"), true);
    addItem(menu, QStringLiteral("EditClear"), Kind::Plain, LocalizedMenu::kDelete(), QString(),
            true);
    addItem(menu, QStringLiteral("EditSeparator2"), Kind::Plain, QStringLiteral("-"), QString(),
            true);
    addItem(menu, QStringLiteral("EditSelectAll"), Kind::Plain, LocalizedMenu::kSelectAll(),
            QStringLiteral("Cmd+A"), true);
}

void MainMenuBar::Untitled2() {
    addMenu(QStringLiteral("WindowMenu"), LocalizedMenu::kWindow());
    const QString menu = QStringLiteral("WindowMenu");
    addItem(menu, QStringLiteral("WindowMinimize"), Kind::Plain, LocalizedMenu::kMinimize(),
            QStringLiteral("Cmd+M"), true);
    addItem(menu, QStringLiteral("WindowZoom"), Kind::Plain, LocalizedMenu::kZoom(), QString(),
            true);
    addItem(menu, QStringLiteral("WindowSeparator1"), Kind::Plain, QStringLiteral("-"), QString(),
            true);
    addItem(menu, QStringLiteral("WindowBringAlltoFront"), Kind::Plain,
            LocalizedMenu::kBringAllToFront(), QString(), true);
}

void MainMenuBar::Untitled3() {
    addMenu(QStringLiteral("HelpMenu"), LocalizedMenu::kHelp());
    addItem(QStringLiteral("HelpMenu"), QStringLiteral("HelpChangeLog"), Kind::Plain,
            LocalizedMenu::Change_Log(), QString(), true);
}

// The items that the application does not answer itself are the toolkit's
// standard commands of the same names.
void MainMenuBar::connectStandardCommands() {
    const auto on = [this](const char* name, auto&& slot) {
        connect(item(QLatin1String(name)), &QAction::triggered, this, slot);
    };
    on("FileClose", [] {
        if (QWidget* window = QApplication::activeWindow())
            window->close();
    });
    for (const EditCommand& command : kEditCommands)
        on(command.item, [slot = command.slot] { sendToFocus(slot); });
    // Like the system's automatic enabling: an editing item is available
    // only where the focused control can take it, so windows without
    // anything to edit show the items (and their shortcuts) off. Judged
    // again as the focus moves and as the Edit menu opens.
    if (QMenu* edit = item(QStringLiteral("EditMenu"))->menu())
        connect(edit, &QMenu::aboutToShow, this, &MainMenuBar::updateEditItems);
    if (qApp)
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now && !isMenu(now))
                workingFocus() = now;
            updateEditItems();
        });
    updateEditItems();
    on("WindowMinimize", [] {
        if (QWidget* window = QApplication::activeWindow())
            window->showMinimized();
    });
    on("WindowZoom", [] {
        if (QWidget* window = QApplication::activeWindow())
            window->isMaximized() ? window->showNormal() : window->showMaximized();
    });
    on("WindowBringAlltoFront", [] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible())
                window->raise();
        }
    });
    on("FileQuit", [] { AppHost::instance().quit(0); });
}

void MainMenuBar::updateEditItems() {
    for (const EditCommand& command : kEditCommands)
        item(QLatin1String(command.item))->setEnabled(commandTarget(command.slot) != nullptr);
    // Copy follows the selection of the control that would take it, also
    // while the focus stays where it is.
    for (QWidget* widget = commandTarget("selectAll"); widget; widget = widget->parentWidget()) {
        if (widget->metaObject()->indexOfSignal("selectionChanged()") >= 0) {
            connect(widget, SIGNAL(selectionChanged()), this, SLOT(updateEditItems()),
                    Qt::UniqueConnection);
            break;
        }
        if (widget->isWindow())
            break;
    }
}

bool MainMenuBar::eventFilter(QObject* watched, QEvent* event) {
    // Escape closes the menu and gives the keyboard back to the control
    // that had it, as on other desktops. Left to the toolkit, the keyboard
    // would stay in the bar, with no title highlighted, until a second
    // Escape.
    auto* menu = qobject_cast<QMenu*>(watched);
    if (menu && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel)) {
        menu->close();
        // A bar that holds the keyboard (reached with Alt alone) lets it go
        // as at its own Escape.
        if (auto* bar = qobject_cast<QMenuBar*>(QApplication::focusWidget())) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(bar, &escape);
        }
        return true;
    }
    return QObject::eventFilter(watched, event);
}

QAction* MainMenuBar::item(const QString& name) const {
    for (QMenu* menu : m_menus) {
        if (menu->objectName() == name)
            return menu->menuAction();
        const auto actions = menu->actions();
        for (QAction* action : actions) {
            if (action->objectName() == name)
                return action;
        }
    }
    return nullptr;
}

QList<QAction*> MainMenuBar::allItems() const {
    QList<QAction*> result;
    for (QMenu* menu : m_menus) {
        result.append(menu->menuAction());
        result.append(menu->actions());
    }
    return result;
}

MainMenuBar::Kind MainMenuBar::kind(const QAction* item) {
    return static_cast<Kind>(item->property(kKindProperty).toInt());
}

bool MainMenuBar::autoEnabled(const QAction* item) {
    return item->property(kAutoEnabledProperty).toBool();
}

QMenuBar* MainMenuBar::createMenuBar(QWidget* parent) const {
    auto* bar = new QMenuBar(parent);
    for (QMenu* menu : m_menus)
        bar->addMenu(menu);
    // The menus open from the keyboard as on other desktops: F10 opens the
    // first, Alt with the first letter of a menu's name opens that menu
    // (Alt+F, Alt+E, Alt+W, Alt+H in every language). The captions carry no
    // mnemonic marks, so they read as they are written.
    const auto openOn = [bar](const QKeySequence& key, QAction* title) {
        auto* shortcut = new QShortcut(key, bar);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, bar,
                [bar, title] { openFromKeyboard(bar, title); });
    };
    if (!m_menus.isEmpty())
        openOn(QKeySequence(Qt::Key_F10), m_menus.first()->menuAction());
    for (QMenu* menu : m_menus) {
        const QChar letter = menu->objectName().at(0).toUpper();
        openOn(QKeySequence(QStringLiteral("Alt+") + letter), menu->menuAction());
    }
    return bar;
}

MainMenuBar& TheMainMenuBar() {
    static MainMenuBar* bar = new MainMenuBar;
    return *bar;
}

QAction* AppAbout() {
    return TheMainMenuBar().item(QStringLiteral("AppAbout"));
}

QAction* AppPreferences() {
    return TheMainMenuBar().item(QStringLiteral("AppPreferences"));
}
