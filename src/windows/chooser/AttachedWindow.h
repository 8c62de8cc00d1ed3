#pragma once

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

// A small borderless message window with an arrow, attached to a point of
// its parent window: the chooser's warning bubble. It is a child window of
// the chooser, so it is stacked above it and destroyed with it; the chooser
// moves it along when it moves or resizes.
//
// The bubble stays inside the available area of its screen, its arrow still
// at the anchor's x, and keeps clear of a band of its parent (the menu bar)
// where it can. Where it still lies over its parent, a click on it reaches
// the control below: the bubble only informs.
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

    // Moves the bubble to the anchor point; the parent calls it when it
    // moves or resizes, and with a new anchor when its layout changes.
    void setAnchor(QPoint anchor);
    void reposition();
    // A band of the parent, in its coordinates, that the bubble does not
    // cover where the screen leaves room above it.
    void setKeepClear(const QRect& band);
    // Where the arrow's tip is, in the bubble's coordinates.
    int arrowX() const { return m_arrowX; }

    // The bubble's shape: the rounded body and the arrow below it.
    QPainterPath outline() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void updateSize();
    void updateMask();
    // Hands a mouse event on to the parent's control under it.
    void passOn(QMouseEvent* event);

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
    int m_arrowX = 0;
    QRect m_keepClear;
    QPointer<QWidget> m_pressed; // the control a press was handed to
};
