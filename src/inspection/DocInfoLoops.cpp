#include "inspection/DocInfoLoops.h"

#include <QByteArray>

#include <algorithm>
#include <iterator>
#include <optional>
#include <set>
#include <span>
#include <string_view>

#include "inspection/FileChunks.h"

namespace {

// The file's bytes by offset, read a block at a time.
class Bytes {
public:
    explicit Bytes(FileChunks& file) : m_file(file), m_size(file.size()) {}
    qint64 size() const { return m_size; }
    // Past the end: a zero byte, which no test of the reader takes for
    // anything.
    unsigned char at(qint64 offset) {
        if (offset < 0 || offset >= m_size)
            return 0;
        if (offset < m_start || offset >= m_start + m_block.size()) {
            m_start = offset - offset % kBlock;
            m_block = m_file.readAt(m_start, kBlock);
        }
        return static_cast<unsigned char>(m_block[offset - m_start]);
    }
    bool matches(qint64 offset, std::string_view word) {
        if (offset < 0 || m_size - offset < static_cast<qint64>(word.size()))
            return false;
        for (size_t i = 0; i < word.size(); ++i) {
            if (at(offset + static_cast<qint64>(i)) != static_cast<unsigned char>(word[i]))
                return false;
        }
        return true;
    }
    // The first offset from offset on whose byte is "/" or "%", or the size.
    qint64 nextCandidate(qint64 offset) {
        while (offset < m_size) {
            at(offset);
            const auto from = static_cast<qsizetype>(offset - m_start);
            const char* begin = m_block.constData() + from;
            const char* end = m_block.constData() + m_block.size();
            const char* found =
                std::find_if(begin, end, [](char c) { return c == '/' || c == '%'; });
            if (found != end)
                return m_start + (found - m_block.constData());
            offset = m_start + m_block.size();
        }
        return m_size;
    }

private:
    static constexpr qsizetype kBlock = 64 * 1024;
    FileChunks& m_file;
    qint64 m_size = 0;
    qint64 m_start = 0;
    QByteArray m_block;
};

bool blank(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool spaceOrTab(unsigned char c) {
    return c == ' ' || c == '\t';
}

bool newline(unsigned char c) {
    return c == '\r' || c == '\n';
}

// Where the reader begins to look for marks: past its header comments and
// the blanks after them; nothing when it stops before.
std::optional<qint64> searchStart(Bytes& b) {
    const qint64 n = b.size();
    qint64 p = 0;
    if (n >= 30 && b.matches(0, "\xC5\xD0\xD3\xC6"))
        p = b.at(4) | (b.at(5) << 8) | (b.at(6) << 16) | (qint64(b.at(7)) << 24);
    else if (!b.matches(0, "%!PS-Adobe-"))
        return std::nullopt;
    for (;;) {
        if (n - p < 6)
            return std::nullopt;
        const unsigned char second = b.at(p + 1);
        if (b.matches(p, "%%EndComments") || b.at(p) != '%' || second <= 32 || second > 126) {
            if (b.matches(p, "%%EndComments"))
                p += 13;
            for (;; ++p) {
                if (n - p < 1)
                    return std::nullopt;
                if (!blank(b.at(p)))
                    return p;
            }
        }
        while (p < n && !newline(b.at(p)))
            ++p;
        if (p >= n)
            return std::nullopt;
        p += b.at(p) == '\r' && p + 1 < n && b.at(p + 1) == '\n' ? 2 : 1;
    }
}

// The reader's backward reading of the dictionary whose "pdfmark" is at p:
// false where it meets the start of the file before its "[".
bool readsBackToItsStart(Bytes& b, qint64 p) {
    qint64 pos = p;
    for (;;) { // back over "/DOCINFO"
        if (pos < 1)
            return false;
        if (b.at(pos--) == '/')
            break;
    }
    const auto skipBlanks = [&b](qint64& at) {
        for (;; --at) {
            if (at < 1)
                return false;
            if (!blank(b.at(at)))
                return true;
        }
    };
    if (!skipBlanks(pos))
        return false;
    for (;;) {
        if (pos < 1)
            return false;
        const unsigned char c = b.at(pos);
        if (c == '[')
            return true;
        if (c == ')') {
            --pos;
            while (b.at(pos) != '(') {
                if (pos < 1)
                    return false;
                --pos;
            }
            if (pos < 1)
                return false;
            --pos;
        } else {
            for (;;) {
                if (pos < 1)
                    return false;
                --pos;
                if (b.at(pos) == '/') {
                    if (pos < 1)
                        return false;
                    --pos;
                    break;
                }
                if (blank(b.at(pos)))
                    break;
            }
        }
        if (!skipBlanks(pos))
            return false;
    }
}

// Skips a section from p to past its end word followed by a blank; false
// where the file ends first (the reader then stops).
bool skipSection(Bytes& b, qint64& p, std::string_view end) {
    const qint64 n = b.size();
    for (;; ++p) {
        if (n - p < static_cast<qint64>(end.size()) + 1)
            return false;
        if (b.matches(p, end)) {
            p += static_cast<qint64>(end.size());
            if (blank(b.at(p))) {
                ++p;
                return true;
            }
        }
    }
}

// What the reader does after a word of its comments.
enum class Then {
    Nothing,
    SkipSection, // on past the section's end word
    SkipLine,    // on to the end of the line
};

// A word that the reader takes after one of its five-byte leads: it
// compares the head first, then the tail, and passes over both.
struct Word {
    std::string_view head;
    std::string_view tail;
    Then then = Then::Nothing;
    std::string_view sectionEnd = {};
};

// The words after "%%Beg"; the reader's comparison of "ry" takes in a zero
// byte too.
constexpr Word kBeginWords[] = {
    {"inProl", "og"},
    {"inSetu", "p"},
    {"inBina", std::string_view("ry\0", 3), Then::SkipSection, "%%EndBinary"},
    {"inData", ":", Then::SkipSection, "%%EndData"},
    {"inDocu", "ment:", Then::SkipSection, "%%EndDocument"},
    {"inPage", "Setup"},
};
constexpr Word kEndWords[] = {
    {"Prolo", "g"},
    {"Setup", ""},
    {"PageS", "etup"},
    {"PageC", "omments"},
};
// Also here the reader compares ":" and a zero byte.
constexpr Word kPageWords[] = {{"", std::string_view(":\0", 2), Then::SkipLine}};
constexpr Word kTrailerWords[] = {{"", "iler", Then::SkipLine}};

// A five-byte lead with the words it may go on with, whose heads are all of
// one length: the reader needs that many bytes before it compares any head.
struct Lead {
    std::string_view lead;
    qint64 headSize;
    std::span<const Word> words;
};

// The comments the reader passes over, in the order it tries them.
constexpr Lead kLeads[] = {
    {"%%Beg", 6, kBeginWords},   {"%%End", 5, kEndWords}, {"%%Pag", 0, kPageWords},
    {"%%Tra", 0, kTrailerWords}, {"%%EOF", 0, {}},
};

// Passes from p over the lead's word found there as the reader does; false
// where the file ends first (the reader then stops).
bool passWord(Bytes& b, qint64& p, const Lead& lead) {
    const qint64 n = b.size();
    p += static_cast<qint64>(lead.lead.size());
    if (n - p < lead.headSize)
        return false;
    for (const Word& word : lead.words) {
        if (!b.matches(p, word.head))
            continue;
        p += static_cast<qint64>(word.head.size());
        if (n - p < static_cast<qint64>(word.tail.size()))
            return false;
        if (!b.matches(p, word.tail))
            return true;
        p += static_cast<qint64>(word.tail.size());
        switch (word.then) {
        case Then::Nothing:
            return true;
        case Then::SkipSection:
            return skipSection(b, p, word.sectionEnd);
        case Then::SkipLine:
            while (p < n && !newline(b.at(p)))
                ++p;
            return true;
        }
    }
    return true;
}

// The reader's search for marks from p, passing over the marks in disarmed.
// The offset of the "pdfmark" of the first mark it cannot read back to its
// "[", or nothing where it reaches the end.
std::optional<qint64> firstStuckMark(Bytes& b, qint64 p, const std::set<qint64>& disarmed) {
    const qint64 n = b.size();
    const auto need = [&](qint64 bytes) { return n - p >= bytes; };
    for (;;) {
        // Every other byte only moves the search on.
        p = std::min(b.nextCandidate(p), std::max<qint64>(p, n - 4));
        if (!need(5))
            return std::nullopt;
        if (b.matches(p, "/DOCINFO")) {
            p += 8;
            if (!need(1))
                return std::nullopt;
            if (blank(b.at(p))) {
                const qint64 end = p;
                while (spaceOrTab(b.at(p))) {
                    ++p;
                    if (!need(1))
                        return std::nullopt;
                }
                if (b.matches(p, "pdfmark") && !disarmed.contains(p)) {
                    if (!readsBackToItsStart(b, p))
                        return p;
                    p = end;
                }
            }
        } else {
            const auto lead = std::find_if(std::begin(kLeads), std::end(kLeads),
                                           [&](const Lead& l) { return b.matches(p, l.lead); });
            if (lead != std::end(kLeads) && !passWord(b, p, *lead))
                return std::nullopt;
        }
        if (!need(1))
            return std::nullopt;
        ++p;
    }
}

} // namespace

std::vector<qint64> DocInfoLoops::marksToDisarm(FileChunks& file) {
    Bytes b(file);
    const std::optional<qint64> start = searchStart(b);
    if (!start)
        return {};
    std::set<qint64> disarmed;
    qint64 from = *start;
    for (;;) {
        const std::optional<qint64> stuck = firstStuckMark(b, from, disarmed);
        if (!stuck)
            break;
        // Stuck, the reader starts over from the file's second byte: where
        // it gets stuck again (at whatever mark), it does so every time after.
        if (!firstStuckMark(b, 1, disarmed))
            break;
        // Only marks of its first pass are disarmed: the reader then never
        // starts over, and what lies before its search (the header comments)
        // stays as it is. Its first pass goes on after the disarmed mark as
        // after any other text.
        disarmed.insert(*stuck);
        if (disarmed.size() > kMostMarks)
            return {kTooMany};
        from = *stuck;
    }
    return {disarmed.begin(), disarmed.end()};
}
