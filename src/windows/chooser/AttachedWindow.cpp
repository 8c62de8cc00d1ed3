/*
 * A bubble widget drawn inside its parent. The content size plus margins and arrow fix its size,
 * reposition() places it above the anchor within the parent and below the top limit, and outline()
 * gives the shape paintEvent fills. Setters that change the size go through updateSize(), which
 * repositions; radius and arrow base reposition because they bound the arrow; the rest only
 * repaint.
 */
#include "windows/chooser/AttachedWindow.h"

#include <QPainter>
#include <QPainterPath>

AttachedWindow::AttachedWindow(QWidget* parent, const QString& text, const QColor& color,
                               const QFont& font, int contentWidth, int contentHeight,
                               QPoint anchor, double distance)
    : QWidget(parent), m_text(text), m_color(color), m_font(font), m_contentWidth(contentWidth),
      m_contentHeight(contentHeight), m_anchor(anchor), m_distance(distance) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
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
    reposition();
    update();
}

void AttachedWindow::setDrawsRoundCornerBesideArrow(bool on) {
    m_roundCornerBesideArrow = on;
    update();
}

void AttachedWindow::setArrowBaseWidth(int width) {
    m_arrowBaseWidth = width;
    reposition();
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

void AttachedWindow::setOpacity(double opacity) {
    m_opacity = opacity;
    update();
}

void AttachedWindow::setAnchor(QPoint anchor) {
    m_anchor = anchor;
    reposition();
}

void AttachedWindow::setTopLimit(int y) {
    m_topLimit = y;
    reposition();
}

int AttachedWindow::reach() const {
    // The distance is rounded and the whole height is counted, arrow included: distance 4.6 and
    // height 60 reach 65 above the anchor.
    return qRound(m_distance) + height();
}

void AttachedWindow::updateSize() {
    const int arrow = m_hasArrow ? m_arrowHeight : 0;
    // Content 200x40, margin 2 and arrow 16 give 204x60.
    resize(m_contentWidth + 2 * m_viewMargin, m_contentHeight + 2 * m_viewMargin + arrow);
    reposition();
}

void AttachedWindow::reposition() {
    const QWidget* owner = parentWidget();
    // Without a parent neither position nor arrow changes.
    if (!owner)
        return;
    // Above the anchor point, centred on it, the arrow's tip at the given
    // distance from it; inside the window, below its top limit.
    int x = m_anchor.x() - width() / 2;
    int y = m_anchor.y() - reach();
    x = qBound(0, x, qMax(0, owner->width() - width()));
    // The top limit wins over the anchor, so the arrow may then fall short of its distance.
    y = qMax(y, m_topLimit);
    // The arrow keeps pointing at the anchor, as far as the rounded body
    // lets it.
    const int margin = m_cornerRadius + m_arrowBaseWidth / 2;
    // Width 204, radius 8, base 20 give margin 18 and bounds 18 to 186; a bubble 30 wide gets 15
    // to 15, its centre.
    const int arrowX =
        qBound(qMin(margin, width() / 2), m_anchor.x() - x, qMax(width() / 2, width() - margin));
    if (arrowX != m_arrowX) {
        m_arrowX = arrowX;
        update();
    }
    move(x, y);
}

QPainterPath AttachedWindow::outline() const {
    const int arrow = m_hasArrow ? m_arrowHeight : 0;
    const QRectF body(0, 0, width(), height() - arrow);
    const qreal radius = m_cornerRadius;

    QPainterPath path;
    path.addRoundedRect(body, radius, radius);
    if (m_hasArrow) {
        // m_arrowX stays 0 until a reposition with a parent; the arrow is centred until then.
        const qreal mid = m_arrowX > 0 ? m_arrowX : width() / 2.0;
        QPainterPath tip;
        // The base lies half a point inside the body so the union leaves no seam.
        tip.moveTo(mid - m_arrowBaseWidth / 2.0, body.bottom() - 0.5);
        tip.lineTo(mid, height());
        tip.lineTo(mid + m_arrowBaseWidth / 2.0, body.bottom() - 0.5);
        tip.closeSubpath();
        path = path.united(tip);
    }
    return path;
}

void AttachedWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_opacity);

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
    // Carriage returns become line feeds so that drawText breaks lines there.
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    painter.drawText(field, Qt::AlignHCenter | Qt::AlignVCenter, shown);
}
