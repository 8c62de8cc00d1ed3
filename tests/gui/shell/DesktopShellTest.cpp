// The shell on a desktop: the About panel, the program's own icon, the tray
// icon bringing back the window the user works in (also past a chooser
// window's modal loop), and the Edit menu's enabling.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include "gui/shell/ShellFixture.h"
#include "mock/QtPrinters.h"
#include "shell/AboutPanel.h"
#include "shell/MainMenuBar.h"
#include "shell/MyApplicationDelegate.h"
#include "shell/ProgramInfo.h"
#include "shell/ShellAppHost.h"
#include "support/widgets/ModalExemption.h"
#include "windows/preferences/PreferencesWindow.h"

namespace {

// Only visible panels count, so a closed panel that has not yet been destroyed does not make the
// count look like two.
QList<AboutPanel*> openAboutPanels() {
    QList<AboutPanel*> panels;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* panel = qobject_cast<AboutPanel*>(widget); panel && panel->isVisible())
            panels.append(panel);
    }
    return panels;
}

// Points the host's resources at the bundle's resource directory, fixed at build time, so the icon
// and other files are found. Teardown deletes any About panel a test left open before the base
// fixture cleans up.
class DesktopShellTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        host.resources = QStringLiteral(TAVI_BUNDLE_DIR "/Contents/Resources");
    }
    void TearDown() override {
        for (AboutPanel* panel : openAboutPanels())
            delete panel;
        ShellTest::TearDown();
    }
};

// --- About ------------------------------------------------------------------

TEST_F(DesktopShellTest, AboutOpensOnePanelHoweverOftenItIsChosen) {
    // The menu handlers are installed first, so the menu action and the direct calls reach the
    // same handler. Three requests by two routes must still leave one panel.
    app->_ApplicationAddMenuHandlers();
    app->_AppAbout_Action();
    AppAbout()->trigger();
    app->_AppAbout_Action();
    ASSERT_EQ(openAboutPanels().size(), 1);
    AboutPanel* panel = openAboutPanels().first();
    panel->close();
    // Runs any deferred deletion the close queued, so the closed panel is truly gone before the
    // next request.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(openAboutPanels().isEmpty());
    app->_AppAbout_Action();
    EXPECT_EQ(openAboutPanels().size(), 1) << "a closed panel makes way for a new one";
}

// One language case: the test-name suffix, whether to install the Japanese translator, and the
// expected title and version text.
struct AboutLanguage {
    const char* name;
    bool japanese;
    const char* title;
    const char* version;
};

class AboutLanguages : public DesktopShellTest,
                       public ::testing::WithParamInterface<AboutLanguage> {};

// Waits for the panel to be exposed so its widths and heights are the ones the layout settled on.
TEST_P(AboutLanguages, PanelIsSizedToItsTranslatedTexts) {
    if (GetParam().japanese) {
        ASSERT_TRUE(Texts::installTranslator(QLocale(QLocale::Japanese, QLocale::Japan)));
    }
    AboutPanel* panel = ShowAboutPanel();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    EXPECT_EQ(panel->windowTitle(), QString::fromUtf8(GetParam().title));
    EXPECT_EQ(panel->NameLabel()->text(), QStringLiteral("Tavi Ai"));
    EXPECT_EQ(panel->VersionLabel()->text(), QString::fromUtf8(GetParam().version));
    for (QLabel* label : {panel->NameLabel(), panel->VersionLabel()}) {
        EXPECT_FALSE(label->wordWrap()) << label->objectName().toStdString();
        // A label is fully shown when its width reaches its text's advance in its own font. A
        // height under two font lines rules out wrapping onto a second line.
        EXPECT_GE(label->width(), QFontMetrics(label->font()).horizontalAdvance(label->text()))
            << label->objectName().toStdString() << " shows its whole text";
        EXPECT_LE(label->height(), 2 * QFontMetrics(label->font()).height()) << "on one line";
    }
    EXPECT_GE(panel->width(),
              QFontMetrics(panel->font()).horizontalAdvance(panel->windowTitle()) + 100)
        << "room for the title beside the title bar's buttons";
    // Equal minimum and maximum sizes mean the panel cannot be resized.
    EXPECT_EQ(panel->minimumSize(), panel->maximumSize()) << "sized to its contents, no more";
    EXPECT_FALSE(panel->isModal());
}

