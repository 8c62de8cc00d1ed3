/*
 * Case-insensitive substring test in which an empty part matches nothing.
 */
#include "support/StringEx.h"

namespace StringEx {

bool IsInStr(const QString& text, const QString& part) {
    return !part.isEmpty() && text.contains(part, Qt::CaseInsensitive);
}

} // namespace StringEx
