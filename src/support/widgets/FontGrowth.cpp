#include "support/widgets/FontGrowth.h"

#include <QFontInfo>

#include <algorithm>

namespace Globals {

double fontGrowth(const QFont& font) {
    constexpr double kDefaultPixelSize = 12.0;
    return std::max(1.0, QFontInfo(font).pixelSize() / kDefaultPixelSize);
}

} // namespace Globals
