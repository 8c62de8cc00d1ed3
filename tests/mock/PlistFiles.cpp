/*
 * Converts a QVariant tree into a libplist node tree, recursing through lists and maps, then has
 * libplist write it as XML or binary; an unsupported value anywhere in the tree makes the whole
 * result empty.
 */
#include "mock/PlistFiles.h"

#include <plist/plist.h>

namespace PlistFiles {

namespace {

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
        // All four integer types go through toULongLong to one unsigned node.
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
            // A child that cannot be converted drops the container built so far and fails the
            // whole value, so no partial list is written.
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
            // A QVariantMap yields its keys in sorted order, so the dictionary is filled in that
            // order.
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
    // The bytes are copied out before out is freed, each buffer freed by the function matching the
    // writer that made it.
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

} // namespace PlistFiles
