#pragma once

#include <QMargins>
#include <QRect>

#include <optional>

class QScreen;
class QWidget;

// Keeps a window inside the usable area of its screen (without panels and
// docks): raises a resizable window to its minimum size, then moves it in,
// shrinking it only where it cannot fit. Bounds are the window's outer frame
// in global screen coordinates.
namespace WindowEx {

// A window that has no frame yet (not yet on screen) is placed with the
// frame the window manager drew around the last window, and placed again
// once its own frame is known.
void AdjustWindow(QWidget* window);

// The screen the window is on, else the first screen; null without screens.
QScreen* GetWindowScreen(QWidget* window);

void SetWindowBounds(QWidget* window, qint64 left, qint64 top, qint64 width, qint64 height);

// For tests: while it lives, AdjustWindow takes this rectangle as the
// available area of every screen.
class ScopedScreenArea {
public:
    explicit ScopedScreenArea(const QRect& area);
    ~ScopedScreenArea();
    ScopedScreenArea(const ScopedScreenArea&) = delete;
    ScopedScreenArea& operator=(const ScopedScreenArea&) = delete;

private:
    std::optional<QRect> m_previous;
};

// For tests: while it lives, a window without a frame of its own is placed
// as if the window manager drew this one around it.
class ScopedLastFrame {
public:
    explicit ScopedLastFrame(const QMargins& frame);
    ~ScopedLastFrame();
    ScopedLastFrame(const ScopedLastFrame&) = delete;
    ScopedLastFrame& operator=(const ScopedLastFrame&) = delete;

private:
    std::optional<QMargins> m_previous;
};

} // namespace WindowEx
