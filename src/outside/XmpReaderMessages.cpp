/*
 * Turns questions and answers into fixed-layout bytes and back. A question is one datagram holding
 * a QuestionWire, with the document's descriptor passed as SCM_RIGHTS data. An answer is an
 * AnswerHead followed by the tool's bytes, with their length in the head. Each receiving side
 * checks mark, size and fields, and gives nullopt for anything off.
 */
#include "outside/XmpReaderMessages.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace XmpReaderMessages {

namespace {

constexpr std::uint32_t kQuestionMark = 0x51504d58; // "XMPQ"
constexpr std::uint32_t kAnswerMark = 0x41504d58;   // "XMPA"

// The question as it travels: fixed size, the suffix NUL-padded.
struct QuestionWire {
    std::uint32_t mark;
    std::uint32_t milliseconds;
    std::int64_t startBytes;
    std::uint8_t rescan;
    // The extra byte stays zero when sent, so the receiver can require a NUL there even after a
    // 15-byte suffix.
    char suffix[kSuffixBytes + 1];
};

struct AnswerHead {
    std::uint32_t mark;
    std::uint32_t length;
    std::uint8_t outcome;
};

bool isLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

// Rejects rather than trims: "ab-c" and a 16-letter suffix both give empty.
std::string cleanSuffix(std::string_view suffix) {
    if (suffix.size() > kSuffixBytes)
        return {};
    for (const char c : suffix) {
        if (!isLetterOrDigit(c))
            return {};
    }
    return std::string(suffix);
}

bool sendQuestion(int socket, const Question& question, int descriptor) {
    QuestionWire wire{};
    wire.mark = kQuestionMark;
    wire.milliseconds = question.milliseconds;
    wire.startBytes = question.startBytes;
    wire.rescan = question.rescan ? 1 : 0;
    // A suffix that fails the check travels as all zeros, that is, empty.
    const std::string suffix = cleanSuffix(question.suffix);
    std::memcpy(wire.suffix, suffix.data(), suffix.size());

    iovec part{&wire, sizeof wire};
    // Aligned so CMSG_FIRSTHDR yields a properly aligned header, with room for exactly one int.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* rights = CMSG_FIRSTHDR(&message);
    rights->cmsg_level = SOL_SOCKET;
    rights->cmsg_type = SCM_RIGHTS;
    rights->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(rights), &descriptor, sizeof(int));
    ssize_t sent;
    do {
        // MSG_DONTWAIT makes a full buffer fail instead of block; MSG_NOSIGNAL turns a gone peer
        // into an error instead of SIGPIPE.
        sent = ::sendmsg(socket, &message, MSG_DONTWAIT | MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    // A datagram goes whole or not at all, so any other count is failure.
    return sent == static_cast<ssize_t>(sizeof wire);
}

std::optional<Question> receiveQuestion(int socket, int& descriptor) {
    descriptor = -1;
    QuestionWire wire{};
    iovec part{&wire, sizeof wire};
    // Room for more descriptors than one, so that any sent along are seen
    // (and closed) rather than cut off.
    alignas(cmsghdr) char control[CMSG_SPACE(4 * sizeof(int))] = {};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    ssize_t got;
    do {
        // MSG_CMSG_CLOEXEC marks each received descriptor close-on-exec.
        got = ::recvmsg(socket, &message, MSG_CMSG_CLOEXEC);
    } while (got < 0 && errno == EINTR);
    if (got <= 0)
        return std::nullopt;
    int descriptors = 0;
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS)
            continue;
        // Payload length over int size: a header carrying two descriptors has cmsg_len
        // CMSG_LEN(0)+8, giving 2.
        const std::size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (std::size_t i = 0; i < count; ++i) {
            int fd;
            std::memcpy(&fd, CMSG_DATA(c) + i * sizeof(int), sizeof(int));
            // Every descriptor is counted, so a message carrying two fails the check below even
            // though only the first is kept.
            if (descriptors++ == 0)
                descriptor = fd;
            else
                ::close(fd);
        }
    }
    // Exact size, nothing cut from data or control, exactly one descriptor, the right mark, and a
    // terminating NUL.
    const bool whole = got == static_cast<ssize_t>(sizeof wire) &&
                       (message.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) == 0 && descriptors == 1 &&
                       wire.mark == kQuestionMark && wire.suffix[kSuffixBytes] == '\0';
    if (!whole) {
        if (descriptor >= 0)
            ::close(descriptor);
        descriptor = -1;
        return std::nullopt;
    }
    Question question;
    question.milliseconds = wire.milliseconds;
    question.startBytes = wire.startBytes;
    question.rescan = wire.rescan != 0;
    // The bytes come from another process, so they are checked again; any other character gives
    // empty.
    question.suffix =
        cleanSuffix(std::string_view(wire.suffix, ::strnlen(wire.suffix, kSuffixBytes)));
    return question;
}

std::string encodeAnswer(const Answer& answer) {
    // A 70,000-byte tool is sent as its first 65,536 bytes.
    const std::string_view tool =
        std::string_view(answer.tool).substr(0, std::min(answer.tool.size(), kMostToolBytes));
    AnswerHead head{kAnswerMark, static_cast<std::uint32_t>(tool.size()),
                    static_cast<std::uint8_t>(answer.outcome)};
    std::string bytes(reinterpret_cast<const char*>(&head), sizeof head);
    bytes.append(tool);
    return bytes;
}

std::optional<Answer> decodeAnswer(std::string_view message) {
    AnswerHead head{};
    if (message.size() < sizeof head)
        return std::nullopt;
    std::memcpy(&head, message.data(), sizeof head);
    // The length must match the bytes that follow: a head claiming 10 with 8 after it is rejected.
    if (head.mark != kAnswerMark || head.length > kMostToolBytes ||
        message.size() != sizeof head + head.length)
        return std::nullopt;
    const auto outcome = static_cast<Outcome>(head.outcome);
    // Only the four outcomes a reader sends pass; 0, NotStarted and Nonsense are refused.
    if (outcome != Outcome::Found && outcome != Outcome::None && outcome != Outcome::Failed &&
        outcome != Outcome::RanOut)
        return std::nullopt;
    return Answer{outcome, std::string(message.substr(sizeof head))};
}

} // namespace XmpReaderMessages
