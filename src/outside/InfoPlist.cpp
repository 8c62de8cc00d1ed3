#include "outside/InfoPlist.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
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

namespace {

// What a file was when it was read: the same path showing the same
// identity, size and times holds the same bytes.
struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modified = 0;
    std::int64_t changed = 0;
    bool operator==(const Identity&) const = default;
};

std::int64_t nanoseconds(const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

std::optional<Identity> identityOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return Identity{info.st_dev, info.st_ino, info.st_size, nanoseconds(info.st_mtim),
                    nanoseconds(info.st_ctim)};
}

// The bytes of the Info.plist files read in this run. A run asks a
// bundle's Info.plist for its version, its executable (again at every
// running test) and its icon: it is opened once, and read anew only when
// it has changed. Bounded, so that a folder of many bundles costs no more
// than reading them.
class ReadFiles {
public:
    static constexpr std::size_t kMaxKept = 16 * 1024 * 1024;

    bool find(const std::string& path, const Identity& identity, std::string& bytes) {
        const std::lock_guard lock(m_mutex);
        const auto it = m_files.find(path);
        if (it == m_files.end() || !(it->second.first == identity))
            return false;
        bytes = it->second.second;
        return true;
    }

    void keep(const std::string& path, const Identity& identity, const std::string& bytes) {
        const std::lock_guard lock(m_mutex);
        const auto it = m_files.find(path);
        if (it != m_files.end()) {
            m_kept -= it->second.second.size();
            m_files.erase(it);
        }
        if (m_kept + bytes.size() > kMaxKept)
            return;
        m_kept += bytes.size();
        m_files.emplace(path, std::make_pair(identity, bytes));
    }

private:
    std::mutex m_mutex;
    std::map<std::string, std::pair<Identity, std::string>> m_files;
    std::size_t m_kept = 0;
};

ReadFiles& readFiles() {
    static ReadFiles files;
    return files;
}

} // namespace

InfoPlist InfoPlist::fromFile(const std::string& path) {
    // Asked before the file is opened: a file that changes meanwhile shows
    // a new identity next time and is read again.
    const std::optional<Identity> identity = identityOf(path);
    std::string bytes;
    if (identity && readFiles().find(path, *identity, bytes))
        return fromBytes(bytes);
    if (OutsideFile::read(path, kMaxFileSize, bytes) != OutsideFile::Status::Open)
        return {};
    if (identity)
        readFiles().keep(path, *identity, bytes);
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
