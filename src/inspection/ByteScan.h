#pragma once

#include <QString>

#include <string_view>

class FileChunks;

// The byte-wise parts of the document readers: marker searches over a file
// read in pieces, and the decoding of the creator-tool element.
namespace ByteScan {

inline constexpr std::string_view kCreatorToolTag = "<xmp:CreatorTool>";
inline constexpr std::string_view kEpsMarker = "EPSF-";
inline constexpr std::string_view kPostScriptMarker = "%!PS-Adobe-";
// How many bytes after the tag the element's value may take.
inline constexpr qsizetype kCreatorToolValueBytes = 100;

// Offset of the first occurrence of needle lying wholly within what the
// reader delivers, or -1. Letter case counts.
qint64 FindFirst(FileChunks& file, std::string_view needle);

// "EPS" when the reader's bytes hold "EPSF-", else "Ai" when they hold
// "%!PS-Adobe-", else empty.
QString KindFromMarkers(FileChunks& file);

// The creator tool from the bytes that follow "<xmp:CreatorTool>" up to the
// end of the scanned prefix (at least 116 of them when the prefix has them):
// cut at the next tag and after 100 bytes, trimmed, made valid UTF-8, then
// the text up to the first "<" after at least one character.
QString CreatorToolValue(std::string_view afterTag);

// The bytes as UTF-8 text, invalid sequences left out.
QString ValidUtf8(std::string_view bytes);

// Offset of the first line start in bytes (a position right after a
// carriage return or a line feed; before is the byte ahead of bytes[0]) that
// begins with the bytes first and second. A line start on the last byte
// needs only first there. bytes.size() when there is none.
size_t FindLineStart(std::string_view bytes, char before, char first, char second);

// Offset of the first carriage return or line feed, or bytes.size().
size_t FindLineEnd(std::string_view bytes);

} // namespace ByteScan
