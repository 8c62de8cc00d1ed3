/*
 * Scales layout numbers by the font's pixel size over 12: a 15-pixel font gives 1.25, which turns
 * a 10-pixel gap into 13.
 */
#include "support/widgets/FontGrowth.h"

#include <QFontInfo>

#include <algorithm>

namespace Globals {

double fontGrowth(const QFont& font) {
    constexpr double kDefaultPixelSize = 12.0;
    return std::max(1.0, QFontInfo(font).pixelSize() / kDefaultPixelSize);
}

int grown(int length, double growth) {
    return qRound(length * growth);
}

QRect grown(const QRect& frame, double growth) {
    return QRect(grown(frame.x(), growth), grown(frame.y(), growth), grown(frame.width(), growth),
                 grown(frame.height(), growth));
}

} // namespace Globals