INSTANTIATE_TEST_SUITE_P(
    Languages, AboutLanguages,
    ::testing::Values(AboutLanguage{"en", false, "About Tavi Ai", "Version 3.0.0 (190)"},
                      AboutLanguage{"ja", true, "Tavi Ai について", "バージョン 3.0.0 (190)"}),
    [](const auto& param) { return std::string(param.param.name); });

// --- The program's own icon ---------------------------------------------------

TEST_F(DesktopShellTest, TheIconIsTheProgramsOwn) {
    // The reference picture, read straight from the bundle's resources.
    const QImage shipped(QStringLiteral(TAVI_BUNDLE_DIR "/Contents/Resources/AppIcon.png"));
    ASSERT_FALSE(shipped.isNull()) << "the bundle carries the icon";
    const QIcon icon = ProgramInfo::icon();
    ASSERT_FALSE(icon.isNull());
    // The same picture: compared where the drawing differs from place to place.
    const auto same = [&shipped](const QImage& image) {
        for (const auto& [x, y] : {std::pair{0.5, 0.5}, {0.12, 0.5}, {0.5, 0.72}, {0.45, 0.44}}) {
            const QColor a = image.pixelColor(int(x * image.width()), int(y * image.height()));
            const QColor b =
                shipped.pixelColor(int(x * shipped.width()), int(y * shipped.height()));
            // Scaled pictures blend neighbouring pixels a little.
            if (std::abs(a.red() - b.red()) > 24 || std::abs(a.green() - b.green()) > 24 ||
                std::abs(a.blue() - b.blue()) > 24)
                return false;
        }
        return true;
    };
    // Rendered at 256 by 256 with a device ratio of 1, so the sample points fall on the scaled
    // picture itself.
    EXPECT_TRUE(same(icon.pixmap(QSize(256, 256), 1.0).toImage()));

    AboutPanel* panel = ShowAboutPanel();
    const QPixmap shown = panel->IconLabel()->pixmap();
    ASSERT_FALSE(shown.isNull()) << "the About panel shows it";
    EXPECT_TRUE(same(shown.toImage()));

    // Building the delegate creates its tray icon, which is checked here for the same picture and
    // a tooltip.
    MyApplicationDelegate delegate;
    ASSERT_NE(delegate.tray(), nullptr);
    EXPECT_TRUE(same(delegate.tray()->icon().pixmap(QSize(256, 256), 1.0).toImage()))
        << "and so does the tray";
    EXPECT_EQ(delegate.tray()->toolTip(), QStringLiteral("Tavi Ai"));

    QFile desktop(QStringLiteral(TAVI_TRANSLATIONS_DIR "/../resources/linux/tavi-ai.desktop.in"));
    ASSERT_TRUE(desktop.open(QIODevice::ReadOnly));
    // Splitting on line feeds requires the whole line to be exactly the icon entry, not merely
    // contain it.
    EXPECT_TRUE(desktop.readAll().split('\n').contains("Icon=tavi-ai"))
        << "the desktop entry names the icon the installation puts in the icon theme";
}

// --- Bringing the program to the front ---------------------------------------

class FrontTest : public ::testing::Test {
protected:
    // A host built with two empty arguments; these tests call only setFrontmost, without the shell
    // fixture.
    ShellAppHost host{{}, {}};
};

// Both the modal dialog and its owner are minimised. Bringing the program forward must restore
// both, since a restored dialog over a minimised owner would leave the owner hidden.
TEST_F(FrontTest, BringsBackAMinimisedModalWindowAndTheWindowItHangsFrom) {
    QWidget owner(nullptr, Qt::Window);
    owner.show();
    auto* dialog = new QDialog(&owner);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    owner.showMinimized();
    dialog->showMinimized();
    ASSERT_TRUE(dialog->isMinimized());

    host.setFrontmost();
    EXPECT_FALSE(dialog->isMinimized());
    EXPECT_FALSE(owner.isMinimized());
    delete dialog;
}

