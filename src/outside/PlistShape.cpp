#include "outside/PlistShape.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr std::string_view kBinaryMagic = "bplist00";

bool startsWith(std::string_view bytes, std::size_t pos, std::string_view prefix) {
    return bytes.size() - pos >= prefix.size() && bytes.compare(pos, prefix.size(), prefix) == 0;
}

std::uint64_t bigEndian(const unsigned char* p, unsigned size) {
    std::uint64_t value = 0;
    for (unsigned i = 0; i < size; ++i)
        value = (value << 8) | p[i];
    return value;
}

// The binary form: a header, the objects, a table of their offsets and a
// 32-byte trailer that gives the sizes of offsets and references, the number
// of objects, the top object and where the table starts. Containers refer to
// other objects by number; a dictionary lists its keys' references, then its
// values'.
class BinaryList {
public:
    explicit BinaryList(std::string_view bytes)
        : m_data(reinterpret_cast<const unsigned char*>(bytes.data())), m_size(bytes.size()) {}

    bool isAcceptable() { return readTrailer() && walk(); }

private:
    enum : unsigned char {
        kData = 0x4,
        kAscii = 0x5,
        kUtf16 = 0x6,
        kArray = 0xA,
        kOrderedSet = 0xB,
        kSet = 0xC,
        kDictionary = 0xD,
    };

    struct Header {
        unsigned char type = 0;
        std::uint64_t length = 0; // elements, characters or bytes
        std::size_t payload = 0;  // where what follows the marker starts
    };

    // One container being walked: its references and what its values add up to.
    struct Frame {
        std::uint64_t index;
        std::size_t refs;     // position of the first reference
        std::uint64_t count;  // references in all
        std::uint64_t keys;   // the first this many are dictionary keys
        std::uint64_t next;   // the next reference to follow
        std::uint64_t values; // values so far, this container included
        unsigned height;      // containers from here down, this one included
    };

    static bool isContainer(unsigned char type) {
        return type == kArray || type == kOrderedSet || type == kSet || type == kDictionary;
    }

    bool readTrailer() {
        constexpr std::size_t kTrailer = 32;
        if (m_size < kBinaryMagic.size() + kTrailer)
            return false;
        const unsigned char* trailer = m_data + m_size - kTrailer;
        m_offsetSize = trailer[6];
        m_refSize = trailer[7];
        m_count = bigEndian(trailer + 8, 8);
        m_root = bigEndian(trailer + 16, 8);
        m_table = bigEndian(trailer + 24, 8);
        const std::uint64_t tableEnd = m_size - kTrailer;
        if (m_offsetSize < 1 || m_offsetSize > 8 || m_refSize < 1 || m_refSize > 8)
            return false;
        if (m_count == 0 || m_count > PlistShape::kMaxValues || m_root >= m_count)
            return false;
        if (m_table < kBinaryMagic.size() || m_table >= tableEnd)
            return false;
        return m_count <= (tableEnd - m_table) / m_offsetSize;
    }

    // The marker of an object and its length, which may follow the marker
    // as an integer object of 1, 2, 4 or 8 bytes. Objects lie between the
    // header and the offset table.
    bool header(std::uint64_t index, Header& out) const {
        const std::uint64_t offset =
            bigEndian(m_data + m_table + index * m_offsetSize, m_offsetSize);
        if (offset < kBinaryMagic.size() || offset >= m_table)
            return false;
        const unsigned char marker = m_data[offset];
        out.type = marker >> 4;
        out.length = marker & 0xF;
        std::size_t pos = static_cast<std::size_t>(offset) + 1;
        const bool sized =
            out.type == kData || out.type == kAscii || out.type == kUtf16 || isContainer(out.type);
        if (sized && out.length == 0xF) {
            if (pos >= m_table)
                return false;
            const unsigned char lengthMarker = m_data[pos++];
            if ((lengthMarker >> 4) != 0x1 || (lengthMarker & 0xF) > 3)
                return false;
            const unsigned bytes = 1u << (lengthMarker & 0xF);
            if (bytes > m_table - pos)
                return false;
            out.length = bigEndian(m_data + pos, bytes);
            pos += bytes;
        }
        out.payload = pos;
        return true;
    }

    // A dictionary key must be a string; one holding a zero character would
    // make the library stop at an assertion when the key is read.
    bool isGoodKey(std::uint64_t index) const {
        Header key;
        if (!header(index, key))
            return false;
        const std::uint64_t room = m_table - key.payload;
        const unsigned char* text = m_data + key.payload;
        if (key.type == kAscii)
            return key.length <= room &&
                   std::memchr(text, 0, static_cast<std::size_t>(key.length)) == nullptr;
        if (key.type != kUtf16 || key.length > room / 2)
            return false;
        for (std::uint64_t i = 0; i < key.length; ++i) {
            if (text[2 * i] == 0 && text[2 * i + 1] == 0)
                return false;
        }
        return true;
    }

    bool push(std::uint64_t index, const Header& h) {
        if (m_stack.size() >= static_cast<std::size_t>(PlistShape::kMaxDepth))
            return false;
        const std::uint64_t perEntry = h.type == kDictionary ? 2 : 1;
        const std::uint64_t room = (m_table - h.payload) / m_refSize;
        if (h.length > room / perEntry)
            return false;
        m_state[index] = kOpen;
        m_stack.push_back(Frame{index, h.payload, h.length * perEntry,
                                h.type == kDictionary ? h.length : 0, 0, 1, 1});
        return true;
    }

