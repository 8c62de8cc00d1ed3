#pragma once

#include <QFont>
#include <QString>

namespace Globals {

// The width of text drawn in font, in points (the whole text in one run;
// line breaks are not laid out).
double textWidth(const QString& text, const QFont& font);

} // namespace Globals
