#include "inspection/ByteScan.h"

#include <QStringDecoder>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "inspection/FileChunks.h"
#include "inspection/FileInfo.h"

namespace ByteScan {

namespace {

// Substring search tuned for markers that are rare in large binary data:
// candidates are positions whose first and last bytes both match, found a
// vector at a time, and only those are compared in full. done tells how far
// the vector loop looked; the caller searches the rest.
#if defined(__x86_64__)
const char* checkCandidates(const char* at, unsigned mask, std::string_view needle) {
    while (mask != 0) {
        const auto bit = static_cast<size_t>(__builtin_ctz(mask));
        if (std::memcmp(at + bit + 1, needle.data() + 1, needle.size() - 2) == 0)
            return at + bit;
        mask &= mask - 1;
    }
    return nullptr;
}

__attribute__((target("avx2"))) const char* findAvx2(const char* h, size_t n,
                                                     std::string_view needle, size_t& done) {
    const size_t k = needle.size();
    const __m256i first = _mm256_set1_epi8(needle.front());
    const __m256i last = _mm256_set1_epi8(needle.back());
    size_t i = 0;
    for (; i + k - 1 + 32 <= n; i += 32) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(h + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(h + i + k - 1));
        const auto mask = static_cast<unsigned>(_mm256_movemask_epi8(
            _mm256_and_si256(_mm256_cmpeq_epi8(a, first), _mm256_cmpeq_epi8(b, last))));
        if (mask != 0) {
            if (const char* hit = checkCandidates(h + i, mask, needle))
                return hit;
        }
    }
    done = i;
    return nullptr;
}

const char* findSse2(const char* h, size_t n, std::string_view needle, size_t& done) {
    const size_t k = needle.size();
    const __m128i first = _mm_set1_epi8(needle.front());
    const __m128i last = _mm_set1_epi8(needle.back());
    size_t i = 0;
    for (; i + k - 1 + 16 <= n; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i + k - 1));
        const auto mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
        if (mask != 0) {
            if (const char* hit = checkCandidates(h + i, mask, needle))
                return hit;
        }
    }
    done = i;
    return nullptr;
}

const bool kHasAvx2 = __builtin_cpu_supports("avx2");
#endif

const char* find(std::string_view haystack, std::string_view needle) {
    const size_t n = haystack.size();
    const size_t k = needle.size();
    if (k == 0)
        return haystack.data();
    if (n < k)
        return nullptr;
    const char* h = haystack.data();
    size_t done = 0;
#if defined(__x86_64__)
    if (k >= 2) {
        const char* hit = kHasAvx2 ? findAvx2(h, n, needle, done) : findSse2(h, n, needle, done);
        if (hit)
            return hit;
    }
#endif
    return static_cast<const char*>(::memmem(h + done, n - done, needle.data(), k));
}

// The line searches go sixteen bytes at a time with the compiler's portable
// vector type (SSE2 on x86-64, NEON on ARM), four vectors per step so that
// the test for a hit is paid once per 64 bytes. A lane of a comparison's
// result is all ones where it holds.
typedef unsigned char Bytes16 __attribute__((vector_size(16)));
constexpr size_t kStep = 64;

Bytes16 load16(const char* at) {
    Bytes16 v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

Bytes16 splat(char c) {
    Bytes16 v;
    std::memset(&v, c, sizeof v);
    return v;
}

template <class Mask> bool anySet(const Mask& mask) {
    static_assert(sizeof(Mask) == 16);
    std::uint64_t words[2];
    std::memcpy(words, &mask, sizeof words);
    return (words[0] | words[1]) != 0;
}

// Index of the first set lane of a mask that has one.
template <class Mask> size_t firstSet(const Mask& mask) {
    std::uint64_t words[2];
    std::memcpy(words, &mask, sizeof words);
    const size_t half = words[0] != 0 ? 0 : 1;
    const std::uint64_t word = words[half];
    const int bit = std::endian::native == std::endian::little ? std::countr_zero(word)
                                                               : std::countl_zero(word);
    return half * 8 + static_cast<size_t>(bit) / 8;
}

constexpr size_t kNone = static_cast<size_t>(-1);

// Runs hits (the mask of 16 bytes at an offset) over whole steps from i on:
// the offset of the first set lane, or kNone with i where the steps ended.
// A step whose cheaper probe (a mask that holds every hit) is empty is
// passed over without computing hits.
template <class Probe, class Hits>
size_t vectorSearch(size_t& i, size_t n, const Probe& probe, const Hits& hits) {
    for (; i + kStep <= n; i += kStep) {
        if (!anySet(probe(i) | probe(i + 16) | probe(i + 32) | probe(i + 48)))
            continue;
        const auto m0 = hits(i);
        const auto m1 = hits(i + 16);
        const auto m2 = hits(i + 32);
        const auto m3 = hits(i + 48);
        if (!anySet(m0 | m1 | m2 | m3))
            continue;
        if (anySet(m0))
            return i + firstSet(m0);
        if (anySet(m1))
            return i + 16 + firstSet(m1);
        if (anySet(m2))
            return i + 32 + firstSet(m2);
        return i + 48 + firstSet(m3);
    }
    return kNone;
}

bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

bool isAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Length of the valid UTF-8 sequence at the start of s, or 0.
qsizetype validSequence(std::string_view s) {
    const auto b0 = static_cast<unsigned char>(s[0]);
    if (b0 < 0x80)
        return 1;
    qsizetype length;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        if (b0 == 0xE0)
            low = 0xA0; // overlong
        else if (b0 == 0xED)
            high = 0x9F; // surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        if (b0 == 0xF0)
            low = 0x90; // overlong
        else if (b0 == 0xF4)
            high = 0x8F; // beyond U+10FFFF
    } else {
        return 0;
    }
    if (static_cast<qsizetype>(s.size()) < length)
        return 0;
    for (qsizetype i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(s[static_cast<size_t>(i)]);
        const unsigned char lo = i == 1 ? low : 0x80;
        const unsigned char hi = i == 1 ? high : 0xBF;
        if (b < lo || b > hi)
            return 0;
    }
    return length;
}

} // namespace

