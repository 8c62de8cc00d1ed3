#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The messages a later start sends the running instance: the magic "TAVI",
// the payload's length (32 bits, big-endian), then the entries separated by
// NUL bytes (none: a start without documents). An entry is a document's
// absolute path, or kUnfound and a name that was given relative to a
// working folder that is gone (the instance tells the user it was skipped).
// Names are bytes: whether they can be opened is the receiver's matter.
// Framed and bounded; anything that does not parse is refused. Standard
// library only, so that the front door and the instance speak the same
// frames.
//
// The hand-off counts only once both sides know it: the instance answers
// that it takes the request (kTaken, holding a place for it), the start
// confirms (kConfirm), and only then does the request join the run, which
// the instance tells it (kJoined). A start that gives up before confirming
// (the instance is stopped) runs its documents itself, and the instance
// drops the unconfirmed request when it goes on; an instance that ends
// before saying kJoined has launched nothing of it, and the start runs it
// itself. Once the run has begun its final launches the instance answers
// kTooLate instead.
namespace HandOffMessage {

using Paths = std::vector<std::string>;

// Largest payload of one message; a start with more sends several.
constexpr std::size_t kMaxPayload = 1 << 20;
constexpr std::size_t kHeader = 8;

// Marks an entry that names a document this start could not find.
constexpr char kUnfound = '?';

constexpr std::string_view kTaken = "OK";
constexpr std::string_view kTooLate = "LATE";
constexpr std::string_view kConfirm = "GO";
constexpr std::string_view kJoined = "IN";

std::string encode(const Paths& paths);
// The paths of one whole message, or nothing when it is malformed.
std::optional<Paths> decode(std::string_view message);
// The size of the message at the start of buffer: 0 while more bytes are
// needed, -1 when the buffer cannot be the start of a valid message.
long long frameLength(std::string_view buffer);
// The paths of one start as messages that each fit the payload limit (one
// empty message for a start without documents).
std::vector<Paths> inMessages(const Paths& paths);

} // namespace HandOffMessage
