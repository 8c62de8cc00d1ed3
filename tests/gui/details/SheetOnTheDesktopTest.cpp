// The details sheet as a user meets it on a desktop: the keyboard's way
// through its controls, its colours in the light and the dark appearance,
// its place on the chooser window, and its Japanese time-limit row.
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "SheetProbe.h"
#include "mock/DarkPalette.h"
#include "mock/QtPrinters.h"
#include "mock/SettingsDefaults.h"
#include "settings/Preferences.h"
#include "shell/MainMenuBar.h"
#include "texts/Texts.h"

namespace {

using Probe = MoreInfoSheetProbe;

// WCAG's contrast ratio of two opaque colours: 1 (none) to 21.
double contrast(const QColor& a, const QColor& b) {
    // Relative luminance: each sRGB channel is linearised, then weighted by how strongly the eye
    // responds to it.
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            // Small values are linear and the rest follow the 2.4 power curve. For example, 0.5
            // gives (0.555 / 1.055)^2.4 ≈ 0.214.
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter luminance always goes on top, so argument order does not matter. White against
    // black gives (1 + 0.05) / (0 + 0.05) = 21, and equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

FileClassPtr aiRecord() {
    auto f = std::make_shared<FileClass>();
    f->File = QFileInfo(QStringLiteral("/nowhere/poster.ai"));
    f->Kind = QStringLiteral("Ai");
    f->IsIllustratorFile = true;
    f->AppName = QStringLiteral("Illustrator");
    f->Determine_Created = QStringLiteral("25.3.1");
    f->Creator1 = QStringLiteral("Adobe Illustrator(R) 24.0 WWWWWWWW");
    f->AI8_CreatorVersion = QStringLiteral("25.3.1 WWWWWWWWWWWW");
    f->time_TotalSeconds = QStringLiteral("0.052");
    return f;
}

class SheetOnTheDesktop : public ::testing::Test {
protected:
    void SetUp() override { SettingsDefaults::restore(); }
    void TearDown() override {
        QApplication::setPalette(m_palette);
        Texts::removeTranslator();
        SettingsDefaults::restore();
    }
    // Saved at construction so that TearDown can undo the dark palette that some colour cases
    // install.
    const QPalette m_palette = QApplication::palette();
};

// --- Keyboard ---------------------------------------------------------------

TEST_F(SheetOnTheDesktop, TabWalksTheControlsInTheirOrderAndLeavesTheList) {
    MoreInfoSheet sheet;
    auto f = aiRecord();
    sheet.fc = f;
    sheet.DisplayInfo(f);
    myListBox* list = Probe::list(sheet);
    // A row is selected before the focus walk, so the last check can tell whether tabbing through
    // the list changed the selection.
    list->setSelectedRowIndex(2);
    sheet.show();
    // Key clicks reach the focus widget only once the window is active, so the test waits for that
    // before pressing Tab.
    sheet.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));

    // The expected Tab chain, starting at PushButton1. One Tab past the last entry must come back
    // to the first.
    const QList<QWidget*> order = {sheet.PushButton1(),        list,
                                   Probe::ignoreButton(sheet), sheet.Slider1(),
                                   Probe::timeLimitBox(sheet), Probe::detectButton(sheet),
                                   Probe::epsBox(sheet)};
    sheet.PushButton1()->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), sheet.PushButton1());
    // With 7 entries, presses 1 to 6 expect order.at(1) to order.at(6), and press 7 gives 7 % 7 =
    // 0, so PushButton1 again. The message names the widget the press started from.
    for (qsizetype i = 1; i <= order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), order.at(i % order.size()))
            << "Tab number " << i << " from " << order.at(i - 1)->objectName().toStdString();
    }
    // The forward walk ends on PushButton1. Seven Shift+Tab presses then visit index 6 down to
    // index 0, ending back on PushButton1.
    for (qsizetype i = order.size() - 1; i >= 0; --i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), order.at(i)) << "Shift+Tab back to " << i;
    }
    // The list takes and gives up focus once in each direction, yet its selection must still be
    // row 2.
    EXPECT_EQ(list->selectedRowIndex(), 2) << "passing through the list selects nothing else";
}

// --- Colours ----------------------------------------------------------------

struct Appearance {
    // Used as the test name's suffix.
    const char* name;
    // True installs darkPalette before the sheet is made.
    bool dark;
};

