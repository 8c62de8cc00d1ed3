// The preferences window: its controls, its opening steps, its handlers,
// the Japanese placement and the single instance.
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

#include "mock/QtPrinters.h"
#include "mock/SettingsDefaults.h"

#include "settings/Preferences.h"
#include "shell/MainMenuBar.h"
#include "texts/Texts.h"
#include "windows/preferences/PreferencesWindow.h"

namespace {

// Each test starts from the default settings, and the teardown undoes whatever the test leaves
// behind: preference windows still at the top level, an installed translator and changed
// preferences. Locals such as `PreferencesWindow window;` are destroyed when the test body ends,
// before TearDown runs, so only heap windows (like the one ThePreferencesWindow hands out) are
// found here.
class PreferencesWindowTest : public ::testing::Test {
protected:
    void SetUp() override { SettingsDefaults::restore(); }
    void TearDown() override {
        // No window outlives its test.
        // Collected first: deleting a window also deletes the pop-ups it owns.
        QList<PreferencesWindow*> windows;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<PreferencesWindow*>(widget))
                windows.append(window);
        }
        qDeleteAll(windows);
        // Drops the Japanese or test translation a test may have installed, so the next test
        // builds its window with the English texts.
        Texts::removeTranslator();
        SettingsDefaults::restore();
    }
};

// Pairs a control's object name with the geometry its parent gives it, for the table-driven check
// that follows.
struct Frame {
    QString name;
    QRect frame;
};

TEST_F(PreferencesWindowTest, BuildsItsControlsWhereTheLayoutPutsThem) {
    PreferencesWindow window;
    EXPECT_TRUE(window.isVisible()) << "visible as part of its construction";
    // The width is fixed at 608, and the height is 254 plus whatever the menu bar takes, so the
    // content area keeps 254 pixels whatever height the platform gives the bar.
    EXPECT_EQ(window.size(), QSize(608, 254 + MainMenuBar::barHeight(&window)))
        << "the content area keeps its size below the menu bar";
    EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "not resizable";
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tavi Ai - Preferences"));
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowCloseButtonHint);

    // Frames in parent coordinates at the default font. The EPS check box sits at y 167, above the
    // time-limit row at y 200, although it is listed later.
    const Frame frames[] = {
        {QStringLiteral("Label1"), {26, 20, 568, 20}},
        {QStringLiteral("ConditionsRadioButton_0"), {40, 52, 568, 19}},
        {QStringLiteral("ConditionsRadioButton_1"), {40, 81, 548, 19}},
        {QStringLiteral("ConditionsRadioButton_2"), {40, 110, 548, 19}},
        {QStringLiteral("Separator1"), {26, 151, 562, 4}},
        {QStringLiteral("CheckBoxTimeLimit"), {26, 200, 216, 20}},
        {QStringLiteral("Slider1"), {250, 200, 336, 26}},
        {QStringLiteral("CheckBoxNotEPSCompatible"), {26, 167, 509, 20}},
    };
    // ASSERT rather than EXPECT, because the next line dereferences the widget and a missing name
    // would otherwise crash the run.
    for (const Frame& f : frames) {
        QWidget* widget = window.findChild<QWidget*>(f.name);
        ASSERT_NE(widget, nullptr) << f.name.toStdString();
        EXPECT_EQ(widget->geometry(), f.frame) << f.name.toStdString();
    }
    EXPECT_EQ(window.Label1()->text(),
              QStringLiteral("Conditions for opening an Illustrator file:"));
    EXPECT_TRUE(window.Label1()->font().bold());
    EXPECT_EQ(window.ConditionsRadioButton(0)->text(),
              QStringLiteral("Open with Illustrator.app when the major + minor version matches the "
                             "created version"));
    EXPECT_EQ(window.ConditionsRadioButton(1)->text(),
              QStringLiteral(
                  "Open with Illustrator.app when the major version matches the created version"));
    EXPECT_EQ(window.ConditionsRadioButton(2)->text(),
              QStringLiteral("Always display the notification window without opening the file"));
    EXPECT_EQ(window.CheckBoxNotEPSCompatible()->text(),
              QStringLiteral("Do not detect the compatible version of EPS (v9 and later)"));
    EXPECT_FALSE(window.CheckBoxTimeLimit()->font().bold());
    EXPECT_EQ(window.Slider1()->minimum(), 1);
    EXPECT_EQ(window.Slider1()->maximum(), 10);
    EXPECT_TRUE(window.Slider1()->hasTracking()) << "the value follows the knob while dragging";

    // Focus follows the creation order, not the order on screen.
    EXPECT_EQ(window.CheckBoxTimeLimit()->nextInFocusChain(), window.Slider1());
    EXPECT_EQ(window.Slider1()->nextInFocusChain(), window.CheckBoxNotEPSCompatible());
}

