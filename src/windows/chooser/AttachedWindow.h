#pragma once

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QPoint>
#include <QString>
#include <QWidget>

// A small borderless message window with an arrow, attached to a point of
// its parent window: the chooser's warning bubble. It is a child window of
// the chooser, so it is stacked above it and destroyed with it; the chooser
// moves it along when it moves or resizes.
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

    // The bubble's shape: the rounded body and the arrow below it.
    QPainterPath outline() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateSize();
    void updateMask();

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
};