TEST_F(FrontTest, BringsBackAMinimisedWindowWhenNoneIsActive) {
    // The tray icon's own window stands first and is no window to bring back.
    QWidget trayLike(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
    trayLike.show();
    QWidget window(nullptr, Qt::Window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.showMinimized();
    // Clearing the active window forces setFrontmost to choose a window by itself, and it must
    // skip the frameless tray-like window.
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);

    host.setFrontmost();
    EXPECT_FALSE(window.isMinimized());
}

// host.frontmostRequests counts the host's requests to come to the front. Trigger and DoubleClick
// each add one; Context adds none.
TEST_F(DesktopShellTest, ClickOnTheTrayIconBringsTheProgramToTheFront) {
    MyApplicationDelegate delegate;
    ASSERT_NE(delegate.tray(), nullptr);
    for (const auto reason : {QSystemTrayIcon::Trigger, QSystemTrayIcon::DoubleClick}) {
        const int before = host.frontmostRequests;
        // Emitting the signal directly stands in for the platform reporting a click on the icon.
        emit delegate.tray()->activated(reason);
        EXPECT_EQ(host.frontmostRequests, before + 1) << reason;
    }
    const int before = host.frontmostRequests;
    emit delegate.tray()->activated(QSystemTrayIcon::Context);
    EXPECT_EQ(host.frontmostRequests, before) << "the menu's click shows the menu only";
}

// A window that counts the clicks that reach it.
class ClickCounter : public QWidget {
public:
    // A top-level window of 120 by 80, so the click point (10, 10) used below lies inside it.
    ClickCounter() : QWidget(nullptr, Qt::Window) { resize(120, 80); }
    int clicks = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++clicks; }
};

