/*
 * Tests where WindowEx::AdjustWindow puts a widget's frame. ScopedScreenArea replaces the screen's
 * available area with kArea, and ScopedLastFrame starts with no remembered frame margins, so an
 * unshown window's frame equals its geometry. Frames outside the area are moved first and cut to
 * the area only when they are too big; fixed-size windows are never resized. Once a window is
 * shown, its real frame margins are learned, used to place it again, and kept for the next window.
 */
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "support/widgets/WindowEx.h"

namespace {

// One case: the frame before and after AdjustWindow, with an optional minimum size and a
// fixed-size flag.
struct Placement {
    const char* name;
    QRect before;   // the window's frame
    QSize minimum;  // empty: none
    bool fixedSize; // not resizable
    QRect after;
};

// Available area: left 0, top 25 (below a panel), 1000 x 700, so the right
// edge is at 1000 and the bottom edge at 725.
const QRect kArea(0, 25, 1000, 700);

// Traced for "100 beyond the right edge": 700 + 400 = 1100 passes 1000, so x becomes 600; for
// fixed size, 800 + 300 → x 700 and 600 + 200 = 800 → y 525 (725 − 200), with no resize.
TEST(AdjustWindow, KeepsTheWindowInsideTheAvailableArea) {
    const QList<Placement> cases = {
        {"inside: untouched", {100, 100, 400, 300}, {}, false, {100, 100, 400, 300}},
        {"narrower than its minimum",
         {100, 100, 300, 300},
         {460, 200},
         false,
         {100, 100, 460, 300}},
        {"lower than its minimum", {100, 100, 300, 300}, {200, 500}, false, {100, 100, 300, 500}},
        {"under the panel: moved down", {100, 0, 400, 300}, {}, false, {100, 25, 400, 300}},
        {"under the panel and below the bottom",
         {100, 0, 400, 800},
         {},
         false,
         {100, 25, 400, 700}},
        {"moved down past the bottom", {100, 10, 400, 710}, {}, false, {100, 25, 400, 700}},
        {"100 beyond the right edge", {700, 100, 400, 300}, {}, false, {600, 100, 400, 300}},
        {"wider than the area", {100, 100, 1200, 300}, {}, false, {0, 100, 1000, 300}},
        {"left of the area", {-50, 100, 400, 300}, {}, false, {0, 100, 400, 300}},
        {"left of the area and beyond the right",
         {-50, 100, 1100, 300},
         {},
         false,
         {0, 100, 1000, 300}},
        {"below the bottom: moved up", {100, 500, 400, 300}, {}, false, {100, 425, 400, 300}},
        {"taller than the area", {100, 100, 400, 800}, {}, false, {100, 25, 400, 700}},
        {"fixed size is moved, not resized", {800, 600, 300, 200}, {}, true, {700, 525, 300, 200}},
        {"taller than the area despite its minimum: cut to it",
         {100, 100, 400, 800},
         {400, 800},
         false,
         {100, 25, 400, 700}},
        {"wider than the area despite its minimum: cut to it",
         {100, 100, 1200, 300},
         {1200, 300},
         false,
         {0, 100, 1000, 300}},
    };
    WindowEx::ScopedScreenArea area(kArea);
    WindowEx::ScopedLastFrame noFrameYet{QMargins()};
    for (const Placement& c : cases) {
        // Each failure is labelled with its case name.
        SCOPED_TRACE(c.name);
        QWidget window;
        window.setGeometry(c.before);
        if (!c.minimum.isEmpty())
            window.setMinimumSize(c.minimum);
        // Setting min and max to the same size makes the window non-resizable, which leaves moving
        // as the only remedy.
        if (c.fixedSize)
            window.setFixedSize(c.before.size());
        WindowEx::AdjustWindow(&window);
        EXPECT_EQ(window.frameGeometry(), c.after);
    }
}

TEST(AdjustWindow, PlacesAShownWindowByItsFrame) {
    WindowEx::ScopedScreenArea area(kArea);
    WindowEx::ScopedLastFrame noFrameYet{QMargins()};
    QWidget window;
    window.setGeometry(700, 600, 400, 300);
    window.show();
    WindowEx::AdjustWindow(&window);
    const QRect frame = window.frameGeometry();
    // QRect::right() is inclusive (x + width − 1), hence the +1 to reach the area's edge at 1000
    // and bottom at 725.
    EXPECT_EQ(frame.right() + 1, 1000);
    EXPECT_EQ(frame.bottom() + 1, 725);
    EXPECT_EQ(window.size(), QSize(400, 300)) << "moving keeps the size";
}

// A window placed before it is shown gets its frame from the window manager
// only when it appears; it is placed again then, so that the frame fits.
TEST(AdjustWindow, PlacesAgainOnceTheFrameIsKnown) {
    WindowEx::ScopedScreenArea area(kArea);
    WindowEx::ScopedLastFrame noFrameYet{QMargins()};
    QWidget window;
    window.setGeometry(100, 0, 400, 800);
    window.setMinimumSize(400, 800);
    WindowEx::AdjustWindow(&window);
    // Before show, no frame margins are known, so the frame equals the geometry and is cut to top
    // 25, height 700.
    ASSERT_EQ(window.frameGeometry(), QRect(100, 25, 400, 700)); // no frame yet

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Margins are the differences between frame and client geometry on each side, measured once
    // the window is exposed.
    const QMargins frame(window.geometry().left() - window.frameGeometry().left(),
                         window.geometry().top() - window.frameGeometry().top(),
                         window.frameGeometry().right() - window.geometry().right(),
                         window.frameGeometry().bottom() - window.geometry().bottom());
    ASSERT_FALSE(frame.isNull()) << "the platform draws no frame";
    // The second placement happens after the window appears, so the frame is polled until it lies
    // inside the area.
    EXPECT_TRUE(QTest::qWaitFor([&] { return kArea.contains(window.frameGeometry()); }))
        << "frame sticks out of the area";
    EXPECT_EQ(window.frameGeometry().top(), 25);
    EXPECT_EQ(window.frameGeometry().height(), 700);

    // The next window is placed with that frame from the start.
    QWidget next;
    next.setGeometry(100, 0, 400, 800);
    next.setMinimumSize(400, 800);
    WindowEx::AdjustWindow(&next);
    // The remembered margins now shrink the client height up front; for example, margins of 30 top
    // and 5 bottom leave 700 − 35 = 665.
    EXPECT_EQ(next.geometry().height(), 700 - frame.top() - frame.bottom());
    EXPECT_EQ(next.frameGeometry().top(), 25);
}

// With no fake area, the primary screen's available geometry is used; a window 200 wide placed 50
// before its right edge is moved left until its right edge lines up with the screen's.
TEST(AdjustWindow, UsesTheScreensAvailableAreaWithoutAFake) {
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    window.setGeometry(available.right() - 50, available.top() + 10, 200, 100);
    WindowEx::AdjustWindow(&window);
    EXPECT_EQ(window.frameGeometry().right(), available.right());
}

TEST(GetWindowScreen, TheWindowsScreenOrTheFirst) {
    QWidget window;
    // Both a widget not yet on a screen and nullptr fall back to the first screen.
    EXPECT_EQ(WindowEx::GetWindowScreen(&window), QGuiApplication::screens().first());
    EXPECT_EQ(WindowEx::GetWindowScreen(nullptr), QGuiApplication::screens().first());
    WindowEx::AdjustWindow(nullptr); // nothing to place, no failure
}

TEST(SetWindowBounds, SetsTheFrame) {
    QWidget window;
    // The rectangle given is the frame; on an unshown widget it equals the geometry.
    WindowEx::SetWindowBounds(&window, 10, 20, 300, 200);
    EXPECT_EQ(window.frameGeometry(), QRect(10, 20, 300, 200));
}

} // namespace
