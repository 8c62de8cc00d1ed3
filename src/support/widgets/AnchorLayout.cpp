#include "support/widgets/AnchorLayout.h"

#include <QWidget>

void AnchorLayout::place(QWidget* control, QRect geometry, Edges edges) {
    control->setGeometry(geometry);
    m_anchors.push_back({control, edges});
}

AnchorLayout::Anchor* AnchorLayout::anchorOf(const QWidget* control) {
    for (Anchor& a : m_anchors)
        if (a.control == control)
            return &a;
    return nullptr;
}

bool AnchorLayout::isAnchoredToBottom(const QWidget* control) const {
    for (const Anchor& a : m_anchors)
        if (a.control == control)
            return a.edges.bottom;
    return false;
}

void AnchorLayout::setBottomAnchor(const std::vector<QWidget*>& controls, bool on,
                                   QSize windowSize) {
    apply(windowSize);
    for (QWidget* control : controls)
        if (Anchor* a = anchorOf(control))
            a->edges.bottom = on;
}

void AnchorLayout::apply(QSize windowSize) {
    const int dx = windowSize.width() - m_layoutSize.width();
    const int dy = windowSize.height() - m_layoutSize.height();
    m_layoutSize = windowSize;
    if (dx == 0 && dy == 0)
        return;
    for (const Anchor& a : m_anchors) {
        QRect r = a.control->geometry();
        if (a.edges.left && a.edges.right)
            r.setWidth(r.width() + dx);
        else if (a.edges.right)
            r.moveLeft(r.left() + dx);
        if (a.edges.top && a.edges.bottom)
            r.setHeight(r.height() + dy);
        else if (a.edges.bottom)
            r.moveTop(r.top() + dy);
        a.control->setGeometry(r);
    }
}
