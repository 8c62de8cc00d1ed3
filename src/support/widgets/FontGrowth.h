#pragma once

#include <QFont>

namespace Globals {

// How much a layout drawn for the default font (9 pt at 96 dots per inch,
// 12 pixels) must grow for its texts to fit when drawn in font: the ratio of
// the font's pixel size to the default's, never below 1, so that at the
// default font the layout keeps its geometry to the pixel.
double fontGrowth(const QFont& font);

} // namespace Globals
