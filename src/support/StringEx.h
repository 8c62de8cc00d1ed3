#pragma once

#include <QString>

namespace StringEx {

// True when part occurs in text, ignoring letter case. An empty part occurs
// nowhere.
bool IsInStr(const QString& text, const QString& part);

} // namespace StringEx
