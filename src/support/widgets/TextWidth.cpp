/*
 * Measures text as one unbroken run using Qt's floating-point font metrics.
 */
#include "support/widgets/TextWidth.h"

#include <QFontMetricsF>

namespace Globals {

double textWidth(const QString& text, const QFont& font) {
    return QFontMetricsF(font).horizontalAdvance(text);
}

} // namespace Globals
