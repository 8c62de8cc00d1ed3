#pragma once

#include <QFont>
#include <QRect>

namespace Globals {

// How much a layout drawn for the default font (9 pt at 96 dots per inch,
// 12 pixels) must grow for its texts to fit when drawn in font: the ratio of
// the font's pixel size to the default's, never below 1, so that at the
// default font the layout keeps its geometry to the pixel.
double fontGrowth(const QFont& font);

// A length, or a frame, of a layout drawn for the default font, grown by a
// factor from fontGrowth(): each of its numbers rounded on its own, so that
// a growth of 1 gives it back unchanged.
int grown(int length, double growth);
QRect grown(const QRect& frame, double growth);

} // namespace Globals
