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

namespace {

// A zlib stream inflated piece by piece only to measure it: what comes out
// is counted and thrown away, and the stream is unsound once more than the
// limit comes out.
class InflatedMeasure {
public:
    explicit InflatedMeasure(std::uint64_t limit)
        : m_limit(limit), m_usable(inflateInit(&m_stream) == Z_OK) {}
    ~InflatedMeasure() {
        if (m_usable)
            inflateEnd(&m_stream);
    }
    InflatedMeasure(const InflatedMeasure&) = delete;
    InflatedMeasure& operator=(const InflatedMeasure&) = delete;

    // The next piece of the stream; false when the stream is unsound or
    // inflates beyond the limit. What follows the stream's end is ignored.
    bool feed(std::string_view piece) {
        if (!m_usable)
            return false;
        std::array<unsigned char, 64 * 1024> scratch;
        m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
        m_stream.avail_in = static_cast<uInt>(piece.size());
        while (m_stream.avail_in > 0 && !m_ended) {
            m_stream.next_out = scratch.data();
            m_stream.avail_out = static_cast<uInt>(scratch.size());
            const int status = inflate(&m_stream, Z_NO_FLUSH);
            m_produced += scratch.size() - m_stream.avail_out;
            if (m_produced > m_limit)
                return false;
            if (status == Z_STREAM_END)
                m_ended = true;
            else if (status != Z_OK && status != Z_BUF_ERROR)
                return false;
            else if (status == Z_BUF_ERROR && m_stream.avail_out == scratch.size())
                break;
        }
        return true;
    }

    bool ended() const { return m_ended; }

private:
    z_stream m_stream{};
    std::uint64_t m_limit;
    std::uint64_t m_produced = 0;
    bool m_usable;
    bool m_ended = false;
};

// The chunks beside the image data that the decoder turns into the picture
// (transparency) or its description (colour space, pixel density, offset),
// with the most data each kind takes. Any other is left out: text (which
// the decoder keeps with the image), time, background, significant bits,
// histograms, suggested palettes, Exif data, private chunks.
struct KeptChunk {
    std::string_view type;
    std::size_t maxLength;
};
constexpr std::array<KeptChunk, 7> kKeptChunks = {{
    {"tRNS", 256}, // an alpha byte per palette entry, or one colour
    {"gAMA", 4},
    {"cHRM", 32},
    {"sRGB", 1},
    {"iCCP", IconFile::kMaxPngProfile},
    {"pHYs", 9},
    {"oFFs", 9},
}};
constexpr std::size_t kMaxPalette = 3 * 256;

// Whether an iCCP chunk's profile (after its name, the name's end and the
// compression byte) is a whole compressed stream of at most the cap.
bool profileFits(std::string_view data) {
    const std::size_t nameEnd = data.find('\0');
    if (nameEnd == std::string_view::npos || nameEnd == 0 || nameEnd > 79 ||
        data.size() < nameEnd + 2 || data[nameEnd + 1] != 0)
        return false;
    InflatedMeasure profile(IconFile::kMaxPngProfile);
    return profile.feed(data.substr(nameEnd + 2)) && profile.ended();
}

bool isCritical(std::string_view type) {
    // The case of the first letter tells: upper case is critical.
    return (static_cast<unsigned char>(type[0]) & 0x20) == 0;
}

} // namespace

std::optional<std::string> IconFile::pngEssentials(std::string_view bytes) {
    // The signature and the header chunk: its length (13), "IHDR", the
    // width, the height, bit depth, colour type, compression, filter and
    // interlace method, and its check.
    constexpr std::size_t kHeaderEnd = 33;
    if (bytes.size() < kHeaderEnd || !isPng(bytes) || bigEndian32(bytes, 8) != 13 ||
        bytes.substr(12, 4) != "IHDR")
        return std::nullopt;
    const std::optional<std::uint64_t> rows = pngRowBytes(
        bigEndian32(bytes, 16), bigEndian32(bytes, 20), static_cast<unsigned char>(bytes[24]),
        static_cast<unsigned char>(bytes[25]), static_cast<unsigned char>(bytes[28]));
    if (!rows)
        return std::nullopt;

    std::string kept(bytes.substr(0, kHeaderEnd));
    InflatedMeasure image(*rows);
    // Compressed data never takes much more than the rows stored as they
    // are; the data chunks' own headers and checks count too, so that
    // endless empty chunks are no way around it.
    const std::uint64_t dataBudget = 2 * *rows + 64 * 1024;
    std::uint64_t dataTaken = 0;
    bool palette = false;
    std::array<bool, kKeptChunks.size()> seen{};
    // Past the header: chunks of a length, a type, the data and a check.
    std::size_t at = kHeaderEnd;
    while (bytes.size() - at >= 12) {
        const std::size_t length = bigEndian32(bytes, at);
        if (length > bytes.size() - at - 12) {
            // A cut file: the picture is whole when its data is.
            if (image.ended())
                break;
            return std::nullopt;
        }
        const std::string_view type = bytes.substr(at + 4, 4);
        const std::string_view data = bytes.substr(at + 8, length);
        const std::string_view chunk = bytes.substr(at, 12 + length);
        at += 12 + length;
        if (type == "IEND") {
            kept += chunk;
            break;
        }
        if (type == "IDAT") {
            if (image.ended())
                continue; // a decoder ignores data after the stream's end
            dataTaken += chunk.size();
            if (dataTaken > dataBudget || !image.feed(data))
                return std::nullopt;
            kept += chunk;
        } else if (type == "PLTE") {
            // A decoder ignores a palette too long for any image, and
            // refuses an image that needs one without a usable one.
            if (!palette && length <= kMaxPalette)
                kept += chunk;
            palette = true;
        } else if (isCritical(type)) {
            // A second header, or a kind no decoder knows: a decoder
            // refuses the image.
            return std::nullopt;
        } else {
            for (std::size_t i = 0; i < kKeptChunks.size(); ++i) {
                if (type != kKeptChunks[i].type || seen[i])
                    continue;
                seen[i] = true;
                if (length <= kKeptChunks[i].maxLength && (type != "iCCP" || profileFits(data)))
                    kept += chunk;
            }
        }
    }
    return kept;
}

std::size_t IconFile::legacyImageBytes(int side) {
    const auto pixels = static_cast<std::size_t>(side) * static_cast<std::size_t>(side);
    // Three channels, each at worst one count byte for every 128 bytes; the
    // largest kind begins with four zero bytes.
    const std::size_t compressed = 4 + 3 * (pixels + (pixels + 127) / 128);
    return std::max(compressed, 4 * pixels);
}
