// The warning bubble and the details sheet: the bubble never appears while
// the sheet hangs from the chooser window. A window manager that loses the
// focused sheet gives the focus to the window mapped last, and a bubble
// mapped before the sheet went is that window: it takes no keys, so the
// chooser would be left without the keyboard.

#include <QApplication>
#include <QPointer>
#include <QTest>

#include "ChooserFixture.h"
#include "windows/chooser/AttachedWindow.h"
#include "windows/details/MoreInfoSheet.h"

namespace {

// Notes every time a warning bubble is shown while a details sheet is
// visible.
class BubbleWatch final : public QObject {
public:
    BubbleWatch() { qApp->installEventFilter(this); }
    ~BubbleWatch() override { qApp->removeEventFilter(this); }
    int shownOverSheet = 0;
    int shown = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show &&
            watched->objectName() == QStringLiteral("WarningBubble")) {
            ++shown;
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (qobject_cast<MoreInfoSheet*>(top) && top->isVisible())
                    ++shownOverSheet;
            }
        }
        return false;
    }
};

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

TEST_F(BubbleAndSheetTest, BubbleComesBackOnlyOnceTheSheetHasGone) {
    InfoWindow& w = chooserWithBubble();
    ASSERT_TRUE(w.m);

    BubbleWatch watch;
    w.MoreButton()->click();
    QPointer<MoreInfoSheet> sheet = w.findChild<MoreInfoSheet*>();
    ASSERT_TRUE(sheet);
    QApplication::processEvents();
    // Anything that fills the chooser again while the sheet is open.
    w.SetView(true);
    QApplication::processEvents();
    EXPECT_EQ(watch.shown, 0) << "no bubble over the sheet";

    sheet->PushButton1()->click();
    QApplication::processEvents();
    EXPECT_EQ(watch.shownOverSheet, 0);
    ASSERT_TRUE(w.m);
    EXPECT_TRUE(w.m->isVisible()) << "the bubble is back once the sheet has gone";
    EXPECT_EQ(watch.shown, 1);
}

// Minimised, the window takes its bubble down with it; the window manager
// marks the bubble minimised too. Brought back, the window shows its bubble
// again, and a bubble shown still marked minimised would ask the window
// manager to minimise it, and with it the window it hangs from.
TEST_F(BubbleAndSheetTest, BubbleComesBackNotMinimisedWithItsWindow) {
    InfoWindow& w = chooserWithBubble();
    ASSERT_TRUE(w.m);

    w.setWindowState(w.windowState() | Qt::WindowMinimized);
    w.m->setWindowState(w.m->windowState() | Qt::WindowMinimized); // as the manager does
    w.m->hide();
    QApplication::processEvents();
    w.setWindowState(w.windowState() & ~Qt::WindowMinimized);
    w.showNormal();
    QApplication::processEvents();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QApplication::processEvents();

    ASSERT_TRUE(w.m);
    EXPECT_TRUE(w.m->isVisible());
    EXPECT_FALSE(w.m->windowState().testFlag(Qt::WindowMinimized));
    EXPECT_FALSE(w.windowState().testFlag(Qt::WindowMinimized));
}

} // namespace
