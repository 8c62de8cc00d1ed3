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
// A body longer than this keeps its length: each byte the toolkit reads
// as up to three would take the packet past its limit of 2 GiB.
constexpr qint64 kLongestBody = 512 * 1024 * 1024;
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
    // Whether one of the attributes was "bytes" with a value.
    bool declaresBytes() const { return m_declaresBytes; }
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
        const size_t nameFrom = m_at;
        while (m_at < m_text.size() && nameByte(m_text[m_at]))
            ++m_at;
        const std::string_view name = m_text.substr(nameFrom, m_at - nameFrom);
        char quote = 0;
        if (!byte('=') || !openQuote(quote))
            return false;
        const size_t close = m_text.find(quote, m_at);
        if (close == std::string_view::npos)
            return false;
        m_declaresBytes = m_declaresBytes || (name == "bytes" && close > m_at);
        m_at = close + 1;
        return true;
    }

    QByteArray m_bytes;
    std::string_view m_text;
    size_t m_at = 0;
    bool m_declaresBytes = false;
};

// The end of the header at offset (after its "?>"), or -1 where the scanner
// would not take it whole. declaresBytes: whether it gives the packet's
// length (which its body then must keep).
qint64 headerEnd(FileChunks& file, qint64 offset, bool& declaresBytes) {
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
    declaresBytes = w.declaresBytes();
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

// A byte the toolkit's XML reading may replace, for the count of them: a
// control byte, a "&#x" escape, a byte that does not continue or start a
// UTF-8 sequence.
bool mayBeReplaced(std::string_view bytes, size_t i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (isControl(c))
        return true;
    const auto next = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
    if (c == '&')
        return next == '#';
    if (c < 0x80)
        return false;
    const auto previous = i > 0 ? static_cast<unsigned char>(bytes[i - 1]) : 0;
    return (next & 0xC0) != 0x80 && (c >= 0xC0 || previous < 0x80);
}

// The UTF-8 form of the text the toolkit reads for a byte from 0x80 on that
// begins no sequence it takes: Windows-1252 for 0x80-0x9F (a space where
// that has no character), Latin-1 above.
QByteArray latin1Text(unsigned char c) {
    static constexpr char16_t kWindows1252[32] = {
        0x20AC, 0x20,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x20,   0x017D, 0x20,   0x20,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x20,   0x017E, 0x0178};
    const char16_t unit = c < 0xA0 ? kWindows1252[c - 0x80] : char16_t(c);
    return QString(QChar(unit)).toUtf8();
}

// The file's bytes around a piece: from the piece where it holds them,
// else read.
class Around {
public:
    Around(std::string_view piece, qint64 offset, FileChunks& file)
        : m_piece(piece), m_offset(offset), m_file(file) {}
    // -1 past the end of the file.
    int at(qint64 position) {
        const qint64 i = position - m_offset;
        if (i >= 0 && i < static_cast<qint64>(m_piece.size()))
            return static_cast<unsigned char>(m_piece[static_cast<size_t>(i)]);
        if (position < 0)
            return -1;
        const QByteArray one = m_file.readAt(position, 1);
        return one.isEmpty() ? -1 : static_cast<unsigned char>(one[0]);
    }
    bool afterLead(qint64 position) {
        if (at(position - 1) != kLead.back())
            return false;
        for (size_t k = 0; k < kLead.size(); ++k) {
            if (at(position - static_cast<qint64>(kLead.size() - k)) !=
                static_cast<unsigned char>(kLead[k]))
                return false;
        }
        return true;
    }
    // The length of the UTF-8 sequence the toolkit takes at position, or 0:
    // a lead byte's high bits give its length (up to 8), and each byte after
    // it must be a continuation byte.
    int sequence(qint64 position) {
        const auto lead = static_cast<unsigned char>(at(position));
        if ((lead & 0xC0) != 0xC0)
            return 0;
        int length = 2;
        for (auto bits = static_cast<unsigned char>(lead << 2); (bits & 0x80) != 0;
             bits = static_cast<unsigned char>(bits << 1))
            ++length;
        for (int k = 1; k < length; ++k) {
            const int c = at(position + k);
            if (c < 0 || (c & 0xC0) != 0x80)
                return 0;
        }
        return length;
    }
    // The length of the "&#x" escape at position that the toolkit reads as
    // a space, or 0: one or two hexadecimal digits and ";", any value but
    // tab, line feed and carriage return.
    int escape(qint64 position) {
        if (at(position + 1) != '#' || at(position + 2) != 'x')
            return 0;
        int value = 0;
        int digits = 0;
        for (; digits < 2; ++digits) {
            const int c = at(position + 3 + digits);
            int d = -1;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            if (d < 0)
                break;
            value = value * 16 + d;
        }
        if (digits == 0 || at(position + 3 + digits) != ';')
            return 0;
        if (value == '\t' || value == '\n' || value == '\r')
            return 0;
        return 4 + digits;
    }

private:
    std::string_view m_piece;
    qint64 m_offset;
    FileChunks& m_file;
};

} // namespace

