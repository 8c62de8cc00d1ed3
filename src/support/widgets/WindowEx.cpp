#include "support/widgets/WindowEx.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace WindowEx {

namespace {

std::optional<QRect>& areaOverride() {
    static std::optional<QRect> area;
    return area;
}

struct Bounds {
    qint64 left, top, width, height;
    qint64 right() const { return left + width; }
    qint64 bottom() const { return top + height; }
};

Bounds boundsOf(QWidget* window) {
    const QRect frame = window->frameGeometry();
    return {frame.x(), frame.y(), frame.width(), frame.height()};
}

bool isResizable(QWidget* window) {
    return window->minimumSize() != window->maximumSize();
}

} // namespace

ScopedScreenArea::ScopedScreenArea(const QRect& area) : m_previous(areaOverride()) {
    areaOverride() = area;
}

ScopedScreenArea::~ScopedScreenArea() {
    areaOverride() = m_previous;
}

QScreen* GetWindowScreen(QWidget* window) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return nullptr;
    QScreen* own = window && window->windowHandle() ? window->windowHandle()->screen() : nullptr;
    if (!own && window)
        own = window->screen();
    return screens.contains(own) ? own : screens.first();
}

void SetWindowBounds(QWidget* window, qint64 left, qint64 top, qint64 width, qint64 height) {
    // The frame around the content stays as it is; the content takes the rest.
    const QRect frame = window->frameGeometry();
    const QRect content = window->geometry();
    const int extraWidth = frame.width() - content.width();
    const int extraHeight = frame.height() - content.height();
    window->move(static_cast<int>(left), static_cast<int>(top));
    window->resize(static_cast<int>(width) - extraWidth, static_cast<int>(height) - extraHeight);
}

void AdjustWindow(QWidget* window) {
    QScreen* screen = GetWindowScreen(window);
    if (!window || !screen)
        return;

    if (isResizable(window)) {
        if (window->width() < window->minimumWidth())
            window->resize(window->minimumWidth(), window->height());
        if (window->height() < window->minimumHeight())
            window->resize(window->width(), window->minimumHeight());
    }

    const QRect available = areaOverride().value_or(screen->availableGeometry());
    const qint64 T = available.y();
    const qint64 L = available.x();
    const qint64 AW = available.width();
    const qint64 AH = available.height();
    const qint64 R = L + AW;
    const qint64 B = T + AH;

    Bounds w = boundsOf(window);
    const auto apply = [&] { SetWindowBounds(window, w.left, w.top, w.width, w.height); };

    Bounds now = boundsOf(window);
    if (now.top < T) {
        w.top = T;
        if (now.bottom() > B)
            w.height = AH;
        apply();
    }
    now = boundsOf(window);
    if (now.left < L) {
        w.left = L;
        if (now.left + now.width > R)
            w.width = AW;
        apply();
    }
    now = boundsOf(window);
    if (now.right() > R) {
        w.left = w.left - (now.right() - R);
        if (w.left < L) {
            w.left = L;
            w.width = AW;
        }
        apply();
    }
    now = boundsOf(window);
    if (now.bottom() > B) {
        w.top = w.top - (now.bottom() - B);
        if (w.top < T) {
            w.top = T;
            w.height = AH;
        }
        apply();
    }
}

} // namespace WindowEx
