// The shared list box: stripes in both appearances, the owner's
// background event, the header style, Finder order and the up arrow.

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "support/widgets/myListBox.h"

namespace {

// Copies the application palette and replaces only the Window role. The stripe and header colours
// the tests expect are chosen by that colour alone.
QPalette paletteWithWindow(const QColor& window) {
    QPalette p = QApplication::palette();
    p.setColor(QPalette::Window, window);
    return p;
}

// Each test starts with five rows in three columns. Rows 0, 2 and 4 are even, and rows 1 and 3 are
// odd.
class ListBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        list.setColumnCount(3);
        for (const char* name : {"a", "b", "c", "d", "e"})
            list.addRow(QLatin1String(name));
    }

    // Paints one cell background into a picture filled with magenta.
    QImage cellBackground(int row, int width = 30, int height = 26, bool* answer = nullptr) {
        // Magenta marks every pixel the paint call leaves untouched, so the tests can tell filled
        // lines from skipped ones.
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QPainter g(&image);
        // The answer goes back through the out-parameter only when the caller asks for it; the
        // image is returned either way.
        const bool a = list.Event_PaintCellBackground(g, row, 0, width, height);
        if (answer)
            *answer = a;
        return image;
    }

    myListBox list;
};

// Light window #ECECEC gives white even rows and #F1F2F2 odd rows. Dark window #323232 gives
// #1F1F1F even rows and #171717 odd rows.
TEST_F(ListBoxTest, StripesByRowNumberAndAppearance) {
    struct {
        QColor window;
        QColor even, odd;
    } looks[] = {{QColor(0xEC, 0xEC, 0xEC), QColor(0xFF, 0xFF, 0xFF), QColor(0xF1, 0xF2, 0xF2)},
                 {QColor(0x32, 0x32, 0x32), QColor(0x1F, 0x1F, 0x1F), QColor(0x17, 0x17, 0x17)}};
    for (const auto& look : looks) {
        list.setPalette(paletteWithWindow(look.window));
        for (int row : {0, 1, 2, 3}) {
            bool answer = true;
            const QImage image = cellBackground(row, 30, 26, &answer);
            // With no owner handler set, the method reports false even though it filled the cell.
            EXPECT_FALSE(answer);
            // row % 2: rows 0 and 2 take the even colour, rows 1 and 3 the odd one.
            const QColor expected = row % 2 ? look.odd : look.even;
            EXPECT_EQ(image.pixelColor(0, 0), expected);
            EXPECT_EQ(image.pixelColor(29, 24), expected);            // 25 lines filled
            EXPECT_EQ(image.pixelColor(10, 25), QColor(Qt::magenta)); // the last line is left
        }
    }
}

TEST_F(ListBoxTest, SelectedRowGetsNoFillAndNoOwnerEvent) {
    int raised = 0;
    list.PaintCellBackground = [&](QPainter&, int, int, int, int) {
        ++raised;
        return true;
    };
    // A selected row is neither filled nor passed to the owner, so its background stays magenta
    // and the answer is false.
    list.setSelectedRowIndex(2);
    bool answer = true;
    const QImage image = cellBackground(2, 10, 10, &answer);
    EXPECT_FALSE(answer);
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::magenta));

    // Unselected: the owner sees the fill colour and its answer counts.
    QColor seen;
    // The second handler records the brush colour, which shows the fill is set on the painter
    // before the owner is called.
    list.PaintCellBackground = [&](QPainter& g, int, int, int, int) {
        seen = g.brush().color();
        ++raised;
        return true;
    };
    list.setPalette(paletteWithWindow(QColor(0xEC, 0xEC, 0xEC)));
    QImage small(4, 4, QImage::Format_RGB32);
    {
        QPainter g(&small);
        // Row 1 is odd in the light look, so the owner sees #F1F2F2. Its true return is passed
        // straight back as the method's answer.
        EXPECT_TRUE(list.Event_PaintCellBackground(g, 1, 0, 4, 4));
    }
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(seen, QColor(0xF1, 0xF2, 0xF2));
}

struct KeyCase {
    const char* name;
    int rows;
    int selectedBefore;
    int key;
    bool consumed;
    int selectedAfter;
};

