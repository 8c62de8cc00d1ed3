/*
 * Checks the main menu bar that MainMenuBar builds: its items, their kinds and shortcuts, and
 * which texts follow the translator. It also checks the handlers that enable About and Preferences
 * and the windows those items show. Further tests cover the Dock menu that MyApplicationDelegate
 * builds, the document types that _InitFileTypes declares, and the routing of Edit commands to a
 * widget above the focused child. A parametrized suite sends F10 and Alt+letter keys to a window
 * that shows the bar and checks that the right menu opens in either language. Several tests share
 * the singleton from TheMainMenuBar, and others build their own MainMenuBar.
 */
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <QVBoxLayout>

#include "gui/shell/ShellFixture.h"
#include "shell/AboutPanel.h"
#include "shell/FileTypeGroup1.h"
#include "shell/MainMenuBar.h"
#include "shell/MyApplicationDelegate.h"
#include "windows/changelog/ChangeLogWindow.h"
#include "windows/chooser/InfoWindow.h"
#include "windows/preferences/PreferencesWindow.h"

namespace {

using Kind = MainMenuBar::Kind;

// The rows must follow allItems exactly: the items of each menu in turn, each menu's own item
// first.
TEST_F(ShellTest, MenuBarHoldsTheFourMenusInOrder) {
    struct Row {
        const char* name;
        Kind kind;
        // A text of "-" marks a separator, whose text and shortcut are not compared.
        const char* text;
        // An empty string gives an empty QKeySequence, so an item that should have no shortcut
        // must have none.
        const char* shortcut;
        bool autoEnabled;
    };
    // Preferences is the only item that is not auto-enabled; its state is set by the handler
    // checked in AboutAndPreferencesOffOnceAChooserWindowExists.
    const Row rows[] = {
        {"FileMenu", Kind::Plain, "File", "", true},
        {"FileClose", Kind::Plain, "Close", "Ctrl+W", true},
        {"UntitledSeparator0", Kind::Plain, "-", "", true},
        {"AppAbout", Kind::ApplicationMenuItem, "About", "", true},
        {"UntitledSeparator", Kind::ApplicationMenuItem, "-", "", true},
        {"AppPreferences", Kind::ApplicationMenuItem, "Preferences...", "Ctrl+,", false},
        {"FileSeparator1", Kind::ApplicationMenuItem, "-", "", true},
        {"FileQuit", Kind::QuitItem, "Quit", "Ctrl+Q", true},
        {"EditMenu", Kind::Plain, "Edit", "", true},
        {"EditUndo", Kind::Plain, "&Undo", "Ctrl+Z", true},
        {"EditRedo", Kind::Plain, "Redo", "Ctrl+Shift+Z", true},
        {"EditSeparator1", Kind::Plain, "-", "", true},
        {"EditCut", Kind::Plain, "Cut", "Ctrl+X", true},
        {"EditCopy", Kind::Plain, "Copy", "Ctrl+C", true},
        {"EditPaste", Kind::Plain, "Paste", "Ctrl+V", true},
        {"EditClear", Kind::Plain, "Delete", "", true},
        {"EditSeparator2", Kind::Plain, "-", "", true},
        {"EditSelectAll", Kind::Plain, "Select All", "Ctrl+A", true},
        {"WindowMenu", Kind::Plain, "Window", "", true},
        {"WindowMinimize", Kind::Plain, "Minimize", "Ctrl+M", true},
        {"WindowZoom", Kind::Plain, "Zoom", "", true},
        {"WindowSeparator1", Kind::Plain, "-", "", true},
        {"WindowBringAlltoFront", Kind::Plain, "Bring All to Front", "", true},
        {"HelpMenu", Kind::Plain, "Help", "", true},
        {"HelpChangeLog", Kind::Plain, "Change Log", "", true},
    };
    // A fresh bar: the shared one may already carry the start-up About text.
    MainMenuBar bar;
    const QList<QAction*> items = bar.allItems();
    // The count is checked first, so rows[i] stays in range in the loop.
    ASSERT_EQ(items.size(), qsizetype(std::size(rows)));
    for (qsizetype i = 0; i < items.size(); ++i) {
        const Row& row = rows[i];
        QAction* item = items[i];
        // Names the row in any failure inside the loop.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(item->objectName(), QLatin1String(row.name));
        EXPECT_EQ(MainMenuBar::kind(item), row.kind);
        EXPECT_EQ(MainMenuBar::autoEnabled(item), row.autoEnabled);
        EXPECT_TRUE(item->isVisible());
        if (QLatin1String(row.text) == QLatin1String("-")) {
            EXPECT_TRUE(item->isSeparator());
        } else {
            EXPECT_EQ(item->text(), QString::fromUtf8(row.text));
            EXPECT_EQ(item->shortcut(), QKeySequence(QString::fromUtf8(row.shortcut)));
        }
    }
    EXPECT_EQ(bar.menus().size(), 4);
    // TheMainMenuBar returns the same object on every call.
    EXPECT_EQ(&TheMainMenuBar(), &TheMainMenuBar());
}

// Under the Japanese translator the menu captions change, while About, Quit, &Undo and Redo keep
// their English texts.
TEST_F(ShellTest, MenuTextsFollowTheLanguageExceptTheFixedOnes) {
    ASSERT_TRUE(Texts::installTranslator(QLocale(QLocale::Japanese, QLocale::Japan)));
    MainMenuBar bar;
    EXPECT_NE(bar.item(QStringLiteral("FileMenu"))->text(), QStringLiteral("File"));
    EXPECT_EQ(bar.item(QStringLiteral("AppAbout"))->text(), QStringLiteral("About"));
    EXPECT_EQ(bar.item(QStringLiteral("FileQuit"))->text(), QStringLiteral("Quit"));
    EXPECT_EQ(bar.item(QStringLiteral("EditUndo"))->text(), QStringLiteral("&Undo"));
    EXPECT_EQ(bar.item(QStringLiteral("EditRedo"))->text(), QStringLiteral("Redo"));
}

TEST_F(ShellTest, AboutTextNamesTheExecutableInEitherLanguage) {
    // setMenuLocalText rebuilds the About text around the executable's name, so it must be called
    // again after the language changes.
    app->setMenuLocalText();
    EXPECT_EQ(AppAbout()->text(), QStringLiteral("About Tavi Ai"));
    ASSERT_TRUE(Texts::installTranslator(QLocale(QLocale::Japanese, QLocale::Japan)));
    app->setMenuLocalText();
    // In Japanese the name comes first and the phrase follows it.
    EXPECT_EQ(AppAbout()->text(), QStringLiteral("Tavi Ai について"));
}

TEST_F(ShellTest, AboutAndPreferencesOffOnceAChooserWindowExists) {
    // Installs the handlers that set the enabled state each time a menu is about to show.
    app->_ApplicationAddMenuHandlers();
    int selected = 0;
    QObject::connect(&TheMainMenuBar(), &MainMenuBar::selected, app.get(), [&] { ++selected; });
    // Emitting aboutToShow directly stands in for opening the first menu; selected fires once for
    // it.
    emit TheMainMenuBar().menus().first()->aboutToShow();
    EXPECT_EQ(selected, 1);
    EXPECT_TRUE(AppAbout()->isEnabled());
    EXPECT_TRUE(AppPreferences()->isEnabled());

    // Once a chooser window exists, About and Preferences are turned off on the next showing,
    // while Change Log stays on.
    app->iw = new InfoWindow;
    emit TheMainMenuBar().menus().first()->aboutToShow();
    EXPECT_FALSE(AppAbout()->isEnabled());
    EXPECT_FALSE(AppPreferences()->isEnabled());
    EXPECT_TRUE(TheMainMenuBar().item(QStringLiteral("HelpChangeLog"))->isEnabled());
}

TEST_F(ShellTest, QuitItemAsksTheApplicationToQuit) {
    // The Quit item asks the host to quit with code 0.
    TheMainMenuBar().item(QStringLiteral("FileQuit"))->trigger();
    EXPECT_EQ(host.quitCodes, QList<int>{0});
}

TEST_F(ShellTest, AboutShowsNameAndVersion) {
    EXPECT_TRUE(app->_AppAbout_Action());
    AboutPanel* about = nullptr;
    // The panel is found among the visible top-level widgets by its object name.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("AboutPanel") && widget->isVisible())
            about = qobject_cast<AboutPanel*>(widget);
    }
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->NameLabel()->text(), QStringLiteral("Tavi Ai"));
    EXPECT_TRUE(about->VersionLabel()->text().contains(QStringLiteral("3.0.0")));
    // The About panel is not modal.
    EXPECT_FALSE(about->isModal());
    about->close();
}

