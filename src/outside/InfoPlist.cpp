#include "outside/InfoPlist.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

#include "outside/OutsideFile.h"
#include "outside/PlistShape.h"

InfoPlist::~InfoPlist() {
    if (m_root)
        plist_free(m_root);
}

InfoPlist::InfoPlist(InfoPlist&& other) noexcept : m_root(std::exchange(other.m_root, nullptr)) {}

InfoPlist& InfoPlist::operator=(InfoPlist&& other) noexcept {
    if (this != &other) {
        if (m_root)
            plist_free(m_root);
        m_root = std::exchange(other.m_root, nullptr);
    }
    return *this;
}

InfoPlist InfoPlist::fromFile(const std::string& path) {
    std::string bytes;
    if (OutsideFile::read(path, kMaxFileSize, bytes) != OutsideFile::Status::Open)
        return {};
    return fromBytes(bytes);
}

InfoPlist InfoPlist::fromBytes(std::string_view bytes) {
    if (bytes.empty() || bytes.size() > kMaxFileSize || !PlistShape::isAcceptable(bytes))
        return {};
    // The reader is chosen here, not by the library, so that only the two
    // forms the shape check knows are ever parsed.
    plist_t root = nullptr;
    const auto length = static_cast<uint32_t>(bytes.size());
    if (PlistShape::isBinary(bytes))
        plist_from_bin(bytes.data(), length, &root);
    else
        plist_from_xml(bytes.data(), length, &root);
    return InfoPlist(root);
}

bool InfoPlist::isDictionary() const {
    return m_root && plist_get_node_type(m_root) == PLIST_DICT;
}

plist_t InfoPlist::value(const char* key) const {
    if (!isDictionary())
        return nullptr;
    return plist_dict_get_item(m_root, key);
}

std::optional<std::string> InfoPlist::string(const char* key) const {
    return stringOf(value(key));
}

std::optional<std::string> InfoPlist::stringOf(plist_t node) {
    if (!node || plist_get_node_type(node) != PLIST_STRING)
        return std::nullopt;
    // The pointer form gives the stored length; the copying form asserts
    // that the text holds no zero byte.
    uint64_t length = 0;
    const char* text = plist_get_string_ptr(node, &length);
    if (!text)
        return std::string();
    return std::string(text, static_cast<std::size_t>(length));
}

void InfoPlist::forEachEntry(plist_t dictionary,
                             const std::function<void(const std::string&, plist_t)>& visit) {
    if (!dictionary || plist_get_node_type(dictionary) != PLIST_DICT)
        return;
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(dictionary, &it);
    if (!it)
        return;
    for (;;) {
        // Reading the key asserts that it holds no zero character; the shape
        // check refused every list with such a key before it was parsed.
        char* key = nullptr;
        plist_t item = nullptr;
        plist_dict_next_item(dictionary, it, &key, &item);
        if (!key)
            break;
        const std::string name(key);
        std::free(key);
        visit(name, item);
    }
    std::free(it);
}
