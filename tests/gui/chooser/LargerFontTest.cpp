// With a larger system font the window and its controls grow with it: no
// label, button, option or row text is cut or shortened to "…", in English
// and in Japanese.

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>

#include "ChooserFixture.h"

namespace {

// Every test here changes the application-wide font, so TearDown restores the font captured when
// the fixture was built, before the base fixture tears down. Without this the larger size would
// carry into later tests.
class LargerFontTest : public ChooserFixture {
protected:
    void TearDown() override {
        QApplication::setFont(m_defaultFont);
        ChooserFixture::TearDown();
    }

    // The room a row's text has in its cell, as the list's style lays the
    // cell out: less the icon and the text's margins.
    static int textRoom(myListBox& list, int row, int column) {
        // Builds the same view-item option the list's delegate paints with, so the style returns
        // the text rectangle the cell really uses, rather than a guess from the cell's width.
        QStyleOptionViewItem option;
        option.initFrom(list.viewport());
        option.widget = &list;
        option.rect = list.visualRect(list.model()->index(row, column));
        option.font = list.font();
        option.fontMetrics = QFontMetrics(list.font());
        option.text = list.cellTextAt(row, column);
        option.features = QStyleOptionViewItem::HasDisplay;
        option.displayAlignment = list.columnAlignmentAt(column) | Qt::AlignVCenter;
        // Only a cell that has an icon gets HasDecoration. With it, the style takes the icon width
        // and spacing off the text rectangle. Without it, no icon space is reserved.
        if (QTableWidgetItem* cell = list.item(row, column); cell && !cell->icon().isNull()) {
            option.features |= QStyleOptionViewItem::HasDecoration;
            option.icon = cell->icon();
            option.decorationSize = list.iconSize();
            option.decorationPosition = QStyleOptionViewItem::Left;
        }
        QStyle* style = list.style();
        // The inset on each side is PM_FocusFrameHMargin plus one pixel, which is what Qt's common
        // style removes before eliding item text. For example, a 120 px text rectangle with a 2 px
        // focus margin leaves 120 − 2·3 = 114 px of room.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, &list) + 1;
        return style->subElementRect(QStyle::SE_ItemViewItemText, &option, &list).width() -
               2 * margin;
    }

    // Builds the tag put on each failed expectation, for example "ja 14.000000 pt " followed by
    // the control's object name; std::to_string always prints six decimals.
    static std::string where(bool japanese, double points, const QObject* control) {
        return (japanese ? "ja " : "en ") + std::to_string(points) + " pt " +
               control->objectName().toStdString();
    }

    // Read when the fixture is constructed, before the test body has changed anything.
    QFont m_defaultFont = QApplication::font();
};

// Three installations give the list exactly three rows, which is asserted before any row is
// checked.
TEST_F(LargerFontTest, NoTextIsCut) {
    // Sets isbooted on the first version only, so the rows do not all share one state.
    addIllustrator(QStringLiteral("Adobe Illustrator 2025"), QStringLiteral("29.0.0"))->isbooted =
        true;
    addIllustrator(QStringLiteral("Adobe Illustrator 2026 (beta)"), QStringLiteral("30.0.0"));
    addIllustrator(QStringLiteral("Adobe Illustrator PRERELEASE"), QStringLiteral("30.1.0"));

    // English runs first with no translator. The Japanese translator is installed only for the
    // second pass and removed at the end of each pass, so it never leaks out of the test.
    for (const bool japanese : {false, true}) {
        if (japanese) {
            ASSERT_TRUE(Texts::installTranslator(QLocale(QLocale::Japanese, QLocale::Japan)));
        }
        // The application font is set before the window is opened, so the window is laid out with
        // the new size from the start.
        for (const double points : {11.0, 14.0}) {
            QFont font = m_defaultFont;
            font.setPointSizeF(points);
            QApplication::setFont(font);
            // The time-limit mode plus IsTimeOut make the window show its longest variant, with
            // the ignore button and the timeout texts.
            FileClassPtr fc = document(QStringLiteral("a.ai"), QStringLiteral("29.0.0"),
                                       QStringLiteral("24.0.0"), kModeTimeLimitReached);
            fc->IsTimeOut = true;
            InfoWindow& w = open(fc);
            w.show();

            for (QLabel* label :
                 {w.LabelFileName(), w.LabelCreated(), w.LabelSaved(), w.Label1(), w.Label2()}) {
                ASSERT_FALSE(label->text().isEmpty()) << where(japanese, points, label);
                // U+2026 is the horizontal ellipsis; finding it means the label's text was
                // shortened.
                EXPECT_FALSE(label->text().contains(QChar(0x2026)))
                    << where(japanese, points, label);
                const QFontMetrics metrics(label->font());
                // contentsRect excludes the label's frame and margins, so this is the width
                // actually available to the text.
                EXPECT_LE(metrics.horizontalAdvance(label->text()), label->contentsRect().width())
                    << where(japanese, points, label);
                EXPECT_LE(metrics.height(), label->contentsRect().height())
                    << where(japanese, points, label);
            }
            for (QPushButton* button : {w.OpenButton(), w.CancelButton(), w.MoreButton(),
                                        w.QuitButton(), w.IgnoreButton()}) {
                EXPECT_LE(QFontMetrics(button->font()).horizontalAdvance(button->text()),
                          button->contentsRect().width())
                    << where(japanese, points, button);
            }
            // A check box narrower than its size hint would clip its caption.
            for (QCheckBox* box : {w.CheckBox1(), w.CheckBox2(), w.CheckBox3()})
                EXPECT_LE(box->sizeHint().width(), box->width()) << where(japanese, points, box);

            myListBox& rows = list();
            ASSERT_EQ(rows.rowCount(), 3);
            for (int row = 0; row < rows.rowCount(); ++row) {
                for (int c = 0; c < rows.columnCount(); ++c) {
                    const QString text = rows.cellTextAt(row, c);
                    // Empty cells have nothing to cut, and skipping them avoids asking the style
                    // about text that is not there.
                    if (text.isEmpty())
                        continue;
                    EXPECT_LE(QFontMetrics(rows.font()).horizontalAdvance(text),
                              textRoom(rows, row, c))
                        << where(japanese, points, &rows) << " " << text.toStdString();
                }
                // Each row must be at least one line of the list's font high, or the glyphs would
                // be cut vertically.
                EXPECT_LE(QFontMetrics(rows.font()).height(), rows.rowHeight(row))
                    << where(japanese, points, &rows);
            }
            // Destroys the window before the next size, so every size gets a freshly built layout.
            window.reset();
        }
        Texts::removeTranslator();
    }
}

} // namespace
