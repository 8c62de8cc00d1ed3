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
            QMetaObject::invokeMethod(this, &Exemption::hangFromModal, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void hangFromModal() {
        if (!m_window)
            return;
        QWindow* own = m_window->windowHandle();
        QWindow* modal = QGuiApplication::modalWindow();
        if (own && modal && modal != own && own->transientParent() != modal)
            own->setTransientParent(modal); // re-judges whether the window is blocked
    }

    QPointer<QWidget> m_window;
};

} // namespace

void apply(QWidget* window) {
    if (window)
        new Exemption(window);
}

} // namespace ModalExemption