size_t Find(std::string_view bytes, std::string_view needle) {
    const char* hit = find(bytes, needle);
    return hit ? static_cast<size_t>(hit - bytes.data()) : bytes.size();
}

qint64 FindFirst(FileChunks& file, std::string_view needle) {
    const auto keep = static_cast<qsizetype>(needle.size()) - 1;
    for (std::string_view piece = file.next(0); !piece.empty(); piece = file.next(keep)) {
        if (const char* hit = find(piece, needle))
            return file.pieceOffset() + (hit - piece.data());
    }
    return -1;
}

QString KindFromMarkers(FileChunks& file) {
    // "EPSF-" anywhere wins, so the whole range is read unless it turns up;
    // the PostScript marker is only looked for until it is first seen.
    const auto keep = static_cast<qsizetype>(kPostScriptMarker.size()) - 1;
    bool postScript = false;
    for (std::string_view piece = file.next(0); !piece.empty(); piece = file.next(keep)) {
        if (find(piece, kEpsMarker))
            return QStringLiteral("EPS");
        if (!postScript && find(piece, kPostScriptMarker))
            postScript = true;
    }
    return postScript ? QStringLiteral("Ai") : QString();
}

QString CreatorToolValue(std::string_view afterTag) {
    std::string_view value = afterTag;
    if (const char* next = find(value, kCreatorToolTag))
        value = value.substr(0, static_cast<size_t>(next - value.data()));
    value = value.substr(0, static_cast<size_t>(kCreatorToolValueBytes));
    while (!value.empty() && isAsciiSpace(value.front()))
        value.remove_prefix(1);
    while (!value.empty() && isAsciiSpace(value.back()))
        value.remove_suffix(1);
    return FileInfo::RegExMatchStr(ValidUtf8(value), QStringLiteral("^.+?(?=<)"));
}

namespace {

// What comparing two Bytes16 gives.
typedef signed char Mask16 __attribute__((vector_size(16)));

Mask16 lanes(bool set) {
    Mask16 v;
    std::memset(&v, set ? 0xff : 0, sizeof v);
    return v;
}

bool isAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char folded(char c) {
    return isAsciiLetter(c) ? static_cast<char>(c | 0x20) : c;
}

// Lanes where the word begins, ASCII letters in either case.
template <size_t N> Mask16 wordAt(const char* h, size_t at, const char (&word)[N]) {
    Mask16 all = lanes(true);
    for (size_t k = 0; k < N - 1; ++k) {
        const Bytes16 bytes = load16(h + at + k);
        if (isAsciiLetter(word[k]))
            all &= (bytes | splat(0x20)) == splat(folded(word[k]));
        else
            all &= bytes == splat(word[k]);
    }
    return all;
}

// Whether the word begins at h[0], as far as n bytes reach.
bool wordStarts(const char* h, size_t n, std::string_view word) {
    const size_t count = std::min(n, word.size());
    for (size_t k = 0; k < count; ++k) {
        if (folded(h[k]) != folded(word[k]))
            return false;
    }
    return true;
}

constexpr char kCreatorWord[] = "%%Creator:";
constexpr char kCreatorVersionWord[] = "%%AI8_CreatorVersion:";
static_assert(std::string_view(kCreatorWord) == kCreatorPrefix);
static_assert(std::string_view(kCreatorVersionWord) == kCreatorVersionPrefix);

} // namespace

