#pragma once

#include <QByteArray>
#include <QString>

// File names are bytes; the program names files by text. A name whose
// bytes are not valid UTF-8 has no text that leads back to it.
namespace ByteNames {

// Whether the name's text gives back the very same bytes.
bool isText(const QByteArray& name);

// The name fit for showing: what is valid UTF-8 and printable shows as
// text, every other byte as \xHH (and "\" as "\\"), so that two different
// names never look alike.
QString shown(const QByteArray& name);

} // namespace ByteNames
