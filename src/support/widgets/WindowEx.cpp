#include "support/widgets/WindowEx.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace WindowEx {

namespace {

const QString kFrameWatcherName = QStringLiteral("WindowEx.FrameWatcher");

std::optional<QRect>& areaOverride() {
    static std::optional<QRect> area;
    return area;
}

// The frame the window manager last put around one of our windows: the
// best guess for a window that has none yet.
std::optional<QMargins>& lastFrame() {
    static std::optional<QMargins> frame;
    return frame;
}

// The frame around the window's content, once the window manager has drawn
// it; none before (or for a window without a frame).
QMargins knownFrame(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    const QRect content = window->geometry();
    return QMargins(content.left() - frame.left(), content.top() - frame.top(),
                    frame.right() - content.right(), frame.bottom() - content.bottom());
}

bool hasFrame(const QWidget* window) {
    return !knownFrame(window).isNull();
}

bool expectsFrame(const QWidget* window) {
    return !window->windowFlags().testFlag(Qt::FramelessWindowHint) &&
           !window->windowFlags().testFlag(Qt::BypassWindowManagerHint);
}

// The frame the placement counts with: the window's own, else the one the
// window manager drew around the last window.
QMargins frameOf(const QWidget* window) {
    if (hasFrame(window))
        return knownFrame(window);
    if (expectsFrame(window) && lastFrame())
        return *lastFrame();
    return {};
}

struct Bounds {
    qint64 left, top, width, height;
    qint64 right() const { return left + width; }
    qint64 bottom() const { return top + height; }
};

Bounds boundsOf(QWidget* window) {
    const QRect frame = window->geometry().marginsAdded(frameOf(window));
    // The position is that of the frame, which Qt keeps as the window's pos
    // also while the frame is not known yet.
    return {window->x(), window->y(), frame.width(), frame.height()};
}

bool isResizable(QWidget* window) {
    return window->minimumSize() != window->maximumSize();
}

void place(QWidget* window);

// A window placed before it is on screen has no frame yet; the window
// manager adds one when it maps the window, which can push the window past
// the edges it was fitted into. This watcher places the window once more
// when its frame is known, and then goes.
class FrameWatcher final : public QObject {
public:
    explicit FrameWatcher(QWidget* window) : QObject(window), m_window(window) {
        setObjectName(kFrameWatcherName);
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_window || m_stoodDown)
            return false;
        // The window manager sized the window itself, or changed its state
        // (it maximised it, say, before the frame was known): the window is
        // where the manager wants it. A placement from the geometry it has
        // for the moment would undo the manager's next change, such as
        // putting the window back to its own size.
        if (event->type() == QEvent::WindowStateChange ||
            (event->type() == QEvent::Resize && event->spontaneous() &&
             static_cast<QResizeEvent*>(event)->oldSize().isValid() &&
             static_cast<QResizeEvent*>(event)->oldSize() != m_window->size())) {
            standDown();
            return false;
        }
        if (m_done)
            return false;
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::WindowActivate:
            if (hasFrame(m_window)) {
                m_done = true;
                lastFrame() = knownFrame(m_window);
                // After the window system's event has been handled in full.
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        if (m_window && !m_stoodDown)
                            place(m_window);
                        deleteLater();
                    },
                    Qt::QueuedConnection);
            }
            break;
        case QEvent::Hide:
            standDown();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // The window manager has taken over the window's geometry: no placement.
    void standDown() {
        m_stoodDown = true;
        deleteLater();
    }

    QPointer<QWidget> m_window;
    bool m_done = false;
    bool m_stoodDown = false;
};

void watchForFrame(QWidget* window) {
    if (!expectsFrame(window) || hasFrame(window) ||
        window->findChild<QObject*>(kFrameWatcherName, Qt::FindDirectChildrenOnly))
        return;
    new FrameWatcher(window);
}

void place(QWidget* window) {
    QScreen* screen = GetWindowScreen(window);
    if (!screen)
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

} // namespace

ScopedScreenArea::ScopedScreenArea(const QRect& area) : m_previous(areaOverride()) {
    areaOverride() = area;
}

ScopedScreenArea::~ScopedScreenArea() {
    areaOverride() = m_previous;
}

ScopedLastFrame::ScopedLastFrame(const QMargins& frame) : m_previous(lastFrame()) {
    lastFrame() = frame;
}

ScopedLastFrame::~ScopedLastFrame() {
    lastFrame() = m_previous;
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
    const QMargins frame = frameOf(window);
    const int contentWidth = static_cast<int>(width) - frame.left() - frame.right();
    const int contentHeight = static_cast<int>(height) - frame.top() - frame.bottom();
    // As on the Mac, a window's minimum size limits the user's resizing, not
    // the program's: a window taller than the screen is cut to it.
    if (contentWidth < window->minimumWidth())
        window->setMinimumWidth(qMax(0, contentWidth));
    if (contentHeight < window->minimumHeight())
        window->setMinimumHeight(qMax(0, contentHeight));
    window->move(static_cast<int>(left), static_cast<int>(top));
    window->resize(contentWidth, contentHeight);
}

void AdjustWindow(QWidget* window) {
    if (!window || !GetWindowScreen(window))
        return;
    place(window);
    watchForFrame(window);
}

} // namespace WindowEx