TEST_F(ShellTest, PreferencesAndChangeLogShowOneWindowEach) {
    app->_ApplicationAddMenuHandlers();
    EXPECT_TRUE(app->_AppPreferences_Action());
    // A second request shows the same Preferences window rather than a new one; Change Log behaves
    // the same way.
    PreferencesWindow* first = ThePreferencesWindow();
    AppPreferences()->trigger();
    EXPECT_EQ(ThePreferencesWindow(), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(app->_HelpChangeLog_Action());
    ChangeLogWindow* log = TheChangeLogWindow();
    EXPECT_TRUE(log->isVisible());
    app->_HelpChangeLog_Action();
    EXPECT_EQ(TheChangeLogWindow(), log);
    first->close();
    log->close();
}

// Each request builds the Dock menu again, yet delegate.items holds one item every time, so items
// from earlier requests do not pile up.
TEST_F(ShellTest, DockMenuOffersOnePreferencesItemAtEveryRequest) {
    MyApplicationDelegate delegate;
    for (int request = 0; request < 2; ++request) {
        QMenu* menu = delegate.Event_applicationDockMenu();
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->actions().size(), 1);
        ASSERT_EQ(delegate.items.size(), 1);
        MyCocoaMenuItemMBS* item = delegate.items.first();
        // Uses a single ellipsis character, unlike the three dots of the menu bar's item.
        EXPECT_EQ(item->text(), QStringLiteral("Preferences\u2026"));
        EXPECT_TRUE(item->shortcut().isEmpty());
        EXPECT_TRUE(item->isEnabled());
        EXPECT_EQ(item->tag, 0);
    }
    // Enabled also after a chooser window, unlike the menu bar's item.
    app->iw = new InfoWindow;
    // Triggering the tag 0 item brings the program to the front and shows Preferences even though
    // a chooser window exists.
    const int before = host.frontmostRequests;
    delegate.items.first()->trigger();
    EXPECT_EQ(host.frontmostRequests, before + 1);
    EXPECT_TRUE(ThePreferencesWindow()->isVisible());
    ThePreferencesWindow()->close();
}