// After the fixture's restore, the defaults are the first condition, the time limit on at 3
// seconds, and the EPS check box checked.
TEST_F(PreferencesWindowTest, OpensWithTheDefaults) {
    PreferencesWindow window;
    EXPECT_TRUE(window.ConditionsRadioButton(0)->isChecked());
    EXPECT_FALSE(window.ConditionsRadioButton(1)->isChecked());
    EXPECT_FALSE(window.ConditionsRadioButton(2)->isChecked());
    EXPECT_TRUE(window.CheckBoxTimeLimit()->isChecked());
    EXPECT_TRUE(window.CheckBoxNotEPSCompatible()->isChecked());
    EXPECT_EQ(window.Slider1()->value(), 3);
    EXPECT_EQ(window.CheckBoxTimeLimit()->text(), QStringLiteral("Read Time Limit: 3 seconds"));
}

// Every preference is set away from its default before the window is built. The later checks show
// that building the window copies them into the controls without writing anything back through the
// handlers; for example, setting the slider to 9 leaves pTimeLimit at 9 and does not re-store it.
TEST_F(PreferencesWindowTest, OpensWithTheCurrentSettingsAndChangesNone) {
    Preferences::pConditionsForOpeningAiFile = 2;
    Preferences::pUseTimeLimit = false;
    Preferences::pTimeLimit = 9;
    Preferences::pIsNotDetectEPSCompatibleVer = false;
    PreferencesWindow window;
    EXPECT_FALSE(window.ConditionsRadioButton(0)->isChecked());
    EXPECT_FALSE(window.ConditionsRadioButton(1)->isChecked());
    EXPECT_TRUE(window.ConditionsRadioButton(2)->isChecked());
    EXPECT_FALSE(window.CheckBoxTimeLimit()->isChecked());
    EXPECT_FALSE(window.CheckBoxNotEPSCompatible()->isChecked());
    EXPECT_EQ(window.Slider1()->value(), 9);
    EXPECT_EQ(window.CheckBoxTimeLimit()->text(), QStringLiteral("Read Time Limit: 9 seconds"));
    EXPECT_EQ(Preferences::pConditionsForOpeningAiFile, 2);
    EXPECT_FALSE(Preferences::pUseTimeLimit);
    EXPECT_EQ(Preferences::pTimeLimit, 9);
    EXPECT_FALSE(Preferences::pIsNotDetectEPSCompatibleVer);
}

