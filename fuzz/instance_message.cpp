// Fuzz target of the hand-off message reader: what a later start (or anyone
// who can reach the socket) sends the running program. Framing and decoding
// must agree with encoding, whatever the bytes and however they arrive.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "door/HandOffMessage.h"

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The input as it is, without a copy.
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const long long length = HandOffMessage::frameLength(bytes);
    check(length >= -1 && length <= static_cast<long long>(bytes.size()));
    // Bytes that arrive in pieces: every shorter start of a message asks for
    // more, never refuses, and a refused start stays refused.
    for (size_t cut = 0; cut <= bytes.size(); cut += 1 + cut / 3) {
        const long long part = HandOffMessage::frameLength(bytes.substr(0, cut));
        if (length < 0)
            check(part == 0 || part == -1);
        else if (length == 0 || static_cast<long long>(cut) < length)
            check(part == 0);
        else
            check(part == length);
    }

    const std::optional<HandOffMessage::Paths> paths = HandOffMessage::decode(bytes);
    if (paths) {
        check(length == static_cast<long long>(bytes.size()));
        // What was read is what would be written for it.
        check(HandOffMessage::encode(*paths) == bytes);
    }
    if (length > 0) {
        const std::optional<HandOffMessage::Paths> first =
            HandOffMessage::decode(bytes.substr(0, static_cast<size_t>(length)));
        if (first)
            check(HandOffMessage::frameLength(HandOffMessage::encode(*first)) == length);
    }

    // Any list of entries (paths, and names marked as not found) survives
    // the round trip.
    HandOffMessage::Paths made;
    for (size_t from = 0;;) {
        const size_t end = bytes.find('\0', from);
        made.emplace_back(bytes.substr(from, end == std::string_view::npos ? end : end - from));
        if (end == std::string_view::npos)
            break;
        from = end + 1;
    }
    const std::string message = HandOffMessage::encode(made);
    bool absolute = true;
    for (const std::string& path : made)
        absolute = absolute && !path.empty() &&
                   (path.front() == '/' || path.front() == HandOffMessage::kUnfound);
    if (absolute && message.size() <= HandOffMessage::kMaxPayload + HandOffMessage::kHeader) {
        check(HandOffMessage::frameLength(message) == static_cast<long long>(message.size()));
        check(HandOffMessage::decode(message) == made);
    }
    return 0;
}
