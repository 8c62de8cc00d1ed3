#include "windows/chooser/AttachedWindow.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QResizeEvent>
#include <QScreen>

AttachedWindow::AttachedWindow(QWidget* parent, const QString& text, const QColor& color,
                               const QFont& font, int contentWidth, int contentHeight,
                               QPoint anchor, double distance)
    // Input is not left to the window system to pass through: a window
    // manager that frames the bubble takes the clicks itself. The bubble
    // hands them on (passOn).
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                          Qt::NoDropShadowWindowHint),
      m_text(text), m_color(color), m_font(font), m_contentWidth(contentWidth),
      m_contentHeight(contentHeight), m_anchor(anchor), m_distance(distance) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    updateSize();
}

void AttachedWindow::setViewMargin(int margin) {
    m_viewMargin = margin;
    updateSize();
}

void AttachedWindow::setBorderWidth(int width) {
    m_borderWidth = width;
    update();
}

void AttachedWindow::setCornerRadius(int radius) {
    m_cornerRadius = radius;
    updateMask();
    update();
}

void AttachedWindow::setDrawsRoundCornerBesideArrow(bool on) {
    m_roundCornerBesideArrow = on;
    update();
}

void AttachedWindow::setArrowBaseWidth(int width) {
    m_arrowBaseWidth = width;
    updateMask();
    update();
}

void AttachedWindow::setArrowHeight(int height) {
    m_arrowHeight = height;
    updateSize();
}

void AttachedWindow::setHasArrow(bool on) {
    m_hasArrow = on;
    updateSize();
}

void AttachedWindow::setAnchor(QPoint anchor) {
    m_anchor = anchor;
    reposition();
}

void AttachedWindow::updateSize() {
    const int arrow = m_hasArrow ? m_arrowHeight : 0;
    setFixedSize(m_contentWidth + 2 * m_viewMargin, m_contentHeight + 2 * m_viewMargin + arrow);
    updateMask();
    reposition();
}

void AttachedWindow::setKeepClear(const QRect& band) {
    m_keepClear = band;
    reposition();
}

void AttachedWindow::reposition() {
    const QWidget* owner = parentWidget();
    if (!owner)
        return;
    // Above the anchor point, centred on it, the arrow's tip at the given
    // distance from it.
    const QPoint global = owner->mapToGlobal(m_anchor);
    int x = global.x() - width() / 2;
    int y = global.y() - qRound(m_distance) - height();
    const QRect band(owner->mapToGlobal(m_keepClear.topLeft()), m_keepClear.size());
    if (!m_keepClear.isEmpty() && QRect(x, y, width(), height()).intersects(band))
        y = band.top() - height();
    if (const QScreen* screen = owner->screen()) {
        const QRect area = screen->availableGeometry();
        x = qBound(area.left(), x, qMax(area.left(), area.right() + 1 - width()));
        y = qBound(area.top(), y, qMax(area.top(), area.bottom() + 1 - height()));
    }
    // The arrow keeps pointing at the anchor, as far as the rounded body
    // lets it.
    const int margin = m_cornerRadius + m_arrowBaseWidth / 2;
    const int arrowX =
        qBound(qMin(margin, width() / 2), global.x() - x, qMax(width() / 2, width() - margin));
    if (arrowX != m_arrowX) {
        m_arrowX = arrowX;
        updateMask();
        update();
    }
    move(x, y);
}

void AttachedWindow::passOn(QMouseEvent* event) {
    QWidget* owner = parentWidget();
    if (!owner)
        return;
    const QPointF global = event->globalPosition();
    QWidget* target = m_pressed;
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick ||
        !target) {
        const QPoint inOwner = owner->mapFromGlobal(global.toPoint());
        target = owner->rect().contains(inOwner) ? owner->childAt(inOwner) : nullptr;
        if (!target && owner->rect().contains(inOwner))
            target = owner;
    }
    if (event->type() == QEvent::MouseButtonPress)
        m_pressed = target;
    if (!target)
        return;
    QMouseEvent copy(event->type(), target->mapFromGlobal(global), global, event->button(),
                     event->buttons(), event->modifiers());
    QCoreApplication::sendEvent(target, &copy);
    if (event->type() == QEvent::MouseButtonRelease)
        m_pressed = nullptr;
}

void AttachedWindow::mousePressEvent(QMouseEvent* event) {
    passOn(event);
}

void AttachedWindow::mouseReleaseEvent(QMouseEvent* event) {
    passOn(event);
}

void AttachedWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    passOn(event);
}

void AttachedWindow::mouseMoveEvent(QMouseEvent* event) {
    if (m_pressed)
        passOn(event);
}

QPainterPath AttachedWindow::outline() const {
    const int arrow = m_hasArrow ? m_arrowHeight : 0;
    const QRectF body(0, 0, width(), height() - arrow);
    const qreal radius = m_cornerRadius;

    QPainterPath path;
    path.addRoundedRect(body, radius, radius);
    if (m_hasArrow) {
        const qreal mid = m_arrowX > 0 ? m_arrowX : width() / 2.0;
        QPainterPath tip;
        tip.moveTo(mid - m_arrowBaseWidth / 2.0, body.bottom() - 0.5);
        tip.lineTo(mid, height());
        tip.lineTo(mid + m_arrowBaseWidth / 2.0, body.bottom() - 0.5);
        tip.closeSubpath();
        path = path.united(tip);
    }
    return path;
}

void AttachedWindow::updateMask() {
    // Without a compositing manager the transparent corners and the sides
    // of the arrow would show black: the window takes the bubble's shape.
    setMask(QRegion(outline().toFillPolygon().toPolygon()));
}

void AttachedWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateMask();
}

void AttachedWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const QPainterPath path = outline();
    painter.fillPath(path, m_color);
    if (m_borderWidth > 0) {
        painter.setPen(QPen(Qt::white, m_borderWidth));
        painter.drawPath(path);
    }

    // The text field fills the content area less two points at its top.
    const QRect field(m_viewMargin, m_viewMargin + 2, m_contentWidth, m_contentHeight - 2);
    painter.setFont(m_font);
    painter.setPen(Qt::white);
    QString shown = m_text;
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    painter.drawText(field, Qt::AlignHCenter | Qt::AlignVCenter, shown);
}
