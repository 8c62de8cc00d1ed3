#pragma once

#include <QRect>
#include <QSize>

#include <vector>

class QWidget;

// Controls placed at fixed positions in a window, each locked to some of the
// window's edges: when the window changes size, a control locked to the
// right (or bottom) edge only moves with it, one locked to both opposite
// edges stretches, one locked to neither stays where it is.
class AnchorLayout {
public:
    struct Edges {
        bool left, top, right, bottom;
    };

    // The window's size that the given positions are relative to.
    void setLayoutSize(QSize size) { m_layoutSize = size; }

    // Places the control and records its locks.
    void place(QWidget* control, QRect geometry, Edges edges);

    // Moves and stretches the controls by the change of the window's size
    // since the last call.
    void apply(QSize windowSize);

    // Locks or unlocks the bottom edge of the controls, after bringing them
    // to the window's present size.
    void setBottomAnchor(const std::vector<QWidget*>& controls, bool on, QSize windowSize);
    // Whether a control follows the bottom edge of the window.
    bool isAnchoredToBottom(const QWidget* control) const;

    // Narrows the empty bands between the controls locked to the bottom
    // edge alone, and the one below the lowest of them, by up to amount
    // pixels in all (each band alike, none below minimumGap), and gives the
    // room to the controls locked to both top and bottom, which grow by it.
    // The window keeps its size; a smaller amount than before widens the
    // bands again, 0 gives them back whole. Controls unlocked from the
    // bottom edge for the moment keep their places. Returns the pixels taken.
    int squeezeBottom(int amount, int minimumGap);
    // The pixels the bands give up now.
    int squeezed() const { return m_squeezed; }

private:
    struct Anchor {
        QWidget* control;
        Edges edges;
        // How far the squeeze moved the control down (locked to the bottom
        // alone) or made it taller (locked to top and bottom).
        int squeezeShift = 0;
    };
    Anchor* anchorOf(const QWidget* control);

    std::vector<Anchor> m_anchors;
    QSize m_layoutSize;
    int m_squeezed = 0;
};
