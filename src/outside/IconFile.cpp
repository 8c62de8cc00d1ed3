#include "outside/IconFile.h"

#include "outside/OutsideFile.h"

#include <zlib.h>

#include <algorithm>
#include <array>

namespace {

constexpr std::size_t kHeaderSize = 8; // a four-character type and a length

std::uint32_t bigEndian32(std::string_view bytes, std::size_t at) {
    const auto byte = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i]));
    };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);

} // namespace

bool IconFile::read(const std::string& path, const std::string& folder, std::string& bytes) {
    bytes.clear();
    const std::string file = folder.empty() ? path : OutsideFile::resolvedInside(path, folder);
    if (file.empty())
        return false;
    return OutsideFile::read(file, kMaxFileSize, bytes) == OutsideFile::Status::Open;
}

bool IconFile::isIcns(std::string_view bytes) {
    return bytes.substr(0, 4) == "icns";
}

bool IconFile::isPng(std::string_view bytes) {
    return bytes.substr(0, kPngSignature.size()) == kPngSignature;
}

std::optional<std::vector<IconFile::Block>> IconFile::icnsBlocks(std::string_view bytes) {
    if (bytes.size() < kHeaderSize || !isIcns(bytes))
        return std::nullopt;
    const std::size_t total = bigEndian32(bytes, 4);
    if (total < kHeaderSize || total > bytes.size())
        return std::nullopt;
    std::vector<Block> blocks;
    std::size_t at = kHeaderSize;
    while (at < total) {
        if (total - at < kHeaderSize || blocks.size() == kMaxBlocks)
            return std::nullopt;
        const std::size_t length = bigEndian32(bytes, at + 4);
        if (length < kHeaderSize || length > total - at)
            return std::nullopt;
        blocks.push_back(
            {std::string(bytes.substr(at, 4)), at + kHeaderSize, length - kHeaderSize});
        at += length;
    }
    // The table of contents repeats the blocks' types and lengths. It is
    // never used here, but a decoder may trust it: one that does not hold
    // refuses the file.
    for (const Block& block : blocks) {
        if (block.type != "TOC ")
            continue;
        if (block.length % kHeaderSize != 0 || block.length / kHeaderSize > kMaxBlocks)
            return std::nullopt;
        for (std::size_t entry = block.offset; entry < block.offset + block.length;
             entry += kHeaderSize) {
            const std::size_t length = bigEndian32(bytes, entry + 4);
            if (length < kHeaderSize || length > total)
                return std::nullopt;
        }
    }
    return blocks;
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> IconFile::pngSize(std::string_view bytes) {
    // The signature, then the header chunk: its length (13), "IHDR", the
    // width and the height.
    if (bytes.size() < 24 || !isPng(bytes) || bytes.substr(12, 4) != "IHDR")
        return std::nullopt;
    return std::make_pair(bigEndian32(bytes, 16), bigEndian32(bytes, 20));
}

namespace {

// The bytes of the filtered rows of a PNG image: each row its filter byte
// and its pixels; an interlaced image has seven passes of smaller rows.
std::optional<std::uint64_t> pngRowBytes(std::uint32_t width, std::uint32_t height,
                                         unsigned bitDepth, unsigned colourType,
                                         unsigned interlace) {
    unsigned channels = 0;
    switch (colourType) {
    case 0:
        channels = 1;
        break;
    case 2:
        channels = 3;
        break;
    case 3:
        channels = 1;
        break;
    case 4:
        channels = 2;
        break;
    case 6:
        channels = 4;
        break;
    default:
        return std::nullopt;
    }
    if (bitDepth != 1 && bitDepth != 2 && bitDepth != 4 && bitDepth != 8 && bitDepth != 16)
        return std::nullopt;
    const std::uint64_t bitsPerPixel = std::uint64_t(channels) * bitDepth;
    const auto rows = [&](std::uint64_t w, std::uint64_t h) -> std::uint64_t {
        if (w == 0 || h == 0)
            return 0;
        return h * (1 + (w * bitsPerPixel + 7) / 8);
    };
    if (interlace == 0)
        return rows(width, height);
    if (interlace != 1)
        return std::nullopt;
    struct Pass {
        unsigned x, y, dx, dy;
    };
    constexpr std::array<Pass, 7> kAdam7 = {{{0, 0, 8, 8},
                                             {4, 0, 8, 8},
                                             {0, 4, 4, 8},
                                             {2, 0, 4, 4},
                                             {0, 2, 2, 4},
                                             {1, 0, 2, 2},
                                             {0, 1, 1, 2}}};
    std::uint64_t total = 0;
    for (const Pass& p : kAdam7) {
        const std::uint64_t w = width > p.x ? (width - p.x + p.dx - 1) / p.dx : 0;
        const std::uint64_t h = height > p.y ? (height - p.y + p.dy - 1) / p.dy : 0;
        total += rows(w, h);
    }
    return total;
}

} // namespace

bool IconFile::pngDataFitsImage(std::string_view bytes) {
    if (bytes.size() < 33 || !isPng(bytes) || bigEndian32(bytes, 8) != 13 ||
        bytes.substr(12, 4) != "IHDR")
        return false;
    const std::optional<std::uint64_t> expected = pngRowBytes(
        bigEndian32(bytes, 16), bigEndian32(bytes, 20), static_cast<unsigned char>(bytes[24]),
        static_cast<unsigned char>(bytes[25]), static_cast<unsigned char>(bytes[28]));
    if (!expected)
        return false;

    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    struct End {
        z_stream& s;
        ~End() { inflateEnd(&s); }
    } end{stream};
    std::array<unsigned char, 64 * 1024> scratch;
    std::uint64_t produced = 0;
    bool ended = false;
    // Past the signature: chunks of a length, a type, the data and a check.
    std::size_t at = kPngSignature.size();
    while (!ended && bytes.size() - at >= 12) {
        const std::size_t length = bigEndian32(bytes, at);
        const std::string_view type = bytes.substr(at + 4, 4);
        if (length > bytes.size() - at - 12)
            return false;
        if (type == "IEND")
            break;
        if (type == "IDAT") {
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + at + 8));
            stream.avail_in = static_cast<uInt>(length);
            while (stream.avail_in > 0 && !ended) {
                stream.next_out = scratch.data();
                stream.avail_out = static_cast<uInt>(scratch.size());
                const int status = inflate(&stream, Z_NO_FLUSH);
                produced += scratch.size() - stream.avail_out;
                if (produced > *expected)
                    return false;
                if (status == Z_STREAM_END)
                    ended = true;
                else if (status != Z_OK && status != Z_BUF_ERROR)
                    return false;
                else if (status == Z_BUF_ERROR && stream.avail_out == scratch.size())
                    break;
            }
        }
        at += 12 + length;
    }
    return true;
}

std::size_t IconFile::legacyImageBytes(int side) {
    const auto pixels = static_cast<std::size_t>(side) * static_cast<std::size_t>(side);
    // Three channels, each at worst one count byte for every 128 bytes; the
    // largest kind begins with four zero bytes.
    const std::size_t compressed = 4 + 3 * (pixels + (pixels + 127) / 128);
    return std::max(compressed, 4 * pixels);
}
