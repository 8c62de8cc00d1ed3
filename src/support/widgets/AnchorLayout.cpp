/*
 * Records each placed control with its edge locks, and on apply moves or stretches every control
 * by the change in window size since the last call. squeezeBottom works on the same records: it
 * measures the bottom-locked controls minus their stored squeezeShift, so each call replaces the
 * previous squeeze rather than adding to it. setBottomAnchor runs apply first, so the locks change
 * only once the geometry matches the window.
 */
#include "support/widgets/AnchorLayout.h"

#include <QWidget>

#include <algorithm>
#include <climits>

// The geometry is set before recording, and apply later shifts from it, so m_layoutSize must
// already hold the window size this geometry is relative to.
void AnchorLayout::place(QWidget* control, QRect geometry, Edges edges) {
    control->setGeometry(geometry);
    m_anchors.push_back({control, edges});
}

// Only the first record of a control is found; a control placed twice keeps its later record
// untouched here.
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
    // Brought up to size first, so that a size change made under the old lock is never applied
    // under the new one.
    apply(windowSize);
    for (QWidget* control : controls)
        if (Anchor* a = anchorOf(control))
            a->edges.bottom = on;
}

void AnchorLayout::apply(QSize windowSize) {
    // Example: layout 400x300 and window 450x280 give dx 50 and dy -20; a control locked left and
    // right grows 50 wider, one locked to the bottom alone moves up 20.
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

int AnchorLayout::squeezeBottom(int amount, int minimumGap) {
    // The rows of the controls below the stretching ones, as they stand
    // without any squeeze: controls whose heights overlap share a row.
    struct Row {
        int top, bottom;
        std::vector<Anchor*> members;
    };
    std::vector<Row> rows;
    std::vector<Anchor*> stretching;
    int stretchBottom = INT_MIN;
    for (Anchor& a : m_anchors) {
        if (!a.edges.bottom)
            continue;
        const QRect r = a.control->geometry();
        if (a.edges.top) {
            stretching.push_back(&a);
            // Subtracting squeezeShift gives the place before any squeeze, so every call measures
            // the same bands.
            stretchBottom = std::max(stretchBottom, r.y() + r.height() - a.squeezeShift);
        } else {
            rows.push_back({r.y() - a.squeezeShift, r.y() + r.height() - a.squeezeShift, {&a}});
        }
    }
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.top < b.top; });
    std::vector<Row> merged;
    for (Row& row : rows) {
        // Rows sorted by top merge while the next one starts above the current bottom; rows that
        // only touch stay separate.
        if (!merged.empty() && row.top < merged.back().bottom) {
            merged.back().bottom = std::max(merged.back().bottom, row.bottom);
            merged.back().members.push_back(row.members.front());
        } else {
            merged.push_back(std::move(row));
        }
    }
    if (merged.empty())
        return m_squeezed = 0;

    // The bands: above the first row (under the stretching controls),
    // between the rows, below the last one.
    std::vector<int> room;
    // Without stretching controls nothing can grow into the top band, so it gives nothing.
    room.push_back(stretching.empty() ? 0 : merged.front().top - stretchBottom - minimumGap);
    for (size_t i = 1; i < merged.size(); ++i)
        room.push_back(merged[i].top - merged[i - 1].bottom - minimumGap);
    room.push_back(m_layoutSize.height() - merged.back().bottom - minimumGap);
    long long total = 0;
    for (int& r : room)
        total += (r = std::max(r, 0));
    const int taken = int(std::clamp<long long>(amount, 0, total));

    // Each band gives up its share; a row moves down by what the bands
    // below it gave up.
    std::vector<int> given(room.size(), 0);
    long long before = 0;
    for (size_t i = 0; i < room.size(); ++i) {
        const long long upTo = before + room[i];
        // Shares come from cumulative integer division, so they add up to exactly taken: rooms 10,
        // 20 and 10 (total 40) with 20 taken give 5, 10 and 5.
        given[i] = total ? int(taken * upTo / total - taken * before / total) : 0;
        before = upTo;
    }
    int below = 0;
    // Walking the rows bottom up, each row moves by the sum of the shares of all bands below it.
    for (size_t i = merged.size(); i-- > 0;) {
        below += given[i + 1];
        for (Anchor* a : merged[i].members) {
            // Moving by the difference from the old shift lands the control at its unsqueezed
            // place plus the new shift.
            a->control->move(a->control->x(), a->control->y() + below - a->squeezeShift);
            a->squeezeShift = below;
        }
    }
    for (Anchor* a : stretching) {
        const QRect r = a->control->geometry();
        // The control grows by the change in taken since the previous squeeze.
        a->control->resize(r.width(), r.height() + taken - a->squeezeShift);
        a->squeezeShift = taken;
    }
    return m_squeezed = taken;
}
