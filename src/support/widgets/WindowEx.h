#pragma once

#include <QRect>

#include <optional>

class QScreen;
class QWidget;

// Keeps a window inside the usable area of its screen (without panels and
// docks): raises a resizable window to its minimum size, then moves it in,
// shrinking it only where it cannot fit. Bounds are the window's outer frame
// in global screen coordinates.
namespace WindowEx {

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

} // namespace WindowEx
