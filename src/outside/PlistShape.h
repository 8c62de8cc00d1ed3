#pragma once

#include <cstdint>
#include <string_view>

// What the bytes of a property list tell about its shape, read without
// parsing it. The property-list library recurses once per level of nesting
// (and frees the same way), and it expands a value that a binary list shares
// between several containers once for every use; a crafted Info.plist could
// make it run out of stack or take minutes. Bytes pass only when their
// nesting, their number of values after expansion and their dictionary keys
// are within what an Info.plist needs; the check is linear in the size.
class PlistShape {
public:
    // Arrays and dictionaries inside one another.
    static constexpr int kMaxDepth = 64;
    // Values counted as the library builds them (a value that a binary list
    // uses twice counts twice): an Info.plist has a few thousand at most, and
    // this many are read and converted in a few tens of milliseconds.
    static constexpr std::uint64_t kMaxValues = 1 << 16;

    // Whether the bytes are a binary property list (they start "bplist00");
    // anything else is read as XML.
    static bool isBinary(std::string_view bytes);

    // Whether the library may be given the bytes: at most kMaxValues values
    // nested at most kMaxDepth deep; a binary list must also be complete and
    // without cycles, with every dictionary key a string without a zero
    // character, and XML must not hold a zero byte.
    static bool isAcceptable(std::string_view bytes);

private:
    static bool isAcceptableXml(std::string_view bytes);
    static bool isAcceptableBinary(std::string_view bytes);
};
