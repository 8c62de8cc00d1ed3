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

// Offset of the first occurrence of needle in bytes, or bytes.size().
size_t Find(std::string_view bytes, std::string_view needle);

// Offset of the first occurrence of needle lying wholly within what the
// reader delivers, or -1. Letter case counts.
qint64 FindFirst(FileChunks& file, std::string_view needle);

// The content test a piece at a time: the markers seen so far. Pieces must
// overlap by kKindMarkerKeep bytes.
struct KindMarkers {
    bool eps = false;
    bool postScript = false;
};
inline constexpr qsizetype kKindMarkerKeep = static_cast<qsizetype>(kPostScriptMarker.size()) - 1;
void LookForKindMarkers(KindMarkers& seen, std::string_view piece);
// "EPS" when "EPSF-" was seen, else "Ai" when "%!PS-Adobe-" was, else empty.
QString KindOf(const KindMarkers& seen);

// The markers in the reader's bytes, noted in seen as each piece is read
// (so that a read that fails leaves what the pieces before it showed).
void FindKindMarkers(FileChunks& file, KindMarkers& seen);

// The creator tool from the bytes that follow "<xmp:CreatorTool>" up to the
// end of the scanned prefix (at least 116 of them when the prefix has them):
// cut at the next tag and after 100 bytes, trimmed, made valid UTF-8, then
// the text up to the first "<" after at least one character.
QString CreatorToolValue(std::string_view afterTag);

// The bytes as UTF-8 text, invalid sequences left out.
QString ValidUtf8(std::string_view bytes);

// The comment lines that hold a document's versions, and which of them a
// search looks for.
inline constexpr std::string_view kCreatorPrefix = "%%Creator:";
inline constexpr std::string_view kCreatorVersionPrefix = "%%AI8_CreatorVersion:";
enum CommentWords : unsigned { kCreatorComment = 1, kCreatorVersionComment = 2 };

// Offset of the first line start in bytes (a position right after a
// carriage return or a line feed; before is the byte ahead of bytes[0])
// whose line begins with one of the wanted prefixes, ASCII letters in
// either case. A line start too near the end of bytes for its whole prefix
// counts when the bytes that are there match. bytes.size() when there is
// none.
size_t FindCommentStart(std::string_view bytes, char before, unsigned words);

// Offset of the first carriage return or line feed, or bytes.size().
size_t FindLineEnd(std::string_view bytes);

// The words of the XMP toolkit's packet wrapper: "?xpacket begin=" opens a
// packet (the header), "?xpacket end=" closes it (the trailer). The
// toolkit's scanner reads their characters one, two or four bytes apart
// (the width) and does not look at the bytes between them.
enum class PacketWord { None, Header, Trailer };

// The word that starts at bytes[at] with that width and lies wholly within
// bytes, if any.
PacketWord PacketWordAt(std::string_view bytes, size_t at, size_t width);

// Offset of the first "?" at or after from that has an "x" one, two or four
// bytes after it, for the widths whose bits (1, 2, 4) are set: where a
// word of such a width may start. bytes.size() when there is none.
size_t FindPacketCandidate(std::string_view bytes, size_t from, unsigned widths);

// The longest word, in bytes.
inline constexpr size_t kPacketWordBytes = 4 * 15;
// The trailer in one-byte characters.
inline constexpr std::string_view kPacketTrailer = "?xpacket end=";

} // namespace ByteScan