class UpArrow : public ::testing::TestWithParam<KeyCase> {};

TEST_P(UpArrow, SelectsTheLastRowWhenNoneIsSelected) {
    const KeyCase& c = GetParam();
    myListBox list;
    list.setColumnCount(1);
    for (int i = 0; i < c.rows; ++i)
        list.addRow(QString::number(i));
    list.setSelectedRowIndex(c.selectedBefore);
    int changes = 0;
    QObject::connect(&list, &myListBox::SelectionChanged, [&] { ++changes; });
    // Event_KeyDown returns whether the key was consumed.
    EXPECT_EQ(list.Event_KeyDown(c.key), c.consumed);
    EXPECT_EQ(list.selectedRowIndex(), c.selectedAfter);
    // The change count is checked only when the key was consumed on a non-empty list. On an empty
    // list Up is consumed, but the selection stays -1.
    if (c.consumed && c.rows > 0) {
        EXPECT_EQ(changes, 1);
    }
}

// Up with nothing selected picks the last row, index 4 of 5. Up with a selection, and Down, are
// not consumed. On an empty list Up is consumed and selects nothing.
INSTANTIATE_TEST_SUITE_P(
    Keys, UpArrow,
    ::testing::Values(KeyCase{"up_none_selected", 5, -1, Qt::Key_Up, true, 4},
                      KeyCase{"up_with_selection", 5, 2, Qt::Key_Up, false, 2},
                      KeyCase{"down_none_selected", 5, -1, Qt::Key_Down, false, -1},
                      KeyCase{"up_on_empty_list", 0, -1, Qt::Key_Up, true, -1}),
    [](const auto& param) { return std::string(param.param.name); });

// Every call to setSelectedRowIndex raises SelectionChanged, even when the index is unchanged. Two
// calls with 1 and one with -1 give three events.
TEST_F(ListBoxTest, SettingTheSameSelectionRaisesTheEventAgain) {
    int changes = 0;
    QObject::connect(&list, &myListBox::SelectionChanged, [&] { ++changes; });
    list.setSelectedRowIndex(1);
    list.setSelectedRowIndex(1);
    list.setSelectedRowIndex(-1);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(list.selectedRowIndex(), -1);
}

// FinderCompare returns -1, 0 or 1. Digit runs compare by value, so 2 sorts before 10. "apple"
// sorts before "Banana", although 'a' (0x61) comes after 'B' (0x42) by code, so case is ignored.
TEST(FinderCompare, DigitsByValueAndSymmetry) {
    EXPECT_EQ(
        myListBox::FinderCompare(QStringLiteral("Illustrator 2"), QStringLiteral("Illustrator 10")),
        -1);
    EXPECT_EQ(
        myListBox::FinderCompare(QStringLiteral("Illustrator 10"), QStringLiteral("Illustrator 2")),
        1);
    EXPECT_EQ(myListBox::FinderCompare(QStringLiteral("same"), QStringLiteral("same")), 0);
    EXPECT_EQ(myListBox::FinderCompare(QStringLiteral("apple"), QStringLiteral("Banana")), -1);
}

TEST_F(ListBoxTest, SortingUsesFinderOrder) {
    myListBox sorted;
    sorted.setColumnCount(1);
    for (const char* name : {"v10", "v9", "v100", "v1"})
        sorted.addRow(QLatin1String(name));
    int result = 0;
    // Rows 0 and 1 hold "v10" and "v9". Since 10 > 9, the result is 1, and the true return means
    // the list handled the comparison itself.
    EXPECT_TRUE(sorted.Event_RowComparison(0, 1, 0, result));
    EXPECT_EQ(result, 1);
    // A plain text sort would give v1, v10, v100, v9; Finder order gives v1, v9, v10, v100.
    sorted.sortItems(0);
    QStringList order;
    for (int row = 0; row < sorted.rowCount(); ++row)
        order.append(sorted.cellTextAt(row, 0));
    EXPECT_EQ(order, QStringList({QStringLiteral("v1"), QStringLiteral("v9"), QStringLiteral("v10"),
                                  QStringLiteral("v100")}));
}

