/*
 * Builds and parses the frames described in HandOffMessage.h. encode joins the paths with NUL
 * bytes behind the magic and a big-endian length. From a partial buffer, frameLength tells a
 * reader to wait, refuse, or take a whole frame, and decode checks such a frame before splitting
 * its entries. inMessages groups one start's paths so that each frame stays within kMaxPayload.
 */
#include "door/HandOffMessage.h"

#include <algorithm>
#include <cstdint>

namespace HandOffMessage {

namespace {

constexpr std::string_view kMagic = "TAVI";

} // namespace

std::string encode(const Paths& paths) {
    std::string payload;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (i > 0)
            payload += '\0';
        payload += paths[i];
    }
    const auto length = static_cast<std::uint32_t>(payload.size());
    std::string message(kMagic);
    for (const int shift : {24, 16, 8, 0})
        message += static_cast<char>((length >> shift) & 0xFF);
    return message + payload;
}

long long frameLength(std::string_view buffer) {
    // Only the bytes already there are compared, so a buffer such as "TA" waits (0) while "TX" is
    // refused (-1).
    const std::size_t known = std::min<std::size_t>(buffer.size(), kMagic.size());
    if (buffer.substr(0, known) != kMagic.substr(0, known))
        return -1;
    if (buffer.size() < kHeader)
        return 0;
    std::uint32_t length = 0;
    for (std::size_t i = 4; i < kHeader; ++i)
        length = (length << 8) | static_cast<unsigned char>(buffer[i]);
    // The length is checked before any wait, so a header claiming more than kMaxPayload is refused
    // at once rather than buffered.
    if (length > kMaxPayload)
        return -1;
    const long long whole = static_cast<long long>(kHeader) + length;
    return static_cast<long long>(buffer.size()) >= whole ? whole : 0;
}

std::optional<Paths> decode(std::string_view message) {
    if (message.size() < kHeader || frameLength(message) != static_cast<long long>(message.size()))
        return std::nullopt;
    const std::string_view payload = message.substr(kHeader);
    Paths paths;
    if (payload.empty())
        return paths;
    std::size_t from = 0;
    for (;;) {
        const std::size_t end = payload.find('\0', from);
        // On the last entry end is npos, so end - from wraps around and substr takes the rest of
        // the payload.
        const std::string_view path = payload.substr(from, end - from);
        // An empty entry, from two NULs in a row or a trailing NUL, refuses the whole message.
        if (path.empty() || (path.front() != '/' && path.front() != kUnfound))
            return std::nullopt;
        paths.emplace_back(path);
        if (end == std::string_view::npos)
            return paths;
        from = end + 1;
    }
}

std::vector<Paths> inMessages(const Paths& paths) {
    std::vector<Paths> messages;
    Paths current;
    std::size_t size = 0;
    for (const std::string& path : paths) {
        // The separator counts only after the first path, as in encode: paths of 3 and 4 bytes
        // make 3 + 1 + 4 = 8.
        std::size_t added = path.size() + (current.empty() ? 0 : 1);
        if (!current.empty() && size + added > kMaxPayload) {
            messages.push_back(std::move(current));
            current.clear();
            size = 0;
            added = path.size();
        }
        current.push_back(path);
        size += added;
    }
    // Pushed even when empty, so a start without documents still sends one message.
    messages.push_back(std::move(current));
    return messages;
}

} // namespace HandOffMessage
