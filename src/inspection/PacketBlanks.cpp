#include "inspection/PacketBlanks.h"

#include <string_view>
#include <utility>

#include "inspection/ByteScan.h"
#include "inspection/FileChunks.h"

namespace {

constexpr std::string_view kHeaderStart = "<?xpacket begin=";
constexpr std::string_view kTrailerStart = "<?xpacket end=";
constexpr std::string_view kLead = "<?xpacket";
constexpr std::string_view kWideStart = std::string_view("<\0", 2);
constexpr std::string_view kPacketId = "W5M0MpCehiHzreSzNTczkc9d";
// A header or a trailer longer than this (long attribute values) ends the
// walk: no body after it is blanked.
constexpr qsizetype kLongestWrapper = 64 * 1024;

bool isControl(unsigned char c) {
    return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F;
}

bool isQuote(char c) {
    return c == '"' || c == '\'';
}

// The scanner's reading of a wrapper's text, one check at a time.
class Wrapper {
public:
    explicit Wrapper(QByteArray bytes)
        : m_bytes(std::move(bytes)),
          m_text(m_bytes.constData(), static_cast<size_t>(m_bytes.size())) {}

    bool word(std::string_view w) {
        if (m_text.substr(m_at, w.size()) != w)
            return false;
        m_at += w.size();
        return true;
    }
    bool byte(unsigned char c) {
        if (m_at >= m_text.size() || static_cast<unsigned char>(m_text[m_at]) != c)
            return false;
        ++m_at;
        return true;
    }
    bool openQuote(char& quote) {
        if (m_at >= m_text.size() || !isQuote(m_text[m_at]))
            return false;
        quote = m_text[m_at++];
        return true;
    }
    // Attributes (a space, a name, "=", a quoted value) up to "?>".
    bool attributesToEnd() {
        for (;;) {
            if (!byte(' '))
                return word("?>");
            if (!attribute())
                return false;
        }
    }
    size_t at() const { return m_at; }

private:
    static bool nameStart(char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
    }
    static bool nameByte(char c) {
        return nameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
    }
    bool attribute() {
        if (m_at >= m_text.size() || !nameStart(m_text[m_at]))
            return false;
        while (m_at < m_text.size() && nameByte(m_text[m_at]))
            ++m_at;
        char quote = 0;
        if (!byte('=') || !openQuote(quote))
            return false;
        const size_t close = m_text.find(quote, m_at);
        if (close == std::string_view::npos)
            return false;
        m_at = close + 1;
        return true;
    }

    QByteArray m_bytes;
    std::string_view m_text;
    size_t m_at = 0;
};

// The end of the header at offset (after its "?>"), or -1 where the scanner
// would not take it whole.
qint64 headerEnd(FileChunks& file, qint64 offset) {
    Wrapper w(file.readAt(offset, kLongestWrapper));
    char quote = 0;
    char idQuote = 0;
    if (!w.word(kHeaderStart) || !w.openQuote(quote))
        return -1;
    if (!w.byte(static_cast<unsigned char>(quote))) {
        if (!w.byte(0xEF) || !w.byte(0xBB) || !w.byte(0xBF) ||
            !w.byte(static_cast<unsigned char>(quote)))
            return -1;
    }
    if (!w.word(" id=") || !w.openQuote(idQuote) || !w.word(kPacketId) ||
        !w.byte(static_cast<unsigned char>(idQuote)) || !w.attributesToEnd())
        return -1;
    return offset + static_cast<qint64>(w.at());
}

// The end of the trailer at offset (after its "?>"), or -1.
qint64 trailerEnd(FileChunks& file, qint64 offset) {
    Wrapper w(file.readAt(offset, kLongestWrapper));
    char quote = 0;
    if (!w.word(kTrailerStart) || !w.openQuote(quote))
        return -1;
    if (!w.byte('r') && !w.byte('w'))
        return -1;
    if (!w.byte(static_cast<unsigned char>(quote)) || !w.attributesToEnd())
        return -1;
    return offset + static_cast<qint64>(w.at());
}

} // namespace

PacketBlanks::Found PacketBlanks::bodies(FileChunks& file) {
    Found found;
    bool inBody = false;
    qint64 from = 0;      // where the next search starts
    qint64 bodyBegin = 0; // while in a body
    qint64 countedTo = 0; // body bytes before this are counted
    const auto keep = static_cast<qsizetype>(kHeaderStart.size()) - 1;
    for (std::string_view piece = file.next(0); !piece.empty(); piece = file.next(keep)) {
        const qint64 base = file.pieceOffset();
        const qint64 pieceEnd = base + static_cast<qint64>(piece.size());
        while (from < pieceEnd) {
            const auto start = static_cast<size_t>(std::max<qint64>(0, from - base));
            const std::string_view rest = piece.substr(start);
            if (inBody) {
                const size_t end = ByteScan::Find(rest, kTrailerStart);
                const qint64 bodyTo =
                    base + static_cast<qint64>(start + std::min(end, rest.size()));
                for (qint64 at = std::max(countedTo, from); at < bodyTo; ++at) {
                    const auto i = static_cast<size_t>(at - base);
                    if (isControl(static_cast<unsigned char>(piece[i])) &&
                        !(i >= kLead.size() &&
                          piece.substr(i - kLead.size(), kLead.size()) == kLead))
                        ++found.blanks;
                }
                countedTo = std::max(countedTo, bodyTo);
                if (end == rest.size()) {
                    from = std::max(from, pieceEnd - keep);
                    break;
                }
                const qint64 trailer = base + static_cast<qint64>(start + end);
                found.bodies.push_back({bodyBegin, trailer});
                inBody = false;
                from = trailerEnd(file, trailer);
                if (from < 0)
                    return found;
                continue;
            }
            const size_t header = ByteScan::Find(rest, kHeaderStart);
            const size_t wide = ByteScan::Find(rest, kWideStart);
            if (wide < header)
                return found;
            if (header == rest.size()) {
                from = std::max(from, pieceEnd - keep);
                break;
            }
            bodyBegin = headerEnd(file, base + static_cast<qint64>(start + header));
            if (bodyBegin < 0)
                return found;
            inBody = true;
            from = bodyBegin;
        }
    }
    // A body without its trailer is no packet.
    return found;
}

void PacketBlanks::blank(QByteArray& bytes, qint64 offset, const QByteArray& before,
                         const std::vector<Body>& bodies) {
    const qint64 end = offset + bytes.size();
    for (const Body& body : bodies) {
        if (body.end <= offset || body.begin >= end)
            continue;
        const qint64 from = std::max(body.begin, offset);
        const qint64 to = std::min(body.end, end);
        for (qint64 at = from; at < to; ++at) {
            char& c = bytes[at - offset];
            if (!isControl(static_cast<unsigned char>(c)))
                continue;
            // The byte after "<?xpacket" is where the trailer has its space.
            const qint64 inBytes = at - offset;
            const char previous =
                inBytes > 0 ? bytes[inBytes - 1] : (before.isEmpty() ? '\0' : before.back());
            if (previous == kLead.back()) {
                const auto leadSize = static_cast<qsizetype>(kLead.size());
                const QByteArray lead =
                    inBytes >= leadSize ? bytes.mid(inBytes - leadSize, leadSize)
                                        : before.right(leadSize - inBytes) + bytes.left(inBytes);
                if (lead == QByteArray::fromRawData(kLead.data(), leadSize))
                    continue;
            }
            c = ' ';
        }
    }
}
