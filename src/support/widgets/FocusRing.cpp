/*
 * A child widget drawn over its control and shown only while that control has focus. The event
 * filter on the control refits and re-shows the ring on focus changes, resizes and added children.
 */
#include "support/widgets/FocusRing.h"

#include <QEvent>
#include <QPainter>

FocusRing::FocusRing(QWidget* control) : QWidget(control) {
    setObjectName(QStringLiteral("FocusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    control->installEventFilter(this);
    // Called once here so that the ring starts in the control's present state.
    follow();
}

void FocusRing::follow() {
    QWidget* control = parentWidget();
    setGeometry(control->rect());
    setVisible(control->hasFocus());
    // ChildAdded also leads here, so a child added later is put back under the ring.
    raise();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget()) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::Resize:
        case QEvent::ChildAdded:
            follow();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FocusRing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QPen pen(palette().color(QPalette::Active, QPalette::Highlight), kWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    // Inset by half the pen width so that the whole line falls inside the widget rather than half
    // of it being clipped.
    painter.drawRect(
        QRectF(rect()).adjusted(kWidth / 2.0, kWidth / 2.0, -kWidth / 2.0, -kWidth / 2.0));
}