// There is no OK or apply step: each click writes into Preferences straight away.
TEST_F(PreferencesWindowTest, EachControlStoresItsValueAtOnce) {
    Preferences::pConditionsForOpeningAiFile = 2;
    PreferencesWindow window;
    window.ConditionsRadioButton(1)->click();
    EXPECT_EQ(Preferences::pConditionsForOpeningAiFile, 1);
    EXPECT_FALSE(window.ConditionsRadioButton(2)->isChecked());
    window.ConditionsRadioButton(0)->click();
    EXPECT_EQ(Preferences::pConditionsForOpeningAiFile, 0);

    // Unchecking the time limit clears only pUseTimeLimit. The slider stays enabled and keeps both
    // its value and the stored 3.
    window.CheckBoxTimeLimit()->click();
    EXPECT_FALSE(Preferences::pUseTimeLimit);
    EXPECT_TRUE(window.Slider1()->isEnabled());
    EXPECT_EQ(window.Slider1()->value(), 3);
    EXPECT_EQ(window.CheckBoxTimeLimit()->text(), QStringLiteral("Read Time Limit: 3 seconds"));
    EXPECT_EQ(Preferences::pTimeLimit, 3);

    // The box starts checked after the fixture's restore, so one click clears the flag.
    window.CheckBoxNotEPSCompatible()->click();
    EXPECT_FALSE(Preferences::pIsNotDetectEPSCompatibleVer);
}

// Each right-arrow press from the default 3 steps by one, giving 4 to 7, and each value is stored
// and shown in the caption before the next press.
TEST_F(PreferencesWindowTest, TheSliderStoresEachWholeValueWhileDragged) {
    PreferencesWindow window;
    QSlider* slider = window.Slider1();
    slider->setFocus();
    for (int expected = 4; expected <= 7; ++expected) {
        QTest::keyClick(slider, Qt::Key_Right);
        EXPECT_EQ(Preferences::pTimeLimit, expected);
        EXPECT_EQ(window.CheckBoxTimeLimit()->text(),
                  QStringLiteral("Read Time Limit: %1 seconds").arg(expected));
    }
    // Holding the slider down and moving its position stands in for a drag. Because tracking is
    // on, the value changes during the move, and the store happens then.
    slider->setSliderDown(true);
    slider->setSliderPosition(2);
    EXPECT_EQ(Preferences::pTimeLimit, 2) << "live: stored before the knob is released";
    slider->setSliderDown(false);
    // setSlider both moves the slider and stores the value, just as user input does.
    window.setSlider(10);
    EXPECT_EQ(slider->value(), 10);
    EXPECT_EQ(Preferences::pTimeLimit, 10);
}

// Stored values outside the radio buttons' indices 0 to 2 and the slider's range 1 to 10 are
// opened as they are. No radio button is checked, the caption shows the stored 0 rather than the
// slider's minimum of 1, and nothing is clamped back into Preferences on opening.
TEST_F(PreferencesWindowTest, HandEditedValuesOutsideTheRangesOpenAndStay) {
    Preferences::pConditionsForOpeningAiFile = 7;
    Preferences::pTimeLimit = 0;
    PreferencesWindow window;
    for (int index = 0; index < 3; ++index)
        EXPECT_FALSE(window.ConditionsRadioButton(index)->isChecked()) << index;
    EXPECT_EQ(window.CheckBoxTimeLimit()->text(), QStringLiteral("Read Time Limit: 0 seconds"));
    EXPECT_EQ(Preferences::pConditionsForOpeningAiFile, 7);
    EXPECT_EQ(Preferences::pTimeLimit, 0);
    // A click still stores its button's index, and the three buttons still exclude each other.
    window.ConditionsRadioButton(0)->click();
    EXPECT_EQ(Preferences::pConditionsForOpeningAiFile, 0)
        << "the user can still choose any member";
    window.ConditionsRadioButton(2)->click();
    EXPECT_FALSE(window.ConditionsRadioButton(0)->isChecked()) << "still one group";
}

// In Japanese the slider moves left and ends at 456; it starts after the
// time-limit caption, whose number it must never cover.
void expectJapaneseTimeLimitRow(PreferencesWindow& window) {
    // QRect::right() is left + width - 1, so a right edge of 455 means the slider ends just before
    // x 456.
    QCheckBox* box = window.CheckBoxTimeLimit();
    const QRect slider = window.Slider1()->geometry();
    EXPECT_LT(slider.left(), 250) << "moved to the left";
    EXPECT_EQ(slider.right(), 455);
    EXPECT_EQ(slider.top(), 200);
    EXPECT_LT(box->geometry().right(), slider.left()) << "the slider starts after the caption";
    EXPECT_GT(slider.width(), 150) << "and keeps room to move";
    // The captions for 1 and 10 seconds differ in length. Both must fit in the check box at the
    // slider's single position, and the last check shows that changing the number does not move
    // the slider.
    for (const int n : {1, 10}) {
        window.setSlider(n);
        EXPECT_GE(box->width(), box->sizeHint().width())
            << "the whole caption shows for " << n << " seconds";
    }
    EXPECT_EQ(window.Slider1()->geometry(), slider) << "the number does not move the slider";
}

