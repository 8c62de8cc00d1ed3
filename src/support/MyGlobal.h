#pragma once

#include <QString>

#include "texts/MyGlobalTexts.h"

namespace MyGlobal {

// A file size in decimal units with two decimals: "0 byte", ".50 KB",
// "1.23 MB", "2500.00 GB"; "- error -" for a negative (or not a number) size.
QString GetSizeString(double bytes);

} // namespace MyGlobal
