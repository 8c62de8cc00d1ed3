// The warning bubble and the details sheet: the bubble goes while the sheet
// hangs from the chooser window and comes back once the sheet has gone;
// minimised and brought back, the window shows its bubble again.

#include <QApplication>
#include <QPointer>
#include <QTest>

#include "ChooserFixture.h"
#include "windows/chooser/AttachedWindow.h"
#include "windows/details/MoreInfoSheet.h"

namespace {

class BubbleAndSheetTest : public ChooserFixture {
protected:
    // A chooser on screen with its bubble: a known-bad release keeps the
    // bubble whatever the sheet decides.
    InfoWindow& chooserWithBubble() {
        addIllustrator(QStringLiteral("Adobe Illustrator 2021"), QStringLiteral("25.2.0"));
        InfoWindow& w = open(document(QStringLiteral("a.ai"), QStringLiteral("22.0.0")));
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        QApplication::processEvents();
        EXPECT_TRUE(w.m && w.m->isVisible());
        return w;
    }
};

TEST_F(BubbleAndSheetTest, BubbleGoesWithTheSheetAndComesBackAfterIt) {
    InfoWindow& w = chooserWithBubble();
    const int height = w.height();

    w.MoreButton()->click();
    QPointer<MoreInfoSheet> sheet = w.findChild<MoreInfoSheet*>();
    ASSERT_TRUE(sheet);
    QApplication::processEvents();
    EXPECT_FALSE(w.m) << "no bubble while the sheet is up";
    EXPECT_EQ(w.height(), height) << "the window keeps the bubble's room";

    sheet->PushButton1()->click();
    QApplication::processEvents();
    ASSERT_TRUE(w.m);
    EXPECT_TRUE(w.m->isVisible()) << "the bubble is back once the sheet has gone";
    EXPECT_EQ(w.height(), height);
}

TEST_F(BubbleAndSheetTest, BubbleComesBackWithItsWindow) {
    InfoWindow& w = chooserWithBubble();
    ASSERT_TRUE(w.m);

    w.showMinimized();
    QApplication::processEvents();
    w.showNormal();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QApplication::processEvents();

    ASSERT_TRUE(w.m);
    EXPECT_TRUE(w.m->isVisible());
    EXPECT_FALSE(w.windowState().testFlag(Qt::WindowMinimized));
}

} // namespace
