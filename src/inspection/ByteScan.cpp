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

// Whether the "?" at i has an "x" at one of the widths' distances.
bool isCandidate(const char* h, size_t n, size_t i, unsigned widths) {
    for (const size_t width : {1u, 2u, 4u}) {
        if ((widths & width) != 0 && i + width < n && h[i + width] == 'x')
            return true;
    }
    return false;
}

#if defined(__x86_64__)
// The offset of the first candidate at or after i found a vector at a time,
// or where the vectors stopped (the caller looks at the rest, and at that
// offset itself, byte by byte).
__attribute__((target("avx2"))) size_t candidatesAvx2(const char* h, size_t n, size_t i,
                                                      unsigned widths) {
    const __m256i question = _mm256_set1_epi8('?');
    const __m256i x = _mm256_set1_epi8('x');
    // All lanes for a width looked for, none for one left out.
    const __m256i keep1 = _mm256_set1_epi8((widths & 1) ? -1 : 0);
    const __m256i keep2 = _mm256_set1_epi8((widths & 2) ? -1 : 0);
    const __m256i keep4 = _mm256_set1_epi8((widths & 4) ? -1 : 0);
    for (; i + 4 + 32 <= n; i += 32) {
        const char* at = h + i;
        const __m256i q =
            _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)), question);
        const __m256i f1 = _mm256_and_si256(
            keep1,
            _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 1)), x));
        const __m256i f2 = _mm256_and_si256(
            keep2,
            _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 2)), x));
        const __m256i f4 = _mm256_and_si256(
            keep4,
            _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 4)), x));
        const auto mask = static_cast<unsigned>(_mm256_movemask_epi8(
            _mm256_and_si256(q, _mm256_or_si256(_mm256_or_si256(f1, f2), f4))));
        if (mask != 0)
            return i + static_cast<size_t>(__builtin_ctz(mask));
    }
    return i;
}

size_t candidatesSse2(const char* h, size_t n, size_t i, unsigned widths) {
    const __m128i question = _mm_set1_epi8('?');
    const __m128i x = _mm_set1_epi8('x');
    for (; i + 4 + 16 <= n; i += 16) {
        const __m128i q =
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i)), question);
        if (_mm_movemask_epi8(q) == 0)
            continue;
        __m128i follows = _mm_setzero_si128();
        for (const size_t width : {1u, 2u, 4u}) {
            if ((widths & width) != 0)
                follows = _mm_or_si128(
                    follows,
                    _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i + width)),
                                   x));
        }
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(q, follows)));
        if (mask != 0)
            return i + static_cast<size_t>(__builtin_ctz(mask));
    }
    return i;
}
// Where a creator comment may start, from i (at least 1) on: "%%" after a
// carriage return or line feed, with the colon of a wanted prefix in its
// place. Returns the first such offset, or where the vectors stopped (the
// caller looks at the rest byte by byte); the loads reach one byte before
// and kCommentReach bytes after each vector.
constexpr size_t kCommentReach = 21;
__attribute__((target("avx2"))) size_t commentCandidatesAvx2(const char* h, size_t n, size_t i,
                                                             bool creator, bool version) {
    const __m256i percent = _mm256_set1_epi8('%');
    const __m256i colon = _mm256_set1_epi8(':');
    const __m256i cr = _mm256_set1_epi8('\r');
    const __m256i lf = _mm256_set1_epi8('\n');
    const __m256i keepCreator = _mm256_set1_epi8(creator ? -1 : 0);
    const __m256i keepVersion = _mm256_set1_epi8(version ? -1 : 0);
    for (; i + kCommentReach + 32 <= n; i += 32) {
        const char* at = h + i;
        __m256i m = _mm256_and_si256(
            _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)), percent),
            _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 1)),
                              percent));
        if (_mm256_movemask_epi8(m) == 0)
            continue;
        const __m256i previous = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at - 1));
        m = _mm256_and_si256(
            m, _mm256_or_si256(_mm256_cmpeq_epi8(previous, cr), _mm256_cmpeq_epi8(previous, lf)));
        const __m256i colons = _mm256_or_si256(
            _mm256_and_si256(
                keepCreator,
                _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 9)),
                                  colon)),
            _mm256_and_si256(
                keepVersion,
                _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 20)),
                                  colon)));
        const auto mask = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_and_si256(m, colons)));
        if (mask != 0)
            return i + static_cast<size_t>(__builtin_ctz(mask));
    }
    return i;
}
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

void LookForKindMarkers(KindMarkers& seen, std::string_view piece) {
    // "EPSF-" anywhere wins; the PostScript marker is only looked for until
    // it is first seen.
    if (seen.eps)
        return;
    seen.eps = find(piece, kEpsMarker) != nullptr;
    if (!seen.eps && !seen.postScript)
        seen.postScript = find(piece, kPostScriptMarker) != nullptr;
}

QString KindOf(const KindMarkers& seen) {
    if (seen.eps)
        return QStringLiteral("EPS");
    return seen.postScript ? QStringLiteral("Ai") : QString();
}

void FindKindMarkers(FileChunks& file, KindMarkers& seen) {
    // The whole range is read unless "EPSF-" turns up.
    for (std::string_view piece = file.next(0); !piece.empty() && !seen.eps;
         piece = file.next(kKindMarkerKeep))
        LookForKindMarkers(seen, piece);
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
#if defined(__x86_64__)
    if (kHasAvx2) {
        while (true) {
            i = commentCandidatesAvx2(h, n, i, creator, version);
            if (i + kCommentReach + 32 > n)
                break;
            if (starts(i, h[i - 1]))
                return i;
            ++i;
        }
    } else
#endif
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

PacketWord PacketWordAt(std::string_view bytes, size_t at, size_t width) {
    const auto matches = [&](size_t from, std::string_view text) {
        if (from + (text.size() - 1) * width >= bytes.size())
            return false;
        for (size_t k = 0; k < text.size(); ++k) {
            if (bytes[from + k * width] != text[k])
                return false;
        }
        return true;
    };
    constexpr std::string_view lead = "?xpacket ";
    if (!matches(at, lead))
        return PacketWord::None;
    const size_t rest = at + lead.size() * width;
    if (matches(rest, "begin="))
        return PacketWord::Header;
    if (matches(rest, "end="))
        return PacketWord::Trailer;
    return PacketWord::None;
}

size_t FindPacketCandidate(std::string_view bytes, size_t from, unsigned widths) {
    const size_t n = bytes.size();
    const char* h = bytes.data();
    size_t i = from;
#if defined(__x86_64__)
    // A "?" with an "x" one, two or four bytes later, a vector at a time;
    // the loads reach four bytes past each vector.
    i = kHasAvx2 ? candidatesAvx2(h, n, i, widths) : candidatesSse2(h, n, i, widths);
#endif
    for (; i < n; ++i) {
        if (h[i] == '?' && isCandidate(h, n, i, widths))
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