// An item with a tag other than 0 does nothing, not even a front request.
TEST_F(ShellTest, DockItemWithAnotherTagDoesNothing) {
    MyCocoaMenuItemMBS item;
    item.tag = 3;
    const int before = host.frontmostRequests;
    item.trigger();
    EXPECT_EQ(host.frontmostRequests, before);
}

// _InitFileTypes fills pAllFileTypes with Any, the .ai type and the .eps type, in that order.
TEST(DocumentTypes, ThreeTypesDeclaredInOrder) {
    _InitFileTypes();
    const QList<FileTypePtr>& types = FileTypeGroup1::pAllFileTypes;
    ASSERT_EQ(types.size(), 3);
    EXPECT_EQ(types[0], FileTypeGroup1::Any());
    EXPECT_EQ(types[1], FileTypeGroup1::ai_ai_primary());
    EXPECT_EQ(types[2], FileTypeGroup1::ai_eps());

    const FileType& any = *types[0];
    EXPECT_EQ(any.name, QStringLiteral("Any"));
    EXPECT_TRUE(any.extensions.isEmpty());
    EXPECT_TRUE(any.mimeType.isEmpty());
    EXPECT_TRUE(any.conformsTo.isEmpty());
    EXPECT_EQ(any.macType, QStringLiteral("????"));
    EXPECT_EQ(any.macCreator, QStringLiteral("????"));
    EXPECT_TRUE(any.imported);
    EXPECT_EQ(any.uti, QStringLiteral("public.data"));

    const FileType& ai = *types[1];
    EXPECT_EQ(ai.name, QStringLiteral("Adobe Illustrator Document"));
    EXPECT_EQ(ai.extensions, QStringLiteral(".ai"));
    EXPECT_EQ(ai.macType, QStringLiteral("PDF "));
    // The .ai type code keeps its trailing space so that it stays four characters long.
    EXPECT_EQ(ai.macType.size(), 4);
    EXPECT_TRUE(ai.macCreator.isEmpty());
    EXPECT_EQ(ai.mimeType, QStringLiteral("application/x-illustrator"));
    EXPECT_FALSE(ai.imported);
    EXPECT_EQ(ai.conformsTo, QStringLiteral("public.image"));
    EXPECT_EQ(ai.uti, QStringLiteral("com.adobe.illustrator.ai-image"));

    const FileType& eps = *types[2];
    EXPECT_EQ(eps.name, QStringLiteral("EPS File"));
    EXPECT_EQ(eps.extensions, QStringLiteral(".eps"));
    EXPECT_EQ(eps.macType, QStringLiteral("EPSF"));
    EXPECT_TRUE(eps.macCreator.isEmpty());
    EXPECT_EQ(eps.mimeType, QStringLiteral("application/postscript"));
    EXPECT_FALSE(eps.imported);
    EXPECT_EQ(eps.conformsTo, QStringLiteral("public.image"));
    EXPECT_EQ(eps.uti, QStringLiteral("com.adobe.encapsulated-postscript"));
}

