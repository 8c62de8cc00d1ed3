#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// An icon file from an application bundle (an .icns, or a PNG), read as
// outside input: a regular file within a size cap, inside the bundle when
// links are followed, and its table of images checked before any image
// decoder sees a byte of it. The image decoders trust the lengths they are
// given: a length under 8 in an .icns table wraps around and asks for
// gigabytes at once. Standard library and POSIX only.
class IconFile {
public:
    // Icon files hold a few images of at most 1024 x 1024 pixels, most of
    // them compressed: a few megabytes at most.
    static constexpr std::size_t kMaxFileSize = 16 * 1024 * 1024;
    // An .icns holds one block per size and kind, about twenty at most.
    static constexpr std::size_t kMaxBlocks = 64;
    // The largest image an icon file holds (512 points at twice the pixels).
    static constexpr std::uint32_t kMaxSide = 1024;

    // One block of an .icns: its four-character type and where its data
    // (after the 8-byte block header) lies in the file.
    struct Block {
        std::string type;
        std::size_t offset = 0;
        std::size_t length = 0;
    };

    // The whole file at path, when it is a regular file of at most
    // kMaxFileSize bytes that lies, with every link resolved, inside folder
    // (when folder is empty, anywhere). False otherwise.
    static bool read(const std::string& path, const std::string& folder, std::string& bytes);

    // Whether the bytes begin as an .icns file or a PNG image does.
    static bool isIcns(std::string_view bytes);
    static bool isPng(std::string_view bytes);

    // The top-level blocks of an .icns file, in file order: nothing when
    // the file's own length is under 8 or beyond its end, when a block's
    // length is under 8 or runs past the file's length, when there are
    // more than kMaxBlocks blocks, or when the table of contents (block
    // "TOC ") names a length under 8 or beyond the file, or more entries.
    static std::optional<std::vector<Block>> icnsBlocks(std::string_view bytes);

    // The width and height a PNG image declares in its header; nothing
    // when the bytes are no PNG or too short to tell.
    static std::optional<std::pair<std::uint32_t, std::uint32_t>> pngSize(std::string_view bytes);

    // The most a PNG image's colour profile (its iCCP chunk) may take, both
    // as it is stored and inflated. Profiles of icons take a few kilobytes;
    // the decoder keeps the profile with every image.
    static constexpr std::size_t kMaxPngProfile = 64 * 1024;

    // A PNG image reduced to what its picture needs, for a decoder to be
    // handed: the signature, the header, the palette, the image data and the
    // end, with of the other chunks only the first of each kind the decoder
    // turns into the picture or its description (transparency, colour
    // space, pixel density, offset), each of the size its kind takes. Text
    // (a decoder keeps every text chunk with the image, megabytes of it
    // with each icon), other metadata and private chunks are left out, as
    // are image data chunks after the compressed stream has ended and
    // anything after the end chunk. The chunks kept are copied as they are,
    // their checksums too, for the decoder to check.
    //
    // Nothing when the image is refused: the header is unusable, a chunk
    // runs past the end of the bytes, a critical chunk is one a decoder
    // does not know, or the image data is no sound compressed stream, is
    // more than twice its rows take, or inflates to more than the rows the
    // header declares (decoders inflate whatever follows the last row: a
    // few megabytes can inflate to gigabytes, minutes of work). At most
    // the image's own rows and a little more are inflated.
    static std::optional<std::string> pngEssentials(std::string_view bytes);

    // The most bytes the run-length image data of an older .icns image of
    // that side can take (or its data uncompressed, whichever is more); a
    // decoder never reads past them.
    static std::size_t legacyImageBytes(int side);
};