struct HeaderCase {
    const char* name;
    // A false value selects the older look, which the Catalina cases use.
    bool modern; // the look of macOS 11 and later, or the one before
    bool dark;
    bool border;
    int column;
    QColor background;
    QColor bottom;
    // With width 60, the separator falls at x 58 when the list has a border and at x 59 without
    // one.
    int separatorX; // -1: none
    int d;
};

class Header : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(Header, BackgroundBottomLineAndSeparator) {
    const HeaderCase& c = GetParam();
    myListBox list;
    list.setColumnCount(3);
    list.setHasBorder(c.border);
    list.setPalette(
        paletteWithWindow(c.dark ? QColor(0x32, 0x32, 0x32) : QColor(0xEC, 0xEC, 0xEC)));
    const int w = 60, h = 22;
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    {
        QPainter g(&image);
        EXPECT_TRUE(list.paintHeaderBackground(g, c.column, w, h, c.modern));
    }
    EXPECT_EQ(image.pixelColor(10, 10), c.background);
    EXPECT_EQ(image.pixelColor(10, h - 1), c.bottom);
    // With a border, the top line is left unpainted (magenta). Without one, the background reaches
    // the top edge.
    EXPECT_EQ(image.pixelColor(10, 0), c.border ? QColor(Qt::magenta) : c.background);
    // When no separator is expected, the last three columns of pixels must all be background.
    if (c.separatorX < 0) {
        for (int x = w - 3; x < w; ++x)
            EXPECT_EQ(image.pixelColor(x, h / 2), c.background);
    } else {
        EXPECT_NE(image.pixelColor(c.separatorX, h / 2), c.background);
        EXPECT_NE(image.pixelColor(c.separatorX, c.d), c.background);
        EXPECT_EQ(image.pixelColor(c.separatorX, c.d - 1), c.background);
        EXPECT_EQ(image.pixelColor(c.separatorX, h - c.d + 1), c.background);
    }
}

// The desktop here has only the current look, and the list paints it.
TEST(HeaderLook, IsTheCurrentOneOnThisDesktop) {
    // On this desktop the list reports the modern style. Its own paint event must then match
    // paintHeaderBackground with modern set to true, pixel for pixel.
    EXPECT_TRUE(myListBox::usesModernHeaderStyle());
    myListBox list;
    list.setColumnCount(2);
    const int w = 60, h = 22;
    QImage painted(w, h, QImage::Format_RGB32);
    QImage modern(w, h, QImage::Format_RGB32);
    painted.fill(Qt::magenta);
    modern.fill(Qt::magenta);
    {
        QPainter g(&painted);
        list.Event_PaintHeaderBackground(g, 0, w, h);
        QPainter m(&modern);
        list.paintHeaderBackground(m, 0, w, h, true);
    }
    EXPECT_EQ(painted, modern);
}

// Column 2 is the last of three columns, and only it has no separator.
INSTANTIATE_TEST_SUITE_P(
    Styles, Header,
    ::testing::Values(HeaderCase{"modern_light_border", true, false, true, 0,
                                 QColor(0xFF, 0xFF, 0xFF), QColor(0xD5, 0xD5, 0xD5), 58, 5},
                      HeaderCase{"modern_light_no_border", true, false, false, 1,
                                 QColor(0xFF, 0xFF, 0xFF), QColor(0xDF, 0xDF, 0xDF), 59, 5},
                      HeaderCase{"modern_dark", true, true, true, 0, QColor(0x17, 0x17, 0x17),
                                 QColor(0x38, 0x38, 0x38), 58, 5},
                      HeaderCase{"catalina_dark", false, true, true, 0, QColor(0x22, 0x22, 0x22),
                                 QColor(0x46, 0x46, 0x46), 58, 4},
                      HeaderCase{"catalina_light", false, false, false, 0, QColor(0xFF, 0xFF, 0xFF),
                                 QColor(0xE6, 0xE6, 0xE6), 59, 4},
                      HeaderCase{"last_column_has_no_separator", true, false, true, 2,
                                 QColor(0xFF, 0xFF, 0xFF), QColor(0xD5, 0xD5, 0xD5), -1, 5}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
