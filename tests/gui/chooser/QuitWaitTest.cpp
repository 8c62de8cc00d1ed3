// While the chooser waits for a version to quit, on the system's own clock:
// the progress wheel turns and the window keeps drawing, the user's input
// waits, and the half-second pauses keep their length.

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTest>

#include <functional>

#include "ChooserFixture.h"
#include "mock/TestBundles.h"
#include "support/widgets/ProgressWheel.h"

namespace {

// Counts the paint events a widget gets, and calls back on each.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget, std::function<void()> onPaint = {})
        : m_onPaint(std::move(onPaint)) {
        widget->installEventFilter(this);
    }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            if (m_onPaint)
                m_onPaint();
        }
        return false;
    }

private:
    std::function<void()> m_onPaint;
};

class QuitWaitTest : public ChooserFixture {
protected:
    QuitWaitTest() { fakeProcesses = false; }

    TestBundles bundles;
    // The system's clock instead of the fixture's fake one.
    Clock::ScopedOverride systemClock{nullptr};
};

TEST_F(QuitWaitTest, WheelTurnsAndWindowDrawsWhileWaiting) {
    auto app = std::make_shared<IllustratorApp::AppClass>();
    app->appPackege =
        bundles.addIllustrator(QStringLiteral("Adobe Illustrator 2024"), QStringLiteral("28.0.0"));
    app->version = QStringLiteral("28.0.0");
    IllustratorApp::AppClassALL.append(app);
    IllustratorApp::AppClassALLIncludeBeta.append(app);
    ASSERT_NE(bundles.start(app->appPackege), 0);

    InfoWindow& w = open(document(QStringLiteral("a.ai"), QStringLiteral("28.0.0")));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_TRUE(w.QuitButton()->isEnabled());
    // A click on Cancel during the wait is held back until the wait is over:
    // it comes as the wheel is first drawn, and each drawing after it looks
    // whether the window has closed.
    bool clicked = false;
    bool closedDuringWait = false;
    PaintCounter wheel(w.ProgressWheel1(), [&] {
        if (clicked) {
            closedDuringWait = closedDuringWait || closed > 0;
            return;
        }
        clicked = true;
        const QPoint at = w.CancelButton()->rect().center();
        QApplication::postEvent(w.CancelButton(),
                                new QMouseEvent(QEvent::MouseButtonPress, at,
                                                w.CancelButton()->mapToGlobal(at), Qt::LeftButton,
                                                Qt::LeftButton, Qt::NoModifier));
    });

    QElapsedTimer elapsed;
    elapsed.start();
    w.QuitButton_Pressed();

    // One pause of half a second at least before the running state is read
    // again; the wheel (turning every 80 ms) was drawn again and again.
    EXPECT_GE(elapsed.elapsed(), 450);
    EXPECT_GE(wheel.paints, 3);
    EXPECT_TRUE(w.ProgressWheel1()->isHidden());
    EXPECT_TRUE(clicked);
    EXPECT_FALSE(closedDuringWait);
    EXPECT_TRUE(bundles.runningPids(app->appPackege).isEmpty());
    EXPECT_EQ(list().cellTextAt(0, 2), QString());
}

TEST_F(ChooserFixture, ProgressWheelTurnsWhileShown) {
    InfoWindow& w = open(document(QStringLiteral("a.ai"), QStringLiteral("28.0.0")));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.ProgressWheel1()->show();
    const QImage first = w.ProgressWheel1()->grab().toImage();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return w.ProgressWheel1()->grab().toImage() != first; }, 60000));
}

} // namespace
