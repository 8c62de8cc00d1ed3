#pragma once

#include <QList>
#include <QString>

namespace Texts {

struct TextEntry {
    const char* key; // "Module.name", the key of the translation tables
    QString english; // the text when no table has the key
};

// Every text constant with its English text, in the order the modules list
// them. The Japanese table must translate each of these keys and no other.
const QList<TextEntry>& englishTable();

} // namespace Texts
