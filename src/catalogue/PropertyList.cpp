#include "catalogue/PropertyList.h"

#include <QDateTime>
#include <QFile>

#include <plist/plist.h>

#include <cstdlib>
#include <memory>

namespace PropertyList {

namespace {

// Info.plist files are small; anything this large is not one.
constexpr qint64 kMaxSize = 16 * 1024 * 1024;
constexpr int kMaxDepth = 64;

QVariant convert(plist_t node, int depth) {
    if (!node || depth > kMaxDepth)
        return {};
    switch (plist_get_node_type(node)) {
    case PLIST_STRING: {
        uint64_t length = 0;
        const char* text = plist_get_string_ptr(node, &length);
        return QString::fromUtf8(text, static_cast<qsizetype>(length));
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
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        for (;;) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, it, &key, &value);
            if (!key)
                break;
            map.insert(QString::fromUtf8(key), convert(value, depth + 1));
            std::free(key);
        }
        std::free(it);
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

} // namespace

QVariant readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxSize)
        return {};
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return {};
    plist_t root = nullptr;
    plist_from_memory(bytes.constData(), static_cast<uint32_t>(bytes.size()), &root);
    if (!root)
        return {};
    std::unique_ptr<void, void (*)(plist_t)> guard(root, plist_free);
    return convert(root, 0);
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