// The window is built once with each extreme stored limit, because the caption shown at opening
// depends on it. Only the slider moves: the check box stays at (26, 200) and the window keeps its
// size.
TEST_F(PreferencesWindowTest, JapaneseMovesOnlyTheTimeLimitRow) {
    ASSERT_TRUE(Texts::installTranslator(QLocale(QLocale::Japanese, QLocale::Japan)));
    for (const qint64 limit : {1, 10}) {
        Preferences::pTimeLimit = limit;
        PreferencesWindow window;
        expectJapaneseTimeLimitRow(window);
        EXPECT_EQ(window.CheckBoxTimeLimit()->pos(), QPoint(26, 200));
        EXPECT_EQ(window.size(), QSize(608, 254 + MainMenuBar::barHeight(&window)))
            << "the content area keeps its size below the menu bar";
        EXPECT_NE(window.windowTitle(), QStringLiteral("Tavi Ai - Preferences"))
            << "the Japanese title";
    }
}

// The test translation keeps every text in English, so the title stays English while the
// time-limit row still moves. That shows the layout switch is read from the translation apart from
// the visible texts.
TEST_F(PreferencesWindowTest, TheLanguageSwitchIgnoresLetterCase) {
    // A test table beside this file: "JA" as the switch, all texts English.
    ASSERT_TRUE(Texts::installTranslator(QLocale(QLocale::Luxembourgish)));
    PreferencesWindow window;
    expectJapaneseTimeLimitRow(window);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tavi Ai - Preferences"));
}

// Within one pixel on each axis, allowing for integer rounding when an odd size is centred.
TEST_F(PreferencesWindowTest, IsCentredOnTheMainScreen) {
    PreferencesWindow window;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(qAbs(window.geometry().center().x() - area.center().x()), 1);
    EXPECT_LE(qAbs(window.geometry().center().y() - area.center().y()), 1);
}

// The first call creates and shows the window, and later calls return the same one while it is
// open; Show on the open window does not replace it.
TEST_F(PreferencesWindowTest, ThereIsAtMostOneAndAClosedOneIsGone) {
    PreferencesWindow* first = ThePreferencesWindow();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    first->Show();
    EXPECT_EQ(ThePreferencesWindow(), first);
    EXPECT_EQ(ThePreferencesWindow(), first);
    first->CheckBoxTimeLimit()->click();
    EXPECT_FALSE(Preferences::pUseTimeLimit);

    // QPointer turns null once the window is destroyed, so the test can watch the closed window
    // without holding a dangling pointer.
    QPointer<PreferencesWindow> watch(first);
    EXPECT_TRUE(first->close());
    // The new window reads the settings as they are now, not the first window's controls: slider
    // at 6, and the time limit off from the earlier click.
    Preferences::pTimeLimit = 6; // changed elsewhere meanwhile
    PreferencesWindow* second = ThePreferencesWindow();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, watch.data()) << "a closed window is never handed out again";
    EXPECT_EQ(second->Slider1()->value(), 6);
    EXPECT_FALSE(second->CheckBoxTimeLimit()->isChecked());
    // QTRY_VERIFY keeps processing events while it polls, so a deletion that runs through the
    // event loop has time to happen.
    QTRY_VERIFY(watch.isNull()); // and it is not kept alive
    EXPECT_EQ(ThePreferencesWindow(), second);
}

} // namespace
