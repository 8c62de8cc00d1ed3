#include "windows/chooser/AttachedWindow.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QResizeEvent>

AttachedWindow::AttachedWindow(QWidget* parent, const QString& text, const QColor& color,
                               const QFont& font, int contentWidth, int contentHeight,
                               QPoint anchor, double distance)
    // The bubble only informs: clicks pass through it to what lies below (it
    // stands over the top of the window, where the menu bar can be).
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                          Qt::NoDropShadowWindowHint | Qt::WindowTransparentForInput),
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

void AttachedWindow::reposition() {
    const QWidget* owner = parentWidget();
    if (!owner)
        return;
    // Above the anchor point, centred on it, the arrow's tip at the given
    // distance from it.
    const QPoint global = owner->mapToGlobal(m_anchor);
    const int x = global.x() - width() / 2;
    const int y = global.y() - qRound(m_distance) - height();
    move(x, y);
}

QPainterPath AttachedWindow::outline() const {
    const int arrow = m_hasArrow ? m_arrowHeight : 0;
    const QRectF body(0, 0, width(), height() - arrow);
    const qreal radius = m_cornerRadius;

    QPainterPath path;
    path.addRoundedRect(body, radius, radius);
    if (m_hasArrow) {
        const qreal mid = width() / 2.0;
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