size_t FindCommentStart(std::string_view bytes, char before, unsigned words) {
    const size_t n = bytes.size();
    const char* h = bytes.data();
    const bool creator = (words & kCreatorComment) != 0;
    const bool version = (words & kCreatorVersionComment) != 0;
    const auto starts = [&](size_t i, char previous) {
        if (!isLineEnd(previous))
            return false;
        return (creator && wordStarts(h + i, n - i, kCreatorPrefix)) ||
               (version && wordStarts(h + i, n - i, kCreatorVersionPrefix));
    };
    if (n == 0 || starts(0, before))
        return 0;
    const Mask16 none = lanes(false);
    const Bytes16 percent = splat('%');
    const Bytes16 cr = splat('\r');
    const Bytes16 lf = splat('\n');
    // The cheap test: "%%" and the next two letters of a wanted word.
    const auto probe = [&](size_t at) {
        const Bytes16 third = load16(h + at + 2) | splat(0x20);
        const Bytes16 fourth = load16(h + at + 3) | splat(0x20);
        return (load16(h + at) == percent) & (load16(h + at + 1) == percent) &
               ((creator ? (third == splat('c')) & (fourth == splat('r')) : none) |
                (version ? (third == splat('a')) & (fourth == splat('i')) : none));
    };
    const auto hits = [&](size_t at) {
        const Bytes16 previous = load16(h + at - 1);
        return ((previous == cr) | (previous == lf)) &
               ((creator ? wordAt(h, at, kCreatorWord) : none) |
                (version ? wordAt(h, at, kCreatorVersionWord) : none));
    };
    constexpr size_t kReach = sizeof kCreatorVersionWord - 2;
    size_t i = 1;
    // The vectors reach one byte before each step and kReach bytes after.
    if (n > kReach) {
        if (const size_t hit = vectorSearch(i, n - kReach, probe, hits); hit != kNone)
            return hit;
    }
    for (; i < n; ++i) {
        if (starts(i, h[i - 1]))
            return i;
    }
    return n;
}

size_t FindLineEnd(std::string_view bytes) {
    const size_t n = bytes.size();
    const char* h = bytes.data();
    const Bytes16 cr = splat('\r');
    const Bytes16 lf = splat('\n');
    const auto hits = [&](size_t at) {
        const Bytes16 byte = load16(h + at);
        return (byte == cr) | (byte == lf);
    };
    size_t i = 0;
    if (const size_t hit = vectorSearch(i, n, hits, hits); hit != kNone)
        return hit;
    for (; i < n; ++i) {
        if (isLineEnd(h[i]))
            return i;
    }
    return n;
}

size_t FindPacketWord(std::string_view bytes, size_t from, PacketWord kind, size_t width) {
    constexpr std::string_view lead = "?xpacket ";
    const std::string_view tail = kind == PacketWord::Header ? "begin=" : "end=";
    const size_t reach = (lead.size() + tail.size() - 1) * width; // offset of the last character
    const size_t n = bytes.size();
    if (n <= reach || from >= n - reach)
        return n;
    const char* h = bytes.data();
    const auto isWord = [&](size_t at) {
        for (size_t k = 0; k < lead.size(); ++k) {
            if (h[at + k * width] != lead[k])
                return false;
        }
        const size_t rest = at + lead.size() * width;
        for (size_t k = 0; k < tail.size(); ++k) {
            if (h[rest + k * width] != tail[k])
                return false;
        }
        return true;
    };
    // Candidates: the "?", the "x" and the first letter after the blank,
    // which tells a header from a trailer.
    const Bytes16 question = splat('?');
    const Bytes16 x = splat('x');
    const Bytes16 letter = splat(tail.front());
    const size_t letterAt = lead.size() * width;
    const auto probe = [&](size_t at) {
        return (load16(h + at) == question) & (load16(h + at + width) == x) &
               (load16(h + at + letterAt) == letter);
    };
    // Candidates start before last; a step's vectors then stay within the
    // bytes, as letterAt is less than reach.
    const size_t last = n - reach;
    size_t i = from;
    while (true) {
        const size_t hit = vectorSearch(i, last, probe, probe);
        if (hit == kNone)
            break;
        if (isWord(hit))
            return hit;
        i = hit + 1;
    }
    for (; i < last; ++i) {
        if (h[i] == '?' && isWord(i))
            return i;
    }
    return n;
}

QString ValidUtf8(std::string_view bytes) {
    QByteArray clean;
    clean.reserve(static_cast<qsizetype>(bytes.size()));
    while (!bytes.empty()) {
        const qsizetype length = validSequence(bytes);
        if (length > 0)
            clean.append(bytes.data(), length);
        bytes.remove_prefix(static_cast<size_t>(length > 0 ? length : 1));
    }
    // Every valid character is kept, a byte-order mark at the start too
    // (QString::fromUtf8 would drop that one).
    QStringDecoder decode(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decode(clean);
}

} // namespace ByteScan
