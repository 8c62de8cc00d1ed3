#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What the program and its XMP reader (the helper process that runs the XMP
// toolkit) tell each other. A question travels with the document's open
// descriptor; an answer is one message of bounded length. Both are checked
// whole on receipt: anything else is taken for no answer. Standard library
// and POSIX only.
namespace XmpReaderMessages {

// The name ending (letters and digits, at most this many) under which the
// toolkit sees the document: it chooses its reader by it.
constexpr std::size_t kSuffixBytes = 15;
// The longest creator tool an answer carries; a longer one is cut there.
constexpr std::size_t kMostToolBytes = 64 * 1024;

struct Question {
    std::uint32_t milliseconds = 0; // how long the toolkit may take
    std::int64_t startBytes = -1;   // >= 0: it reads only that many bytes from the start
    bool rescan = true; // a second reading by packet scanning where the first found none
    std::string suffix; // see kSuffixBytes
};

enum class Outcome : std::uint8_t {
    Found = 1,  // tool holds the creator tool
    None = 2,   // the toolkit found none
    Failed = 3, // the toolkit reported a failure
    RanOut = 4, // out of time or memory, or the reading died or was stopped
    // Never sent: the program's own word that its reader is out of service.
    NotStarted = 5, // the reader could not be started, or ended before its first answer
    Nonsense = 6,   // the reader answered what no reader answers
};

struct Answer {
    Outcome outcome = Outcome::RanOut;
    std::string tool;
};

// Only letters and digits of suffix, at most kSuffixBytes of them; empty
// when it holds anything else.
std::string cleanSuffix(std::string_view suffix);

// Sends the question with descriptor over socket (a datagram socket of the
// local domain), without waiting; false when it could not be sent whole.
bool sendQuestion(int socket, const Question& question, int descriptor);
// Receives one question and its descriptor (owned by the caller then);
// nullopt when the other side has gone or sent anything else (a descriptor
// that came with it is closed).
std::optional<Question> receiveQuestion(int socket, int& descriptor);

// An answer as the bytes of one message.
std::string encodeAnswer(const Answer& answer);
// The answer that message holds, or nullopt when it is not one whole.
std::optional<Answer> decodeAnswer(std::string_view message);
// The longest message an answer takes.
constexpr std::size_t kMostAnswerBytes = 16 + kMostToolBytes;

} // namespace XmpReaderMessages
