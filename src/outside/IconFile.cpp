#include "outside/IconFile.h"

#include "outside/OutsideFile.h"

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