    // Depth first from the top object, each container once: a container met
    // again adds what it added the first time, at the depth it is met.
    bool walk() {
        Header top;
        if (!header(m_root, top))
            return false;
        if (!isContainer(top.type))
            return true;
        m_state.assign(static_cast<std::size_t>(m_count), kNew);
        m_values.assign(static_cast<std::size_t>(m_count), 0);
        m_height.assign(static_cast<std::size_t>(m_count), 0);
        if (!push(m_root, top))
            return false;
        while (!m_stack.empty()) {
            Frame& frame = m_stack.back();
            if (frame.next == frame.count) {
                const Frame done = frame;
                m_stack.pop_back();
                m_state[done.index] = kDone;
                m_values[done.index] = done.values;
                m_height[done.index] = done.height;
                if (!m_stack.empty() && !add(m_stack.back(), done.values, done.height))
                    return false;
                continue;
            }
            const std::uint64_t child =
                bigEndian(m_data + frame.refs + frame.next * m_refSize, m_refSize);
            const bool isKey = frame.next < frame.keys;
            ++frame.next;
            if (child >= m_count)
                return false;
            if (isKey) {
                if (!isGoodKey(child) || !add(frame, 1, 0))
                    return false;
                continue;
            }
            Header h;
            if (!header(child, h))
                return false;
            if (!isContainer(h.type)) {
                if (!add(frame, 1, 0))
                    return false;
                continue;
            }
            switch (m_state[child]) {
            case kOpen:
                return false; // a container inside itself
            case kDone:
                if (m_stack.size() + m_height[child] >
                        static_cast<std::size_t>(PlistShape::kMaxDepth) ||
                    !add(frame, m_values[child], m_height[child]))
                    return false;
                break;
            default:
                if (!push(child, h))
                    return false;
            }
        }
        return true;
    }

    static bool add(Frame& frame, std::uint64_t values, unsigned height) {
        frame.values += values;
        frame.height = std::max(frame.height, height + 1);
        return frame.values <= PlistShape::kMaxValues;
    }

    enum State : unsigned char { kNew, kOpen, kDone };

    const unsigned char* m_data;
    std::size_t m_size;
    unsigned m_offsetSize = 0;
    unsigned m_refSize = 0;
    std::uint64_t m_count = 0;
    std::uint64_t m_root = 0;
    std::uint64_t m_table = 0;
    std::vector<Frame> m_stack;
    std::vector<unsigned char> m_state;
    std::vector<std::uint64_t> m_values;
    std::vector<unsigned> m_height;
};

} // namespace

bool PlistShape::isBinary(std::string_view bytes) {
    return startsWith(bytes, 0, kBinaryMagic);
}

bool PlistShape::isAcceptable(std::string_view bytes) {
    return isBinary(bytes) ? isAcceptableBinary(bytes) : isAcceptableXml(bytes);
}

bool PlistShape::isAcceptableBinary(std::string_view bytes) {
    return BinaryList(bytes).isAcceptable();
}

// Elements are counted as the library's reader sees them: comments,
// processing instructions, the document type and character data sections
// are passed over, "<x/>" is empty, "</x>" closes. Every element counts as a
// level, so the nesting of arrays and dictionaries may reach kMaxDepth inside
// <plist> with a leaf element innermost. Anything this reading does not
// understand is refused: the reader would not take it either.
bool PlistShape::isAcceptableXml(std::string_view bytes) {
    if (bytes.find('\0') != std::string_view::npos)
        return false;
    constexpr int kMaxElements = kMaxDepth + 2;
    int depth = 0;
    std::uint64_t elements = 0;
    std::size_t pos = 0;
    const auto skipTo = [&](std::size_t from, std::string_view end) {
        const std::size_t at = bytes.find(end, from);
        if (at == std::string_view::npos)
            return false;
        pos = at + end.size();
        return true;
    };
    for (;;) {
        const std::size_t open = bytes.find('<', pos);
        if (open == std::string_view::npos)
            return depth == 0;
        pos = open + 1;
        if (startsWith(bytes, pos, "!--")) {
            if (!skipTo(pos + 3, "-->"))
                return false;
            continue;
        }
        if (startsWith(bytes, pos, "![CDATA[")) {
            if (!skipTo(pos + 8, "]]>"))
                return false;
            continue;
        }
        if (startsWith(bytes, pos, "?")) {
            if (!skipTo(pos + 1, "?>"))
                return false;
            continue;
        }
        if (startsWith(bytes, pos, "!DOCTYPE")) {
            // An internal subset runs to "]>" when its "[" comes before any ">".
            const std::size_t close = bytes.find('>', pos);
            const std::size_t subset = bytes.find('[', pos);
            if (subset < close) {
                if (!skipTo(subset, "]>"))
                    return false;
            } else if (close == std::string_view::npos) {
                return false;
            } else {
                pos = close + 1;
            }
            continue;
        }
        const std::size_t close = bytes.find('>', pos);
        if (close == std::string_view::npos || bytes.find('<', pos) < close ||
            startsWith(bytes, pos, "!"))
            return false;
        if (bytes[pos] == '/') {
            if (--depth < 0)
                return false;
        } else if (bytes[close - 1] != '/') {
            if (++depth > kMaxElements)
                return false;
        }
        if (bytes[pos] != '/' && ++elements > kMaxValues)
            return false;
        pos = close + 1;
    }
}