// A control whose focus sits in an inner child (as a web view's does) still
// receives the Edit commands.
class CopyTarget : public QWidget {
    Q_OBJECT
public:
    int copies = 0;
public Q_SLOTS:
    void copy() { ++copies; }
};

TEST_F(ShellTest, EditCommandsReachTheControlAboveTheFocusedChild) {
    QWidget window;
    auto* target = new CopyTarget;
    auto* inner = new QWidget(target);
    inner->setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(target);
    window.show();
    // Activating the window lets inner hold the application focus, which the assertion confirms
    // before the command is sent.
    QApplication::setActiveWindow(&window);
    inner->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), inner);

    // Focus sits in inner, which has no copy slot, yet the count rises on target, its parent.
    TheMainMenuBar().item(QStringLiteral("EditCopy"))->trigger();
    EXPECT_EQ(target->copies, 1);
}

} // namespace

#include "MenusTest.moc"

namespace {

// The menus open from the keyboard in a window that shows the bar: F10 the
// first, Alt with a menu's first letter that menu, in either language; the
// captions stay as written, without a mnemonic mark.
struct MenuKey {
    // Gives the test instance its name.
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    // The object name of the item whose menu should open.
    const char* menu;
    // Installs the Japanese translator before the bar is built.
    bool japanese;
};

class MenuKeys : public ShellTest, public ::testing::WithParamInterface<MenuKey> {};

TEST_P(MenuKeys, OpenTheirMenu) {
    const MenuKey& c = GetParam();
    if (c.japanese) {
        ASSERT_TRUE(Texts::installTranslator(QLocale(QLocale::Japanese, QLocale::Japan)));
    }
    MainMenuBar bar;
    QWidget window;
    window.resize(460, 200);
    // createMenuBar puts the bar into the window and returns it, so the bar's active action can be
    // checked.
    auto* menus = bar.createMenuBar(&window);
    window.show();
    window.activateWindow();
    // Key clicks reach the bar only once the window is active, so the test waits for that before
    // sending the key.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QMenu* menu = bar.item(QLatin1String(c.menu))->menu();
    ASSERT_TRUE(menu);
    QTest::keyClick(&window, Qt::Key(c.key), c.modifiers);
    EXPECT_TRUE(menu->isVisible()) << c.menu << " did not open";
    // The opened menu is the bar's active entry.
    EXPECT_EQ(menus->activeAction(), menu->menuAction());
    // Its first item that can be chosen is highlighted (the Edit menu has
    // none in a window without an editable control).
    QAction* first = nullptr;
    // Finds the first enabled item that is not a separator; for the Edit menu there is none, so no
    // item should be highlighted.
    for (QAction* item : menu->actions())
        if (!first && !item->isSeparator() && item->isEnabled())
            first = item;
    EXPECT_EQ(menu->activeAction(), first);
    for (const QMenu* each : bar.menus()) {
        // No menu title carries an '&' mnemonic mark, yet Alt with its first letter still opens
        // it.
        EXPECT_FALSE(each->title().contains(QLatin1Char('&'))) << each->title().toStdString();
        if (each != menu) {
            EXPECT_FALSE(each->isVisible());
        }
    }
    // Closes the menu and removes the translator so that later tests start in English.
    menu->close();
    Texts::removeTranslator();
}

// Each case name becomes the name of its test; the _ja cases repeat Alt+H and F10 with Japanese
// captions.
INSTANTIATE_TEST_SUITE_P(
    Keys, MenuKeys,
    ::testing::Values(MenuKey{"F10", Qt::Key_F10, Qt::NoModifier, "FileMenu", false},
                      MenuKey{"AltF", Qt::Key_F, Qt::AltModifier, "FileMenu", false},
                      MenuKey{"AltE", Qt::Key_E, Qt::AltModifier, "EditMenu", false},
                      MenuKey{"AltW", Qt::Key_W, Qt::AltModifier, "WindowMenu", false},
                      MenuKey{"AltH", Qt::Key_H, Qt::AltModifier, "HelpMenu", false},
                      MenuKey{"AltH_ja", Qt::Key_H, Qt::AltModifier, "HelpMenu", true},
                      MenuKey{"F10_ja", Qt::Key_F10, Qt::NoModifier, "FileMenu", true}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
