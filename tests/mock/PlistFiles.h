#pragma once

// Property list files made from Qt values, for the bundles the tests and
// benchmarks build.

#include <QByteArray>
#include <QVariant>

namespace PlistFiles {

// The value as a property list file: XML, or the binary form. Strings,
// lists, maps, booleans, integers, doubles and byte arrays are written;
// empty when the value holds anything else.
QByteArray toXml(const QVariant& value);
QByteArray toBinary(const QVariant& value);

} // namespace PlistFiles