PacketBlanks::Found PacketBlanks::bodies(FileChunks& file) {
    Found found;
    bool inBody = false;
    qint64 from = 0;      // where the next search starts
    qint64 bodyBegin = 0; // while in a body
    qint64 countedTo = 0; // body bytes before this are counted
    bool declaresBytes = false;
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
                    if (mayBeReplaced(piece, static_cast<size_t>(at - base)))
                        ++found.blanks;
                }
                countedTo = std::max(countedTo, bodyTo);
                if (end == rest.size()) {
                    from = std::max(from, pieceEnd - keep);
                    break;
                }
                const qint64 trailer = base + static_cast<qint64>(start + end);
                found.bodies.push_back(
                    {bodyBegin, trailer, declaresBytes || trailer - bodyBegin > kLongestBody});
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
            bodyBegin = headerEnd(file, base + static_cast<qint64>(start + header), declaresBytes);
            if (bodyBegin < 0)
                return found;
            inBody = true;
            from = bodyBegin;
        }
    }
    // A body without its trailer is no packet.
    return found;
}

QByteArray PacketBlanks::rewrite(std::string_view piece, qint64 offset, FileChunks& file,
                                 const std::vector<Body>& bodies, qint64& done) {
    QByteArray out;
    out.reserve(static_cast<qsizetype>(piece.size()));
    Around around(piece, offset, file);
    const qint64 end = offset + static_cast<qint64>(piece.size());
    auto body = bodies.begin();
    qint64 at = std::max(offset, done);
    while (at < end) {
        while (body != bodies.end() && body->end <= at)
            ++body;
        const auto c = static_cast<unsigned char>(piece[static_cast<size_t>(at - offset)]);
        const bool inBody = body != bodies.end() && body->begin <= at;
        if (!inBody || !(isControl(c) || c == '&' || c >= 0x80)) {
            // Up to the next body, or this byte.
            const qint64 to =
                inBody ? at + 1 : std::min(end, body == bodies.end() ? end : body->begin);
            out.append(piece.data() + (at - offset), static_cast<qsizetype>(to - at));
            at = to;
            continue;
        }
        if (isControl(c)) {
            out.append(around.afterLead(at) ? char(c) : ' ');
            ++at;
            continue;
        }
        if (body->sameLength) {
            out.append(char(c));
            ++at;
            continue;
        }
        if (c == '&') {
            const int length = around.escape(at);
            out.append(length > 0 ? ' ' : '&');
            at += std::max(length, 1);
            continue;
        }
        if (const int length = around.sequence(at); length > 0) {
            for (int k = 0; k < length; ++k)
                out.append(char(around.at(at + k)));
            at += length;
            continue;
        }
        const QByteArray text = latin1Text(c);
        out.append(text == " " && around.afterLead(at) ? QByteArray(1, char(c)) : text);
        ++at;
    }
    done = std::max(done, at);
    return out;
}