class SheetColours : public SheetOnTheDesktop, public ::testing::WithParamInterface<Appearance> {};

TEST_P(SheetColours, LabelsTakeTheWindowsTextColourAndHintsStayReadable) {
    // The palette changes before anything is read, so window and text below are the colours
    // actually in effect for the sheet.
    if (GetParam().dark)
        QApplication::setPalette(darkPalette());
    const QColor window = QApplication::palette().color(QPalette::Window);
    const QColor text = QApplication::palette().color(QPalette::WindowText);

    MoreInfoSheet sheet;
    sheet.LabelFileSize()->setText(QStringLiteral("File Size: 1 KB"));
    auto f = aiRecord();
    f->Determine_Saved.clear(); // the compatible label gives its hint
    sheet.fc = f;
    sheet.ResetDisplay();
    sheet.DisplayInfo(f);
    sheet.Label1()->setText(QStringLiteral("0.052 seconds"));

    // Plain labels must carry exactly the palette's text colour, with no colour of their own.
    for (QLabel* label : {sheet.Label1(), sheet.LabelFileSize(), sheet.LabelCreated(),
                          sheet.Label5(), sheet.Label6()})
        EXPECT_EQ(label->palette().color(QPalette::WindowText), text)
            << label->objectName().toStdString();
    const QColor hint = sheet.LabelSaved()->palette().color(QPalette::WindowText);
    EXPECT_NE(hint, text) << "the hint stands apart from plain text";
    // The hint may differ from plain text, but must still reach a contrast of 4 against the
    // window.
    EXPECT_GE(contrast(hint, window), 4.0) << hint.name().toStdString();
    if (!GetParam().dark) {
        // Only the light appearance pins an exact grey. The dark one is checked by contrast alone.
        EXPECT_EQ(hint, QColor(0x6C, 0x6C, 0x6C)) << "the layout's grey in the light appearance";
    }

    // On screen too, not only in the palette: the darkest or lightest pixel
    // of a label is its text.
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    // grab renders the label as it is drawn on screen, so anti-aliased text pixels and the
    // background are both sampled.
    const QImage shot = sheet.Label5()->grab().toImage();
    // The search starts from the lowest possible ratio. Background pixels stay near 1, so only
    // drawn text can reach 7.
    double best = 1;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            best = std::max(best, contrast(shot.pixelColor(x, y), window));
    EXPECT_GE(best, 7.0) << "\"Created:\" stands out from the window";
}

TEST_P(SheetColours, HighlightedRowsKeepReadableText) {
    if (GetParam().dark)
        QApplication::setPalette(darkPalette());
    MoreInfoSheet sheet;
    auto f = aiRecord();
    sheet.fc = f;
    sheet.DisplayInfo(f);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    myListBox* list = Probe::list(sheet);
    // The background that rows 5 and 6 must show, compared pixel for pixel.
    const QColor highlight(0xF4, 0xD9, 0xDA);

    // The strongest contrast to the cell's background within the cell is
    // that of its text.
    const auto textContrast = [&](int row, int column) {
        // The viewport is grabbed anew on each call, so a selection made between calls shows in
        // the next measurement.
        const QImage shot = list->viewport()->grab().toImage();
        // The cell is shrunk away from its edges, so grid lines and borders are not sampled. Its
        // top-left pixel is then taken as the cell's background.
        const QRect cell =
            list->visualRect(list->model()->index(row, column)).adjusted(1, 1, -2, -2);
        const QColor background = shot.pixelColor(cell.topLeft());
        double best = 1;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                best = std::max(best, contrast(shot.pixelColor(x, y), background));
        // Returns the background found and the strongest contrast against it, which is the text's
        // contrast.
        return std::pair{background, best};
    };
    for (int row : {5, 6}) {
        for (int column : {0, 1}) {
            const auto [background, best] = textContrast(row, column);
            EXPECT_EQ(background, highlight) << "row " << row;
            EXPECT_GE(best, 7.0) << "row " << row << " column " << column;
        }
    }
    // Row 4 has no highlight and serves as the ordinary row. It must keep its normal background
    // and the same text contrast.
    const auto [plain, plainBest] = textContrast(4, 0);
    EXPECT_NE(plain, highlight);
    EXPECT_GE(plainBest, 7.0) << "an ordinary row";
    // Selecting row 5 must replace its highlight with the selection colours. Only a ratio of 3 is
    // required there.
    list->setSelectedRowIndex(5);
    const auto [selected, selectedBest] = textContrast(5, 0);
    EXPECT_NE(selected, highlight) << "a selected row shows the selection";
    EXPECT_GE(selectedBest, 3.0) << "and its text in the selection's colours";
}

