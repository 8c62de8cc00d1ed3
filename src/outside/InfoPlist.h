#pragma once

#include <plist/plist.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// A bundle's Info.plist, XML or binary, read as outside input: the file is
// opened the safe way (OutsideFile) within a size cap, and its bytes reach
// the property-list library only when their shape passes PlistShape. Keys
// are looked up one by one; nothing here calls the library's functions that
// stop the program at an assertion over a string holding a zero character.
// Standard library, POSIX and libplist only, for the command-line tools too.
class InfoPlist {
public:
    // Info.plist files are a few kilobytes; anything this large is not one.
    static constexpr std::size_t kMaxFileSize = 4 * 1024 * 1024;

    InfoPlist() = default;
    ~InfoPlist();
    InfoPlist(InfoPlist&& other) noexcept;
    InfoPlist& operator=(InfoPlist&& other) noexcept;
    InfoPlist(const InfoPlist&) = delete;
    InfoPlist& operator=(const InfoPlist&) = delete;

    // The file at path; empty when it cannot be read, is refused, or holds
    // no property list. A file already read in this run is not opened
    // again while it stays the same file with the same size and times.
    static InfoPlist fromFile(const std::string& path);
    // The same for bytes already read.
    static InfoPlist fromBytes(std::string_view bytes);

    bool isValid() const { return m_root != nullptr; }
    // Whether the top-level value is a dictionary, as an Info.plist's is.
    bool isDictionary() const;
    // The top-level value; owned by this object.
    plist_t root() const { return m_root; }

    // The value of a key of the top-level dictionary; null when there is no
    // dictionary or no such key.
    plist_t value(const char* key) const;
    // The text of a key's string value; nothing when the key is missing or
    // holds anything else. The text is the stored bytes, which may include
    // zero bytes.
    std::optional<std::string> string(const char* key) const;

    // The text of a string value; nothing for any other value.
    static std::optional<std::string> stringOf(plist_t node);
    // Calls visit with each key and value of a dictionary value, in order.
    static void forEachEntry(plist_t dictionary,
                             const std::function<void(const std::string&, plist_t)>& visit);

private:
    explicit InfoPlist(plist_t root) : m_root(root) {}

    plist_t m_root = nullptr;
};
