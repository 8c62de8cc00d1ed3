#include "support/widgets/ModalExemption.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace ModalExemption {

namespace {

class Exemption final : public QObject {
public:
    explicit Exemption(QWidget* window) : QObject(window), m_window(window) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window && event->type() == QEvent::WindowBlocked) {
            // Qt is still walking its windows when it says so; the window
            // changes hands once it is done.
            hangLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void hangLater() {
        QMetaObject::invokeMethod(this, &Exemption::hangFromModal, Qt::QueuedConnection);
    }

    // Hangs the window from the modal window on top, or, when none is left,
    // gives it back the parent it had before.
    void hangFromModal() {
        if (!m_window)
            return;
        QWindow* own = m_window->windowHandle();
        if (!own)
            return;
        if (!m_hung)
            m_ownParent = own->transientParent();
        QWindow* modal = QGuiApplication::modalWindow();
        if (modal == own)
            modal = nullptr;
        QWindow* parent = modal ? modal : m_ownParent.data();
        if (own->transientParent() != parent)
            own->setTransientParent(parent); // re-judges whether the window is blocked
        m_hung = modal != nullptr;
        follow(modal);
    }

    // Qt judges a window anew only when a modal window appears, or when a
    // window that it counts as blocked may be free again. A window that
    // hangs from a sheet or an alert counts as free; once that sheet closes
    // it would hang from nothing and be blocked by the chooser below it
    // without a word, so that no click, no key and no menu reached it for
    // the rest of the chooser's life. It moves on to the modal window below
    // as soon as the one it hangs from is hidden or goes away.
    void follow(QWindow* host) {
        QObject::disconnect(m_hidden);
        QObject::disconnect(m_gone);
        if (!host)
            return;
        m_hidden = connect(host, &QWindow::visibleChanged, this, [this](bool visible) {
            if (!visible)
                hangLater();
        });
        m_gone = connect(host, &QObject::destroyed, this, [this] { hangLater(); });
    }

    QPointer<QWidget> m_window;
    QPointer<QWindow> m_ownParent;
    bool m_hung = false;
    QMetaObject::Connection m_hidden;
    QMetaObject::Connection m_gone;
};

} // namespace

void apply(QWidget* window) {
    if (window)
        new Exemption(window);
}

} // namespace ModalExemption