// The appearance's name becomes the test name's suffix.
INSTANTIATE_TEST_SUITE_P(Appearances, SheetColours,
                         ::testing::Values(Appearance{"light", false}, Appearance{"dark", true}),
                         [](const auto& param) { return std::string(param.param.name); });

// --- Attached to its window ------------------------------------------------

class SheetAttachment : public SheetOnTheDesktop {
protected:
    // Each attachment case gets a top-level window with the menu bar installed and a fixed
    // geometry. Sheets are attached only after the window is exposed.
    void SetUp() override {
        SheetOnTheDesktop::SetUp();
        m_window = std::make_unique<QWidget>(nullptr, Qt::Window);
        m_content = TheMainMenuBar().installOn(m_window.get());
        m_window->setGeometry(120, 140, 460, 420);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void TearDown() override {
        m_window.reset(); // takes the sheet with it
        SheetOnTheDesktop::TearDown();
    }

    // Where the sheet belongs: centred across the window, its top at the top
    // of the window's content (below the title bar and the menu bar).
    QPoint expectedPlace(const MoreInfoSheet& sheet) const {
        // For a top-level widget, geometry() excludes the frame, so its top is below the title
        // bar. For example, a sheet 700 wide on this window of width 460 at x 120 gives 120 + (460
        // − 700) / 2 = 0.
        const QRect inside = m_window->geometry();
        return {inside.left() + (inside.width() - sheet.width()) / 2,
                inside.top() + MainMenuBar::barHeight(m_window.get())};
    }

    std::unique_ptr<QWidget> m_window;
    QWidget* m_content = nullptr;
};

TEST_F(SheetAttachment, HangsFromTheTopOfItsWindowAndBlocksOnlyThatWindow) {
    // The sheet is a child of the window, which deletes it when TearDown resets m_window.
    auto* sheet = new MoreInfoSheet(m_window.get());
    sheet->ShowWithin(m_window.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    EXPECT_TRUE(sheet->isWindow());
    EXPECT_EQ(sheet->parentWidget(), m_window.get()) << "kept above its window by the desktop";
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->pos(), expectedPlace(*sheet));
    EXPECT_GT(sheet->y(), m_window->geometry().top()) << "clear of the window's title bar";
    ASSERT_NE(sheet->windowHandle(), nullptr);
    EXPECT_EQ(sheet->windowHandle()->transientParent(), m_window->windowHandle());
    EXPECT_EQ(QApplication::activeModalWidget(), sheet);
}

TEST_F(SheetAttachment, MovesWithItsWindow) {
    auto* sheet = new MoreInfoSheet(m_window.get());
    sheet->setSheetWidth(700); // wider than its window: it overhangs both sides alike
    sheet->ShowWithin(m_window.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    ASSERT_EQ(sheet->pos(), expectedPlace(*sheet));

    // Window moves arrive from the window system later, so the position is polled until it matches
    // or times out.
    for (const QPoint to : {QPoint(300, 220), QPoint(40, 60)}) {
        m_window->move(to);
        QTRY_COMPARE(sheet->pos(), expectedPlace(*sheet));
    }
    // Only the width changes here, so the sheet must re-centre on the new width while keeping its
    // top.
    m_window->resize(520, 420);
    QTRY_COMPARE(sheet->pos(), expectedPlace(*sheet));
}

// Where the screen ends before the sheet does, the list gives up rows and,
// where that is not enough, the sheet rises: every button stays on the
// screen. With room again, the sheet gets its whole height back.
TEST_F(SheetAttachment, KeepsItsButtonsOnAShortScreen) {
    auto* sheet = new MoreInfoSheet(m_window.get());
    sheet->ShowWithin(m_window.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    // The full size and list height are recorded with room to spare, as the baseline for the
    // squeezed and restored checks.
    const QSize whole = sheet->size();
    const int listHeight = Probe::list(*sheet)->height();
    const QRect screen = m_window->screen()->availableGeometry();

    // Two window positions are tried, placing the window's top 300 and then 120 above the bottom
    // of the available screen.
    for (const int top : {screen.bottom() - 300, screen.bottom() - 120}) {
        m_window->move(120, top);
        QTRY_VERIFY(sheet->geometry().bottom() <= screen.bottom());
        EXPECT_TRUE(screen.contains(sheet->geometry()));
        EXPECT_LT(sheet->height(), whole.height());
        // The sheet's loss in height must equal the list's loss, so no other control gives up
        // space.
        EXPECT_EQ(whole.height() - sheet->height(), listHeight - Probe::list(*sheet)->height())
            << "only the list is shorter";
        for (QWidget* button : {static_cast<QWidget*>(sheet->PushButton1()),
                                static_cast<QWidget*>(sheet->Slider1())}) {
            const QRect r(button->mapTo(sheet, QPoint(0, 0)), button->size());
            EXPECT_TRUE(sheet->rect().contains(r)) << button->objectName().toStdString();
            // Each control must still sit below the list's bottom edge, not overlap it.
            EXPECT_GE(r.top(), Probe::list(*sheet)->geometry().bottom());
        }
        // 4 * 19 = 76 pixels is the floor the list may shrink to.
        EXPECT_GE(Probe::list(*sheet)->height(), 4 * 19) << "a header and three rows stay";
    }
    // Moving the window back near the top of the screen gives the room back. Size, list height and
    // position must all return to their first values.
    m_window->move(120, 60);
    QTRY_COMPARE(sheet->size(), whole);
    EXPECT_EQ(Probe::list(*sheet)->height(), listHeight);
    EXPECT_EQ(sheet->pos(), expectedPlace(*sheet));
}

// --- Japanese time-limit row -----------------------------------------------

struct Language {
    const char* name;
    // The locale whose translator is installed.
    QLocale locale;
};

class SheetLanguages : public SheetOnTheDesktop, public ::testing::WithParamInterface<Language> {};

TEST_P(SheetLanguages, TheSliderNeverCoversTheTimeLimitCaption) {
    ASSERT_TRUE(Texts::installTranslator(GetParam().locale));
    // The limit is set before each sheet is built, so every sheet starts with a different
    // time-limit caption.
    for (const qint64 limit : {1, 3, 10}) {
        Preferences::pTimeLimit = limit;
        MoreInfoSheet sheet;
        QCheckBox* box = Probe::timeLimitBox(sheet);
        const QRect slider = sheet.Slider1()->geometry();
        // Setting the slider to 1 and then 10 changes the number in the caption. The box must
        // widen to its full hint each time.
        for (const qint64 n : {1, 10}) {
            Probe::setSlider(sheet, n);
            EXPECT_GE(box->width(), box->sizeHint().width())
                << "the whole caption shows for " << n << " seconds";
        }
        EXPECT_LT(box->geometry().right(), slider.left()) << "the slider starts after the caption";
        // The right edge and top are pinned to layout coordinates, while only the left edge may
        // move to make room for the caption.
        EXPECT_EQ(slider.right(), 529) << "the slider keeps its right edge";
        EXPECT_EQ(slider.top(), 345);
        EXPECT_GT(slider.width(), 150) << "and keeps room to move";
        // Compared with the geometry taken before either slider setting, so changing the number
        // never moves the slider.
        EXPECT_EQ(sheet.Slider1()->geometry(), slider) << "the number does not move the slider";
    }
}

// The name strings become the test name suffixes.
INSTANTIATE_TEST_SUITE_P(Switches, SheetLanguages,
                         ::testing::Values(Language{"ja", QLocale(QLocale::Japanese)},
                                           // "jA" as the switch with English texts
                                           Language{"ia", QLocale(QLocale::Interlingua)}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(SheetOnTheDesktop, EnglishKeepsTheLayoutsTimeLimitRow) {
    MoreInfoSheet sheet;
    // Without a translator, the English row keeps the layout's exact rectangles for both the
    // slider and the check box.
    EXPECT_EQ(sheet.Slider1()->geometry(), QRect(235, 345, 295, 26));
    EXPECT_EQ(Probe::timeLimitBox(sheet)->geometry(), QRect(20, 346, 210, 20));
}

} // namespace
