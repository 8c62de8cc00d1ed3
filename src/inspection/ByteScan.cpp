#include "inspection/ByteScan.h"

#include <cstring>

#include "inspection/FileChunks.h"
#include "inspection/FileInfo.h"

namespace ByteScan {

namespace {

const char* find(std::string_view haystack, std::string_view needle) {
    return static_cast<const char*>(
        ::memmem(haystack.data(), haystack.size(), needle.data(), needle.size()));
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

QString ValidUtf8(std::string_view bytes) {
    QByteArray clean;
    clean.reserve(static_cast<qsizetype>(bytes.size()));
    while (!bytes.empty()) {
        const qsizetype length = validSequence(bytes);
        if (length > 0)
            clean.append(bytes.data(), length);
        bytes.remove_prefix(static_cast<size_t>(length > 0 ? length : 1));
    }
    return QString::fromUtf8(clean);
}

} // namespace ByteScan
