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
    default:
        return QVariant(QDateTime()); // dates and the rest: neither string nor array
    }
}

plist_t fromVariant(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QString:
        return plist_new_string(value.toString().toUtf8().constData());
    case QMetaType::Bool:
        return plist_new_bool(value.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return plist_new_uint(value.toULongLong());
    case QMetaType::Double:
        return plist_new_real(value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray data = value.toByteArray();
        return plist_new_data(data.constData(), static_cast<uint64_t>(data.size()));
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        plist_t array = plist_new_array();
        for (const QVariant& element : value.toList()) {
            plist_t item = fromVariant(element);
            if (!item) {
                plist_free(array);
                return nullptr;
            }
            plist_array_append_item(array, item);
        }
        return array;
    }
    case QMetaType::QVariantMap: {
        plist_t dict = plist_new_dict();
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            plist_t item = fromVariant(it.value());
            if (!item) {
                plist_free(dict);
                return nullptr;
            }
            plist_dict_set_item(dict, it.key().toUtf8().constData(), item);
        }
        return dict;
    }
    default:
        return nullptr;
    }
}

QByteArray serialize(const QVariant& value, bool binary) {
    plist_t root = fromVariant(value);
    if (!root)
        return {};
    char* out = nullptr;
    uint32_t length = 0;
    if (binary)
        plist_to_bin(root, &out, &length);
    else
        plist_to_xml(root, &out, &length);
    plist_free(root);
    const QByteArray bytes(out, static_cast<qsizetype>(length));
    if (binary)
        plist_to_bin_free(out);
    else
        plist_to_xml_free(out);
    return bytes;
}

} // namespace

QByteArray toXml(const QVariant& value) {
    return serialize(value, false);
}

QByteArray toBinary(const QVariant& value) {
    return serialize(value, true);
}

QVariant readFile(const QString& path) {
    const InfoPlist list = InfoPlist::fromFile(QFile::encodeName(path).toStdString());
    return convert(list.root(), 0);
}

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

QString stringValue(const QVariant& dictionary, const QString& key) {
    if (dictionary.typeId() != QMetaType::QVariantMap)
        return {};
    const QVariant value = dictionary.toMap().value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

} // namespace PropertyList
