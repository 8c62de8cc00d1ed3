// Fuzz target of the Info.plist reader, XML and binary: the shape check, the
// library's parsing of what passes it, the key lookups and the conversion of
// the whole list that the scans and the open tool use.
#include <QFile>
#include <QTemporaryDir>
#include <QVariant>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/PropertyList.h"
#include "outside/InfoPlist.h"
#include "outside/PlistShape.h"

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

// Depth and number of values of a parsed list, walked without recursion:
// what passed the shape check must keep within its limits.
void checkShape(plist_t root) {
    struct Item {
        plist_t node;
        int depth;
    };
    std::vector<Item> stack{{root, 0}};
    std::uint64_t values = 0;
    while (!stack.empty()) {
        const Item item = stack.back();
        stack.pop_back();
        ++values;
        check(values <= PlistShape::kMaxValues);
        const plist_type type = plist_get_node_type(item.node);
        if (type != PLIST_ARRAY && type != PLIST_DICT)
            continue;
        check(item.depth + 1 <= PlistShape::kMaxDepth);
        if (type == PLIST_ARRAY) {
            const uint32_t count = plist_array_get_size(item.node);
            for (uint32_t i = 0; i < count; ++i)
                stack.push_back({plist_array_get_item(item.node, i), item.depth + 1});
        } else {
            InfoPlist::forEachEntry(item.node, [&](const std::string&, plist_t value) {
                ++values; // the key
                stack.push_back({value, item.depth + 1});
            });
        }
    }
}

// A key looked up alone gives what the whole conversion gives.
void checkKey(const InfoPlist& list, const QVariant& converted, const char* key) {
    const std::optional<std::string> text = list.string(key);
    const QString expected =
        text ? QString::fromUtf8(text->data(), static_cast<qsizetype>(text->size())) : QString();
    check(PropertyList::stringValue(converted, QString::fromLatin1(key)) == expected);
    check(converted.toMap().contains(QString::fromLatin1(key)) == (list.value(key) != nullptr));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("Info.plist"));
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const InfoPlist list = InfoPlist::fromBytes(bytes);
    check(!list.isValid() || PlistShape::isAcceptable(bytes));
    if (list.isValid())
        checkShape(list.root());

    // The same bytes as a file, through the reader the catalogue uses.
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    const QVariant converted = PropertyList::readFile(path);
    check(converted.isValid() == list.isValid());
    if (list.isDictionary()) {
        check(converted.typeId() == QMetaType::QVariantMap);
        for (const char* key : {"CFBundleVersion", "Adobe Product Version", "CFBundleExecutable"})
            checkKey(list, converted, key);
        (void)PropertyList::toText(converted.toMap().value(QStringLiteral("CFBundleVersion")));
    }
    return 0;
}
