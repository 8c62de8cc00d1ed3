/*
 * Converts a colour to RGB and rebuilds it from its red, green and blue as floating-point
 * fractions, always fully opaque.
 */
#include "support/widgets/forNSColor.h"

namespace forNSColor {

QColor ColorToNSColor(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return QColor::fromRgbF(static_cast<float>(rgb.red() / 255.0),
                            static_cast<float>(rgb.green() / 255.0),
                            static_cast<float>(rgb.blue() / 255.0), 1.0f);
}

} // namespace forNSColor
