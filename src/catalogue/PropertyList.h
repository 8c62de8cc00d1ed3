#pragma once

#include <QString>
#include <QVariant>

// Property lists (Info.plist), XML or binary. Strings become QString,
// arrays QVariantList, dictionaries QVariantMap; numbers, booleans, dates
// and data keep a value of another type, so that callers can tell strings
// and arrays from everything else.
namespace PropertyList {

// The file's top-level value; invalid when the file cannot be read (see
// InfoPlist: only regular files within a size cap, and only lists of a sane
// shape, are read) or holds no property list.
QVariant readFile(const QString& path);

// The value as text: a string gives itself, an array its elements' texts
// joined by ", " (nested arrays likewise), anything else the empty text.
QString toText(const QVariant& value);

// The string value of a key of a dictionary value; empty when the value is
// no dictionary, lacks the key, or holds no string there.
QString stringValue(const QVariant& dictionary, const QString& key);

} // namespace PropertyList
