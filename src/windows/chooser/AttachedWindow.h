#pragma once

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QPoint>
#include <QString>
#include <QWidget>

// A small message with an arrow, attached to a point of the window that
// owns it: the chooser's warning bubble. It is drawn inside that window, over
// its controls, so the window manager never sees it: it cannot cover the
// window's title bar or menu bar, nor another window, and it moves, hides
// and goes with its window. The window keeps room for it above the point.
//
// The bubble only informs: clicks go through it to what lies below.
class AttachedWindow : public QWidget {
    Q_OBJECT

public:
    // The side of the anchor point the bubble sits on.
    enum Side { PositionTop = 3 };

    // content: the text, drawn centred in white on the colour;
    // contentWidth x contentHeight: the content area inside the margins;
    // anchor: the point in the parent's coordinates the arrow points at.
    AttachedWindow(QWidget* parent, const QString& text, const QColor& color, const QFont& font,
                   int contentWidth, int contentHeight, QPoint anchor, double distance);

    QString text() const { return m_text; }
    QColor color() const { return m_color; }
    int contentWidth() const { return m_contentWidth; }
    QPoint anchor() const { return m_anchor; }

    void setViewMargin(int margin);
    void setBorderWidth(int width);
    void setCornerRadius(int radius);
    void setDrawsRoundCornerBesideArrow(bool on);
    void setArrowBaseWidth(int width);
    void setArrowHeight(int height);
    void setHasArrow(bool on);
    // The opacity of the whole bubble, 0 to 1.
    void setOpacity(double opacity);

    // Moves the bubble to the anchor point; the parent calls it when its
    // layout changes.
    void setAnchor(QPoint anchor);
    void reposition();
    // The top of the area the bubble may take, in the parent's coordinates:
    // what lies above (the menu bar) stays in sight.
    void setTopLimit(int y);
    // How far above the anchor the bubble reaches: the room it needs.
    int reach() const;
    // Where the arrow's tip is, in the bubble's coordinates.
    int arrowX() const { return m_arrowX; }

    // The bubble's shape: the rounded body and the arrow below it.
    QPainterPath outline() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateSize();

    QString m_text;
    QColor m_color;
    QFont m_font;
    int m_contentWidth;
    int m_contentHeight;
    QPoint m_anchor;
    double m_distance;
    int m_viewMargin = 2;
    int m_borderWidth = 2;
    int m_cornerRadius = 8;
    bool m_roundCornerBesideArrow = true;
    int m_arrowBaseWidth = 20;
    int m_arrowHeight = 16;
    bool m_hasArrow = true;
    double m_opacity = 1.0;
    int m_arrowX = 0;
    int m_topLimit = 0;
};
