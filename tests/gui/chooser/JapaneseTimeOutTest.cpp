// A reading cut short by the time limit, in Japanese: the "Detect without
// Time Limit" button and the compatible version's text are both readable.

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include "ChooserFixture.h"

namespace {

class JapaneseTimeOutTest : public ChooserFixture {};

struct TimeOutCase {
    const char* name;
    const char* kind;
    const char* saved;
};

const TimeOutCase kCases[] = {
    {"EPS with the option on", "EPS", ""},
    {"Ai without a compatible version", "Ai", ""},
    {"a long compatible version", "Ai", "23.0.0"},
};

TEST_F(JapaneseTimeOutTest, TheButtonCoversNoTextOfTheVersionRows) {
    for (const bool japanese : {true, false}) {
        if (japanese) {
            ASSERT_TRUE(Texts::installTranslator(QLocale(QLocale::Japanese, QLocale::Japan)));
        }
        for (const TimeOutCase& c : kCases) {
            FileClassPtr fc = document(QStringLiteral("logo.eps"), QStringLiteral("16.0.0"),
                                       QString::fromLatin1(c.saved), kModeTimeLimitReached);
            fc->Kind = QString::fromLatin1(c.kind);
            fc->IsTimeOut = true;
            InfoWindow& w = open(fc);
            w.show();
            QPushButton* button = w.IgnoreButton();
            ASSERT_TRUE(button->isVisible()) << c.name;
            EXPECT_GE(button->width(), button->sizeHint().width()) << "its whole caption";
            for (QLabel* label : {w.LabelCreated(), w.LabelSaved(), w.Label1(), w.Label2()}) {
                ASSERT_FALSE(label->text().isEmpty()) << c.name;
                // Where the text is drawn: from the label's left edge (or its
                // right edge, when right-aligned) as wide as the text.
                const int textWidth = QFontMetrics(label->font()).horizontalAdvance(label->text());
                QRect text = label->geometry();
                if (label->alignment() & Qt::AlignRight)
                    text.setLeft(text.right() - textWidth);
                else
                    text.setWidth(textWidth);
                EXPECT_FALSE(text.intersects(button->geometry()))
                    << c.name << (japanese ? " ja " : " en ") << label->objectName().toStdString();
            }
            EXPECT_FALSE(w.CheckBox3()->geometry().intersects(button->geometry())) << c.name;
            window.reset();
        }
        Texts::removeTranslator();
    }
}

} // namespace
