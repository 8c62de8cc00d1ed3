/*
 * Reads a property list through InfoPlist and turns its tree into nested QVariants with a
 * recursive convert, which readFile starts at the root with depth 0. toText and stringValue then
 * read strings and arrays out of that result without touching the list again.
 */
#include "catalogue/PropertyList.h"

#include <QDateTime>
#include <QFile>

#include <plist/plist.h>

#include <optional>
#include <string>

#include "outside/InfoPlist.h"
#include "outside/PlistShape.h"

namespace PropertyList {

namespace {

// A null node, or one nested deeper than PlistShape::kMaxDepth, gives an invalid QVariant, so a
// branch that is too deep shows up as an invalid element inside its parent rather than failing the
// whole read.
QVariant convert(plist_t node, int depth) {
    if (!node || depth > PlistShape::kMaxDepth)
        return {};
    switch (plist_get_node_type(node)) {
    case PLIST_STRING: {
        const std::optional<std::string> text = InfoPlist::stringOf(node);
        return QString::fromUtf8(text->data(), static_cast<qsizetype>(text->size()));
    }
    case PLIST_ARRAY: {
        QVariantList list;
        const uint32_t count = plist_array_get_size(node);
        for (uint32_t i = 0; i < count; ++i)
            list.append(convert(plist_array_get_item(node, i), depth + 1));
        return list;
    }
    case PLIST_DICT: {
        QVariantMap map;
        // A key that a binary list holds twice keeps its first value, the one
        // a lookup of the key finds (InfoPlist::value, the command-line tools).
        InfoPlist::forEachEntry(node, [&](const std::string& key, plist_t value) {
            const QString name = QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
            if (!map.contains(name))
                map.insert(name, convert(value, depth + 1));
        });
        return map;
    }
    case PLIST_BOOLEAN: {
        uint8_t b = 0;
        plist_get_bool_val(node, &b);
        return QVariant(b != 0);
    }
    case PLIST_UINT: {
        uint64_t v = 0;
        plist_get_uint_val(node, &v);
        return QVariant(static_cast<qulonglong>(v));
    }
    case PLIST_REAL: {
        double v = 0;
        plist_get_real_val(node, &v);
        return QVariant(v);
    }
    case PLIST_DATA: {
        uint64_t length = 0;
        const char* data = plist_get_data_ptr(node, &length);
        return QByteArray(data, static_cast<qsizetype>(length));
    }
    // The result is a valid QVariant holding a null QDateTime, not an invalid one, so these values
    // stay distinct from a missing or too-deep node.
    default:
        return QVariant(QDateTime()); // dates and the rest: neither string nor array
    }
}

} // namespace

QVariant readFile(const QString& path) {
    const InfoPlist list = InfoPlist::fromFile(QFile::encodeName(path).toStdString());
    return convert(list.root(), 0);
}

// Elements that are neither strings nor arrays still take a place in the join: ["a", 3] gives "a,
// ".
QString toText(const QVariant& value) {
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    if (value.typeId() == QMetaType::QVariantList) {
        QStringList texts;
        for (const QVariant& element : value.toList())
            texts.append(toText(element));
        return texts.join(QStringLiteral(", "));
    }
    return {};
}

// Only the top level of the dictionary is searched; a missing key gives an invalid value, which
// fails the string test like any other non-string.
QString stringValue(const QVariant& dictionary, const QString& key) {
    if (dictionary.typeId() != QMetaType::QVariantMap)
        return {};
    const QVariant value = dictionary.toMap().value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

} // namespace PropertyList
