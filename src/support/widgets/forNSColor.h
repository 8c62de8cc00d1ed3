#pragma once

#include <QColor>

namespace forNSColor {

// The colour's red, green and blue as an opaque colour with floating-point
// components; the colour's own transparency is ignored.
QColor ColorToNSColor(const QColor& colour);

} // namespace forNSColor
