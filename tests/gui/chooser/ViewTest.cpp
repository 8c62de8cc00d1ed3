// Filling the chooser window: labels, badge, height, bubble, Photoshop
// layout, and what a refresh keeps.

#include <QApplication>
#include <QPalette>
#include <QPointer>
#include <QTest>
#include <QWindow>

#include "ChooserFixture.h"
#include "support/widgets/FontGrowth.h"
#include "texts/Localized.h"
#include "windows/chooser/AttachedWindow.h"

namespace {

// Plain fixture for the window tests that need no parameter.
class ViewTest : public ChooserFixture {};

// State of a window that has never been filled: empty value labels, no rows, both action buttons
// disabled, the Ignore button and progress wheel hidden, a fixed width of 460, and no close,
// minimise or maximise buttons in the title bar.
TEST_F(ViewTest, RightAfterCreation) {
    InfoWindow w;
    EXPECT_TRUE(w.LabelFileName()->text().isEmpty());
    EXPECT_TRUE(w.LabelCreated()->text().isEmpty());
    EXPECT_TRUE(w.LabelSaved()->text().isEmpty());
    EXPECT_EQ(w.Label1()->text(), QStringLiteral("Created:"));
    EXPECT_EQ(w.Label2()->text(), QStringLiteral("Compatible:"));
    EXPECT_EQ(w.Listbox1()->rowCount(), 0);
    EXPECT_FALSE(w.OpenButton()->isEnabled());
    EXPECT_FALSE(w.QuitButton()->isEnabled());
    EXPECT_TRUE(w.IgnoreButton()->isHidden());
    EXPECT_TRUE(w.ProgressWheel1()->isHidden());
    EXPECT_FALSE(w.CheckBox1()->isChecked() || w.CheckBox2()->isChecked() ||
                 w.CheckBox3()->isChecked());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tavi Ai - Notification"));
    EXPECT_EQ(w.minimumWidth(), 460);
    EXPECT_EQ(w.maximumWidth(), 460);
    EXPECT_EQ(w.maximumHeight(), 32000);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(w.Listbox1()->geometry(), QRect(20, 94, 420, 131));
    EXPECT_EQ(w.IgnoreButton()->geometry(), QRect(276, 350, 164, 20));
}

// The menu bar height is added so the content area is exactly 500 high, 100 more than in the
// layout above. The list grows by that 100 (131 to 231), controls below it move down, and
// MoreButton and Canvas1 at the top stay where they were.
TEST_F(ViewTest, GrowingTheWindowMovesTheBottomControls) {
    InfoWindow w;
    w.show();
    w.resize(460, 500 + MainMenuBar::barHeight(&w));
    QApplication::processEvents();
    EXPECT_EQ(w.Listbox1()->geometry(), QRect(20, 94, 420, 231));
    EXPECT_EQ(w.OpenButton()->geometry(), QRect(300, 336, 140, 20));
    EXPECT_EQ(w.CheckBox3()->geometry(), QRect(20, 450, 248, 20));
    EXPECT_EQ(w.IgnoreButton()->y(), 450);
    EXPECT_EQ(w.MoreButton()->geometry(), QRect(370, 12, 70, 20));
    EXPECT_EQ(w.Canvas1()->geometry(), QRect(17, 13, 46, 46));
}

// In Japanese the Ignore button sits on CheckBox3's row and follows the bottom edge. Label1
// narrows to 50 and the value labels start at 101. A second SetView(true) leaves that 101 as it
// is.
TEST_F(ViewTest, JapaneseLayout) {
    ASSERT_TRUE(Texts::installTranslator(QLocale(QLocale::Japanese, QLocale::Japan)));
    InfoWindow& w = open(document(QStringLiteral("a.ai"), QStringLiteral("25.2.0")));
    EXPECT_EQ(w.IgnoreButton()->geometry(), QRect(276, w.CheckBox3()->y(), 164, 20))
        << "where English has it (JapaneseTimeOutTest)";
    EXPECT_TRUE(w.isAnchoredToBottom(w.IgnoreButton()));
    EXPECT_EQ(w.Label1()->width(), 50);
    EXPECT_EQ(w.LabelCreated()->x(), 101);
    EXPECT_EQ(w.LabelSaved()->x(), 101);
    w.SetView(true); // the offsets apply once
    EXPECT_EQ(w.LabelCreated()->x(), 101);
}

// The stored width of 450 is below the minimum, so the window is 460. Clearing the setting before
// Cancel shows that Cancel writes back the window's own width.
TEST_F(ViewTest, WidthComesFromTheSettingsAndGoesBackOnClosing) {
    Preferences::pInfoWindowWidth = 450;
    InfoWindow& w = open(document(QStringLiteral("a.ai"), QStringLiteral("25.2.0")));
    EXPECT_EQ(w.width(), 460); // the minimum width wins
    Preferences::pInfoWindowWidth = 0;
    w.CancelButton_Pressed();
    EXPECT_EQ(Preferences::pInfoWindowWidth, 460);
}

// The check boxes take their state from the preferences on the first fill. A refresh through
// SetView(true) leaves CheckBox1 ticked after its preference is turned off.
TEST_F(ViewTest, CheckBoxesFollowTheSettingsOnTheFirstFillOnly) {
    Preferences::pAllowOpeningInHigherVersion = true;
    Preferences::pActivateTheQuitButton = true;
    InfoWindow& w = open(document(QStringLiteral("a.ai"), QStringLiteral("25.2.0")));
    EXPECT_TRUE(w.CheckBox1()->isChecked());
    EXPECT_FALSE(w.CheckBox2()->isChecked());
    EXPECT_TRUE(w.CheckBox3()->isChecked());
    Preferences::pAllowOpeningInHigherVersion = false;
    w.SetView(true);
    EXPECT_TRUE(w.CheckBox1()->isChecked());
}

// A window with no record throws std::logic_error from SetView(false).
TEST_F(ViewTest, FillingWithoutARecordFailsInsteadOfCrashing) {
    InfoWindow w;
    EXPECT_THROW(w.SetView(false), std::logic_error);
}

// Showing the option area adds 114 to both the height and the minimum height. Separator1 stays put
// while the check boxes follow the bottom edge. Hiding the area restores the earlier height.
TEST_F(ViewTest, ShowOptionAddsAndRemovesTheOptionArea) {
    InfoWindow& w = open(document(QStringLiteral("a.ai"), QStringLiteral("25.2.0")));
    const int height = w.height();
    const int separator = w.Separator1()->y();
    w.ShowOption(true, true);
    EXPECT_EQ(w.height(), height + 114);
    EXPECT_EQ(w.minimumHeight(), height + 114);
    EXPECT_EQ(w.Separator1()->y(), separator);
    EXPECT_FALSE(w.isAnchoredToBottom(w.Separator1()));
    EXPECT_TRUE(w.isAnchoredToBottom(w.CheckBox1()));
    w.ShowOption(false, false);
    EXPECT_EQ(w.height(), height);
}

// The delay is written with one decimal: 0.54 becomes 0.5 in the osascript command the fake shell
// records.
TEST_F(ViewTest, DelayAsRunsTheScriptDelay) {
    InfoWindow w;
    w.DelayAS(0.54);
    EXPECT_EQ(shell.commands, QStringList{QStringLiteral("osascript -e 'delay 0.5'")});
}

// created and mode go into document(); showAlertIcon is open()'s second argument; badge is what
// alertIconKind reports: "stop", "caution" or empty for none.
struct BadgeCase {
    const char* created;
    qint64 mode;
    bool showAlertIcon;
    const char* badge;
};

class Badge : public ChooserFixture, public ::testing::WithParamInterface<BadgeCase> {};

TEST_P(Badge, StopOrCaution) {
    const BadgeCase& c = GetParam();
    InfoWindow& w =
        open(document(QStringLiteral("a.ai"), QLatin1String(c.created), QString(), c.mode),
             c.showAlertIcon);
    EXPECT_EQ(alertIconKind(w), QLatin1String(c.badge));
}

// Traced: with the alert icon, created 22.0.0 gives "stop" in mode 0, as does 21.0.2 in mode 3.
// Without the alert icon there is no badge, even for 22.0.0 or mode 12. A 25.2.0 document in mode
// 0 gets none. Modes 1, 4, 5, 11 and 12 give "caution", also when no version was read.
INSTANTIATE_TEST_SUITE_P(
    Rules, Badge,
    ::testing::Values(BadgeCase{"22.0.0", 0, true, "stop"}, BadgeCase{"21.0.2", 3, true, "stop"},
                      BadgeCase{"22.0.0", 0, false, ""}, BadgeCase{"25.2.0", 0, true, ""},
                      BadgeCase{"25.2.0", 1, true, "caution"},
                      BadgeCase{"25.2.0", 4, true, "caution"}, BadgeCase{"", 5, true, "caution"},
                      BadgeCase{"", 11, true, "caution"}, BadgeCase{"25.2.0", 12, true, "caution"},
                      BadgeCase{"25.2.0", 12, false, ""}));

// A refresh with a record whose mode is document()'s default keeps the caution badge from the
// earlier fill.
TEST_F(ViewTest, RefreshKeepsTheBadgeOfAnEarlierFill) {
    FileClassPtr fc =
        document(QStringLiteral("a.ai"), QStringLiteral("25.2.0"), QString(), kModeNoMatchingMajor);
    InfoWindow& w = open(fc);
    ASSERT_EQ(alertIconKind(w), QStringLiteral("caution"));
    w.theFileClass = document(QStringLiteral("a.ai"), QStringLiteral("25.2.0"));
    w.SetView(true);
    EXPECT_EQ(alertIconKind(w), QStringLiteral("caution"));
}

TEST_F(ViewTest, VersionLabels) {
    InfoWindow& w =
        open(document(QStringLiteral("a.ai"), QStringLiteral("22.0.0"), QStringLiteral("17.0")));
    EXPECT_EQ(w.LabelFileName()->text(), QStringLiteral("a.ai"));
    EXPECT_EQ(w.LabelCreated()->text(), QStringLiteral("Illustrator CC 2018 (22.0.0)"));
    EXPECT_EQ(w.LabelSaved()->text(), QStringLiteral("Illustrator CC (17.0)"));
    EXPECT_EQ(w.LabelCreated()->font().pixelSize(), 17);
    EXPECT_EQ(w.LabelSaved()->font().pixelSize(), 14);
}

// kind goes into fc->Kind, epsSetting into pIsNotDetectEPSCompatibleVer, lower into
// IsSavedLowerVersion; savedRed expects the compatible label in red.
struct HintCase {
    const char* name;
    const char* kind;
    const char* created;
    const char* saved;
    bool epsSetting;
    bool lower;
    const char* createdText;
    const char* savedText;
    bool savedRed;
};

class Hints : public ChooserFixture, public ::testing::WithParamInterface<HintCase> {};

// The created label is grey 108 exactly when no created version exists, and is then 13 px. The
// compatible label is red when savedRed is set, otherwise grey when empty; in the remaining case
// its colour is not checked.
TEST_P(Hints, GreyHintsAndRedCompatibleVersion) {
    const HintCase& c = GetParam();
    Preferences::pIsNotDetectEPSCompatibleVer = c.epsSetting;
    FileClassPtr fc =
        document(QStringLiteral("a.eps"), QLatin1String(c.created), QLatin1String(c.saved));
    fc->Kind = QLatin1String(c.kind);
    fc->IsSavedLowerVersion = c.lower;
    InfoWindow& w = open(fc);
    EXPECT_EQ(w.LabelCreated()->text(), QLatin1String(c.createdText));
    EXPECT_EQ(w.LabelSaved()->text(), QLatin1String(c.savedText));
    const QColor grey(108, 108, 108);
    EXPECT_EQ(w.LabelCreated()->palette().color(QPalette::WindowText) == grey,
              QByteArray(c.created).isEmpty());
    if (QByteArray(c.created).isEmpty()) {
        EXPECT_EQ(w.LabelCreated()->font().pixelSize(), 13);
    }
    const QColor saved = w.LabelSaved()->palette().color(QPalette::WindowText);
    if (c.savedRed) {
        EXPECT_EQ(saved, QColor(255, 0, 0));
    } else if (QByteArray(c.saved).isEmpty()) {
        EXPECT_EQ(saved, grey);
    }
}

// Traced: with no versions both labels read "Refer to the more info". An EPS file without a
// compatible version, with EPS detection turned off, suggests turning that setting off; with
// detection on, the generic hint shows. A downgraded file shows its compatible version in red, and
// the EPS hint turns red in the same way.
INSTANTIATE_TEST_SUITE_P(
    Labels, Hints,
    ::testing::Values(HintCase{"both_missing", "Ai", "", "", true, false, "Refer to the more info",
                               "Refer to the more info", false},
                      HintCase{"eps_not_detected", "EPS", "25.2.0", "", true, false,
                               "Illustrator 2021 (25.2.0)",
                               "Turn off EPS compatible version detection", false},
                      HintCase{"eps_detection_on", "EPS", "25.2.0", "", false, false,
                               "Illustrator 2021 (25.2.0)", "Refer to the more info", false},
                      HintCase{"downgraded", "Ai", "25.2.0", "17.0", true, true,
                               "Illustrator 2021 (25.2.0)", "Illustrator CC (17.0)", true},
                      HintCase{"downgraded_hint_is_red_too", "EPS", "25.2.0", "", true, true,
                               "Illustrator 2021 (25.2.0)",
                               "Turn off EPS compatible version detection", true}),
    [](const auto& param) { return std::string(param.param.name); });

// An Illustrator PDF (upper-case extension here) disables CheckBox2. A refresh with a
// non-Illustrator PDF enables it again, so SetView(true) re-evaluates this setting.
TEST_F(ViewTest, PdfIllustratorFileDisablesTheCompatibleOption) {
    InfoWindow& w = open(document(QStringLiteral("a.PDF"), QStringLiteral("25.2.0")));
    EXPECT_FALSE(w.CheckBox2()->isEnabled());
    FileClassPtr other = document(QStringLiteral("b.pdf"), QString());
    other->IsIllustratorFile = false;
    w.theFileClass = other;
    w.SetView(true);
    EXPECT_TRUE(w.CheckBox2()->isEnabled());
}

// A timed-out record shows the Ignore button; refreshing with a normal record hides it again.
TEST_F(ViewTest, TimeOutShowsTheReReadButton) {
    FileClassPtr fc = document(QStringLiteral("a.ai"), QString(), QString(), kModeTimeLimitReached);
    fc->IsTimeOut = true;
    InfoWindow& w = open(fc, false);
    EXPECT_FALSE(w.IgnoreButton()->isHidden());
    w.theFileClass = document(QStringLiteral("a.ai"), QStringLiteral("25.2.0"));
    w.SetView(true);
    EXPECT_TRUE(w.IgnoreButton()->isHidden());
}

// Each pair holds the number of installed rows and the expected content height.
class Height : public ChooserFixture, public ::testing::WithParamInterface<std::pair<int, int>> {};

// Rows carry versions 20.0.0 upward, so the count, not the versions, sets the height. The list
// takes all the extra height: with 5 rows the content is 445 and the list 131 + 45 = 176, while
// Open stays 164 above the bottom.
TEST_P(Height, FollowsTheNumberOfRows) {
    const auto [rows, height] = GetParam();
    for (int i = 0; i < rows; ++i)
        addIllustrator(QStringLiteral("Adobe Illustrator %1").arg(i),
                       QStringLiteral("%1.0.0").arg(20 + i));
    InfoWindow& w = open(document(QStringLiteral("a.ai"), QStringLiteral("25.2.0")));
    EXPECT_EQ(contentMinimumHeight(w), height);
    EXPECT_EQ(contentHeight(w), height);
    // The list box stretches with the window; the buttons keep their
    // distance to the bottom edge.
    EXPECT_EQ(contentHeight(w) - w.OpenButton()->y(), 400 - 236);
    EXPECT_EQ(w.Listbox1()->height(), 131 + height - 400);
}

// Up to four rows the height stays at 386. The fifth row brings it to 445, and each further row
// adds 26.
INSTANTIATE_TEST_SUITE_P(Table, Height,
                         ::testing::Values(std::pair{0, 386}, std::pair{4, 386}, std::pair{5, 445},
                                           std::pair{6, 471}, std::pair{7, 497},
                                           std::pair{8, 523}));

// A Photoshop document ends the visible content at Separator1, leaving CheckBox2 below it. The
// window is shown and events processed before measuring, so the resize acts on laid-out controls.
TEST_F(ViewTest, PhotoshopDocumentShortensTheWindow) {
    addPhotoshop(QStringLiteral("Adobe Photoshop 2024"), QStringLiteral("25.0.0"));
    InfoWindow& w = open(photoshopDocument(QStringLiteral("p.psd")));
    EXPECT_EQ(w.LabelCreated()->text(), QStringLiteral("Photoshop"));
    EXPECT_EQ(contentHeight(w), w.Separator1()->y());
    EXPECT_EQ(contentMinimumHeight(w), w.Separator1()->y());
    EXPECT_TRUE(w.isAnchoredToBottom(w.CheckBox1()));
    EXPECT_GE(w.CheckBox2()->y(), contentHeight(w)); // below the visible area
    // Taller again: the locked controls follow the bottom edge.
    w.show();
    QApplication::processEvents();
    const int before = w.CheckBox2()->y();
    w.resize(w.width(), w.height() + 50);
    QApplication::processEvents();
    EXPECT_EQ(w.CheckBox2()->y(), before + 50);
}

// One bubble scenario: mode goes into document(), japanese installs the translator, color and text
// are expected; an empty text expects w.m to be null.
struct BubbleCase {
    const char* name;
    const char* created;
    qint64 mode;
    bool japanese;
    QColor color;
    const char* text; // empty: no bubble
};

class Bubble : public ChooserFixture, public ::testing::WithParamInterface<BubbleCase> {};

// The alert icon is off here, so the text and colour depend only on the created version and the
// mode.
TEST_P(Bubble, TextAndColour) {
    const BubbleCase& c = GetParam();
    if (c.japanese) {
        ASSERT_TRUE(Texts::installTranslator(QLocale(QLocale::Japanese, QLocale::Japan)));
    }
    InfoWindow& w =
        open(document(QStringLiteral("a.ai"), QLatin1String(c.created), QString(), c.mode), false);
    if (QByteArray(c.text).isEmpty()) {
        EXPECT_FALSE(w.m);
        return;
    }
    ASSERT_TRUE(w.m);
    EXPECT_EQ(w.m->text(), QString::fromUtf8(c.text));
    EXPECT_EQ(w.m->color(), c.color);
}

// Red expected for warnings about a particular created version, grey for the other bubbles.
const QColor kRed(178, 0, 2);
const QColor kGrey(65, 65, 65);

// Traced: 22.0.0 gets the red bubble even in mode 4, where 25.2.0 gets a grey one. 25.3.1 and
// 21.0.1 also get red, with different second lines. Every text splits into two lines at "\r".
// Modes 0, 1 and 7 with 25.2.0 get no bubble.
INSTANTIATE_TEST_SUITE_P(
    Rules, Bubble,
    ::testing::Values(
        BubbleCase{"bad_22_in_any_mode", "22.0.0", 4, false, kRed,
                   "This file is saved in CC 2018 (22.0.0).\rPlease handle this carefully."},
        BubbleCase{"bad_2531", "25.3.1", 0, false, kRed,
                   "This file is saved in 2021 (25.3.1).\rPlease handle this carefully."},
        BubbleCase{
            "bad_2101", "21.0.1", 0, false, kRed,
            "This file is saved in CC 2017 (21.0.1).\rBeware the garbled of spot color name."},
        BubbleCase{"bad_2101_ja", "21.0.1", 0, true, kRed,
                   "このファイルは CC "
                   "2017（21.0.1）で保存されています。\r特色名の文字化けに注意が必要です。"},
        BubbleCase{"minor", "25.1.0", 2, false, kGrey,
                   "There is no Illustrator.app\rwith minor version matches"},
        BubbleCase{"major", "27.0.0", 3, false, kGrey,
                   "There is no Illustrator.app\rwith major version matches"},
        BubbleCase{"running", "25.2.0", 4, false, kGrey,
                   "Another version of Illustrator.app\ris already running"},
        BubbleCase{"running_ja", "25.2.0", 4, true, kGrey,
                   "別バージョンの Illustrator.app が\r起動しています"},
        BubbleCase{"not_detected", "", 5, false, kGrey, "Version info\rcannot be detected"},
        BubbleCase{"downgraded", "25.2.0", 6, false, kGrey,
                   "The compatible version\rhas been downgraded"},
        BubbleCase{"not_illustrator", "", 10, false, kGrey,
                   "This file is\rNOT an Illustrator file"},
        BubbleCase{"time_limit_without_badge", "", 11, false, kGrey,
                   "Unable to detect version info\rdue to reaching the time limit"},
        BubbleCase{"pdf_ja", "25.2.0", 12, true, kGrey,
                   "Illustrator 編集機能を\r保持した PDF です"},
        BubbleCase{"mode_0", "25.2.0", 0, false, QColor(), ""},
        BubbleCase{"mode_1", "25.2.0", 1, false, QColor(), ""},
        BubbleCase{"mode_7", "25.2.0", 7, false, QColor(), ""}),
    [](const auto& param) { return std::string(param.param.name); });

// Two calls to runAttachedWindow leave one visible bubble. After the close w.m is null, and a
// second close with nothing open leaves it null.
TEST_F(ViewTest, OneBubbleAtATime) {
    InfoWindow& w = open(document(QStringLiteral("a.ai"), QStringLiteral("25.2.0"), QString(),
                                  kModeNoMatchingMajor));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.runAttachedWindow();
    w.runAttachedWindow();
    int shown = 0;
    for (const AttachedWindow* bubble : w.findChildren<AttachedWindow*>())
        if (bubble->isVisible())
            ++shown;
    EXPECT_EQ(shown, 1);
    w.closeAttachedWindow();
    EXPECT_FALSE(w.m);
    w.closeAttachedWindow(); // nothing to close
    EXPECT_FALSE(w.m);
}

// The bubble is a child of the window, hidden until the window shows, and lets mouse clicks
// through. QPointer turns null if Cancel deletes it, so either outcome passes.
TEST_F(ViewTest, BubbleIsDrawnInsideTheWindowAndGoesWithIt) {
    InfoWindow& w = open(document(QStringLiteral("a.ai"), QStringLiteral("25.2.0"), QString(),
                                  kModeNoMatchingMajor));
    ASSERT_TRUE(w.m);
    EXPECT_FALSE(w.m->isWindow()) << "no window of its own for a window manager to place";
    EXPECT_EQ(w.m->parentWidget(), &w);
    EXPECT_FALSE(w.m->isVisible()); // not before the window itself
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_TRUE(w.m->isVisible());
    EXPECT_TRUE(w.m->testAttribute(Qt::WA_TransparentForMouseEvents));
    QPointer<AttachedWindow> bubble = w.m;
    w.CancelButton_Pressed();
    QApplication::processEvents();
    EXPECT_TRUE(!bubble || !bubble->isVisible());
}

// The window makes room for the bubble between its menu bar and its
// controls, at every font size and in both languages: the bubble lies
// below the bar, inside the window, with its tip just above the middle of
// the document icon; the controls keep their places below the room.
struct BubblePlaceCase {
    // Runs at several font sizes and in both languages: the fields give the application font's
    // pixel size, the language, and the created version and mode that decide which bubble shows.
    const char* name;
    int pixels; // the font's size
    bool japanese;
    const char* created;
    qint64 mode;
};

// The font is set after the base SetUp, and restored before the base TearDown, so the window is
// built with the test size and later tests see the original font.
class BubblePlace : public ChooserFixture, public ::testing::WithParamInterface<BubblePlaceCase> {
protected:
    void SetUp() override {
        ChooserFixture::SetUp();
        m_font = QApplication::font();
        QFont font = m_font;
        font.setPixelSize(GetParam().pixels);
        QApplication::setFont(font);
    }
    void TearDown() override {
        QApplication::setFont(m_font);
        ChooserFixture::TearDown();
    }
    QFont m_font;
};

// Checks, in order: the bubble lies below the menu bar and inside the window; its tip is within 1
// px of the icon's centre and one pixel above its top; it covers no control; the badge fills its
// place; and the list sits where it would without a bubble.
TEST_P(BubblePlace, BelowTheMenuBarPointingAtTheIcon) {
    const BubblePlaceCase& c = GetParam();
    if (c.japanese) {
        ASSERT_TRUE(Texts::installTranslator(QLocale(QLocale::Japanese, QLocale::Japan)));
    }
    InfoWindow& w =
        open(document(QStringLiteral("a.ai"), QLatin1String(c.created), QString(), c.mode), true);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QApplication::processEvents();
    ASSERT_TRUE(w.m);
    const QRect bubble = w.m->geometry();
    const int bar = MainMenuBar::barHeight(&w);
    EXPECT_GE(bubble.top(), bar) << "over the menu bar";
    EXPECT_TRUE(w.rect().contains(bubble)) << "outside the window";
    const QRect icon(w.Canvas1()->mapTo(&w, QPoint(0, 0)), w.Canvas1()->size());
    const QPoint tip = bubble.topLeft() + QPoint(w.m->arrowX(), bubble.height());
    EXPECT_LE(std::abs(tip.x() - (icon.left() + icon.width() / 2)), 1);
    EXPECT_EQ(tip.y(), icon.top() - 1);
    // The bubble's body covers none of the controls, and its arrow only the
    // top of the icon's place.
    const QRect body = bubble.adjusted(0, 0, 0, -8);
    // An 8-pixel-wide strip centred on the tip, running from just below the body down to the tip.
    const QRect arrow(tip.x() - 4, body.bottom() + 1, 8, tip.y() - body.bottom());
    for (const QWidget* control : w.findChildren<QWidget*>()) {
        // Only visible siblings of the icon are checked; the bubble itself and nested widgets are
        // skipped.
        if (control == w.m || !control->isVisible() ||
            control->parentWidget() != w.Canvas1()->parentWidget())
            continue;
        const QRect r(control->mapTo(&w, QPoint(0, 0)), control->size());
        EXPECT_FALSE(r.intersects(body)) << control->objectName().toStdString();
        if (control != w.Canvas1()) {
            EXPECT_FALSE(r.intersects(arrow)) << control->objectName().toStdString();
        }
    }
    // The badge fills its place, which grows with the font.
    EXPECT_EQ(w.Canvas2()->pixmap().deviceIndependentSize().toSize(), w.Canvas2()->size());
    // The controls stand where they stand in a window without a bubble.
    const double growth = Globals::fontGrowth(QApplication::font());
    // Globals::grown scales the no-bubble coordinates 20 and 94 by the font's growth, so the check
    // holds at every font size.
    EXPECT_EQ(w.Listbox1()->pos(), QPoint(Globals::grown(20, growth), Globals::grown(94, growth)));
}

// Red bubbles at 12, 15 and 19 px, grey bubbles at 19 px in Japanese and 15 px in English.
INSTANTIATE_TEST_SUITE_P(
    Sizes, BubblePlace,
    ::testing::Values(BubblePlaceCase{"red_12px", 12, false, "22.0.0", 0},
                      BubblePlaceCase{"red_15px_ja", 15, true, "22.0.0", 0},
                      BubblePlaceCase{"red_19px", 19, false, "21.0.1", 0},
                      BubblePlaceCase{"grey_19px_ja", 19, true, "", kModeTimeLimitReached},
                      BubblePlaceCase{"grey_15px", 15, false, "25.2.0", kModeNoMatchingMajor}),
    [](const auto& param) { return std::string(param.param.name); });

// The room for the bubble comes with the first bubble and stays while the
// bubble is away for a while; a fill that calls for no bubble gives it back.
TEST_F(ViewTest, RoomForTheBubbleFollowsTheRecord) {
    // The window keeps its height after the bubble closes. A refill in kModeNoWarning removes the
    // room and shrinks it, and switching back to kModeNoMatchingMajor restores the earlier height.
    // The list stays at y 94 throughout.
    InfoWindow& w = open(document(QStringLiteral("a.ai"), QStringLiteral("25.2.0"), QString(),
                                  kModeNoMatchingMajor));
    const int withBubble = w.height();
    w.closeAttachedWindow();
    EXPECT_EQ(w.height(), withBubble);
    w.theFileClass->InfoWindowMode = kModeNoWarning;
    w.SetView(true);
    EXPECT_FALSE(w.m);
    const int without = w.height();
    EXPECT_LT(without, withBubble);
    EXPECT_EQ(w.Listbox1()->y(), 94);
    w.theFileClass->InfoWindowMode = kModeNoMatchingMajor;
    w.SetView(true);
    EXPECT_EQ(w.height(), withBubble);
    EXPECT_EQ(w.Listbox1()->y(), 94);
}

} // namespace