TEST(ModalExemption, AnExemptWindowTakesClicksWhileAnotherIsApplicationModal) {
    ClickCounter plain;
    ClickCounter exempt;
    // The exemption is applied before any modal window exists. The checks show it then makes the
    // window transient for whichever application-modal window is current.
    ModalExemption::apply(&exempt);
    for (ClickCounter* window : {&plain, &exempt}) {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    QDialog modal;
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&modal));

    // QTRY_COMPARE waits, because the new transient parent is set only after the modal window
    // shows, through the event loop.
    QTRY_COMPARE(exempt.windowHandle()->transientParent(), modal.windowHandle());
    QTest::mouseClick(plain.windowHandle(), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseClick(exempt.windowHandle(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(plain.clicks, 0) << "Qt blocks the others";
    EXPECT_EQ(exempt.clicks, 1);

    // The next modal window takes over.
    modal.hide();
    QDialog next;
    next.setWindowModality(Qt::ApplicationModal);
    next.show();
    // The first modal window was hidden, so the exemption follows the new one without a new call
    // to apply.
    QTRY_COMPARE(exempt.windowHandle()->transientParent(), next.windowHandle());
    QTest::mouseClick(exempt.windowHandle(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(exempt.clicks, 2);
}

// Sheets and alerts come and go over a chooser window; the exempt window
// must take clicks before, while and after each of them, and hang from the
// chooser again once they are gone, whether they were hidden or deleted.
TEST(ModalExemption, AnExemptWindowOutlivesTheSheetsAndAlertsOverTheModalWindow) {
    ClickCounter exempt;
    ModalExemption::apply(&exempt);
    exempt.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&exempt));
    QDialog chooser;
    chooser.setWindowModality(Qt::ApplicationModal);
    chooser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
    QTRY_COMPARE(exempt.windowHandle()->transientParent(), chooser.windowHandle());

    int expected = 0;
    // Deleted, hidden, deleted covers both ways a sheet can go, and also a deletion that follows a
    // hidden sheet.
    for (const bool deleted : {true, false, true}) {
        auto* sheet = new QDialog(&chooser);
        sheet->setWindowModality(Qt::WindowModal);
        sheet->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
        QTRY_COMPARE(exempt.windowHandle()->transientParent(), sheet->windowHandle());
        QTest::mouseClick(exempt.windowHandle(), Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_EQ(exempt.clicks, ++expected) << "while the sheet is up";
        if (deleted)
            delete sheet;
        else
            sheet->hide();
        QTRY_COMPARE(exempt.windowHandle()->transientParent(), chooser.windowHandle());
        QTest::mouseClick(exempt.windowHandle(), Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_EQ(exempt.clicks, ++expected) << "after the sheet";
        // A hidden sheet is deleted only after the checks, so each turn of the loop leaves no
        // sheet behind.
        if (!deleted)
            delete sheet;
    }

    // Once no modal window is left the window hangs from nothing again.
    chooser.hide();
    // The cast gives both sides of QTRY_COMPARE the same pointer type.
    QTRY_COMPARE(exempt.windowHandle()->transientParent(), static_cast<QWindow*>(nullptr));
    QTest::mouseClick(exempt.windowHandle(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(exempt.clicks, ++expected);
}

TEST_F(DesktopShellTest, PreferencesFromTheTrayWorkWhileAChooserWindowIsUp) {
    QDialog chooser;
    chooser.setWindowModality(Qt::ApplicationModal);
    chooser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));

    MyApplicationDelegate delegate;
    // Builds the tray menu. With a modal chooser up, its single item must still be enabled and
    // open the preferences.
    delegate.Event_applicationDockMenu();
    ASSERT_EQ(delegate.items.size(), 1);
    EXPECT_TRUE(delegate.items.first()->isEnabled());
    delegate.items.first()->trigger();
    PreferencesWindow* window = ThePreferencesWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // Hanging from the chooser is what keeps the chooser's modality from blocking clicks on the
    // preferences window.
    QTRY_COMPARE(window->windowHandle()->transientParent(), chooser.windowHandle());

    QCheckBox* box = window->CheckBoxTimeLimit();
    ASSERT_TRUE(box->isChecked());
    // The click point is the check box's centre in window coordinates, because the click is sent
    // to the window's handle.
    const QPoint centre = box->mapTo(window, box->rect().center());
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, centre);
    EXPECT_FALSE(box->isChecked()) << "the click reached the check box";
    EXPECT_FALSE(Preferences::pUseTimeLimit);
    window->close();
}

// --- Edit menu ---------------------------------------------------------------

bool enabled(const char* item) {
    // Looks up the menu bar item by its object name; the lookups here assume the item exists.
    return TheMainMenuBar().item(QLatin1String(item))->isEnabled();
}

TEST(EditMenu, ItemsAreOnOnlyWhereTheFocusedControlCanTakeThem) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* list = new QTableWidget(3, 1);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* check = new QCheckBox(QStringLiteral("option"));
    auto* field = new QLineEdit;
    auto* readOnly = new QLineEdit;
    readOnly->setReadOnly(true);
    // The casts give the initializer list a single element type.
    for (QWidget* w : {static_cast<QWidget*>(list), static_cast<QWidget*>(check),
                       static_cast<QWidget*>(field), static_cast<QWidget*>(readOnly)})
        layout->addWidget(w);
    window.show();
    // Activation is waited for because QApplication::focusWidget reports focus only inside the
    // active window.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const char* items[] = {"EditUndo",  "EditRedo",  "EditCut",      "EditCopy",
                           "EditPaste", "EditClear", "EditSelectAll"};

    // Each case names the control to focus and the expected enabled state of every item, in the
    // order of items.
    const struct {
        QWidget* focus;
        QList<bool> on; // in the order of items
    } cases[] = {
        {check, {false, false, false, false, false, false, false}},
        {list, {false, false, false, false, false, false, false}},
        // Copy needs a selection; neither field has one yet.
        {field, {true, true, true, false, true, false, true}},
        {readOnly, {false, false, false, false, false, false, true}},
    };
    for (const auto& c : cases) {
        c.focus->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), c.focus);
        for (qsizetype i = 0; i < c.on.size(); ++i)
            EXPECT_EQ(enabled(items[i]), c.on.at(i))
                << items[i] << " with the focus on " << c.focus->metaObject()->className();
        // The menu judges again as it opens.
        TheMainMenuBar().item(QStringLiteral("EditCopy"))->setEnabled(!c.on.at(3));
        emit TheMainMenuBar().item(QStringLiteral("EditMenu"))->menu()->aboutToShow();
        EXPECT_EQ(enabled("EditCopy"), c.on.at(3));
    }

    // Text is given and selected in the read-only field, so Copy now has a selection to take.
    readOnly->setText(QStringLiteral("text"));
    readOnly->setFocus();
    readOnly->selectAll();
    EXPECT_TRUE(enabled("EditCopy")) << "a selection to copy";

    // Focus moves away and back so the menu judges the list again with its new selection mode:
    // Select All is enabled for a multi-row list, while Copy stays off.
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setFocus();
    check->setFocus();
    list->setFocus();
    EXPECT_TRUE(enabled("EditSelectAll")) << "a list that selects many rows";
    EXPECT_FALSE(enabled("EditCopy"));
}

} // namespace
