// What the program and its XMP reader tell each other: each message is
// taken only whole, as sent, with exactly one descriptor for a question.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "outside/XmpReaderMessages.h"

namespace {

using namespace XmpReaderMessages;

// Both ends are one connected pair of Unix sequenced-packet sockets, so each send reaches the
// other end as one message with its bounds kept. The program end sends and the reader end
// receives. The destructor closes both ends.
class SocketPair {
public:
    // EXPECT rather than ASSERT, as a constructor cannot return from the test; if the call fails,
    // both ends stay -1.
    SocketPair() { EXPECT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, m_ends), 0); }
    ~SocketPair() {
        ::close(m_ends[0]);
        ::close(m_ends[1]);
    }
    int program() const { return m_ends[0]; }
    int reader() const { return m_ends[1]; }

private:
    int m_ends[2] = {-1, -1};
};

TEST(XmpReaderMessages, AnAnswerIsTakenOnlyWhole) {
    for (const Outcome outcome :
         {Outcome::Found, Outcome::None, Outcome::Failed, Outcome::RanOut}) {
        // The tool holds a two-byte UTF-8 character, so the round trip must keep bytes beyond
        // plain ASCII.
        const std::string message = encodeAnswer({outcome, "Tool \xc3\xa9"});
        const std::optional<Answer> back = decodeAnswer(message);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->outcome, outcome);
        EXPECT_EQ(back->tool, "Tool \xc3\xa9");
        // Each outcome's answer is refused when one byte short, one byte long, or cut to its first
        // four bytes.
        EXPECT_FALSE(decodeAnswer(message.substr(0, message.size() - 1)));
        EXPECT_FALSE(decodeAnswer(message + "x"));
        EXPECT_FALSE(decodeAnswer(message.substr(0, 4)));
    }
    std::string unknown = encodeAnswer({Outcome::None, {}});
    // Only the byte at offset 8 is changed, and the answer must then be refused.
    unknown[8] = 9;
    EXPECT_FALSE(decodeAnswer(unknown));
    std::string wrongMark = encodeAnswer({Outcome::None, {}});
    // Flipping the lowest bit of the first byte must also make the answer refused.
    wrongMark[0] ^= 1;
    EXPECT_FALSE(decodeAnswer(wrongMark));
    // A longer tool is cut at the bound, and the answer holds.
    const std::string longest(kMostToolBytes + 10, 'x');
    // The tool is 10 bytes over kMostToolBytes, yet the answer still decodes, with a tool of
    // exactly kMostToolBytes.
    const std::optional<Answer> cut = decodeAnswer(encodeAnswer({Outcome::Found, longest}));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->tool.size(), kMostToolBytes);
}

TEST(XmpReaderMessages, AQuestionTravelsWithItsDocument) {
    SocketPair pair;
    const int document = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(document, 0);
    Question question;
    question.milliseconds = 1234;
    question.startBytes = 5678;
    question.rescan = false;
    question.suffix = "eps";
    ASSERT_TRUE(sendQuestion(pair.program(), question, document));
    ::close(document);
    int received = -1;
    const std::optional<Question> back = receiveQuestion(pair.reader(), received);
    ASSERT_TRUE(back);
    EXPECT_GE(received, 0);
    EXPECT_EQ(back->milliseconds, 1234u);
    EXPECT_EQ(back->startBytes, 5678);
    EXPECT_FALSE(back->rescan);
    EXPECT_EQ(back->suffix, "eps");
    ::close(received);
}

// A well-formed question's bytes, as they travel.
std::string wholeQuestion() {
    SocketPair pair;
    Question question;
    question.suffix = "eps";
    const int document = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    EXPECT_TRUE(sendQuestion(pair.program(), question, document));
    ::close(document);
    // A single recv with no control buffer takes the whole message, so only its bytes are kept
    // here. 4096 bytes is the room given for that message.
    std::string bytes(4096, '\0');
    const ssize_t got = ::recv(pair.reader(), bytes.data(), bytes.size(), 0);
    EXPECT_GT(got, 0);
    // A failed recv returns -1; clamping it to 0 gives an empty string instead of a huge size_t.
    bytes.resize(static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    return bytes;
}

// Sends bytes as one message, with the descriptors.
void sendWith(int socket, std::string bytes, const std::vector<int>& descriptors) {
    iovec part{bytes.data(), bytes.size()};
    // CMSG_SPACE counts the header and padding, as well as room for every descriptor; with no
    // descriptors this buffer goes unused.
    std::vector<char> control(CMSG_SPACE(sizeof(int) * descriptors.size()));
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    // With no descriptors the message carries no control part at all, which is the "no descriptor"
    // case below.
    if (!descriptors.empty()) {
        message.msg_control = control.data();
        message.msg_controllen = control.size();
        cmsghdr* rights = CMSG_FIRSTHDR(&message);
        rights->cmsg_level = SOL_SOCKET;
        rights->cmsg_type = SCM_RIGHTS;
        rights->cmsg_len = CMSG_LEN(sizeof(int) * descriptors.size());
        std::memcpy(CMSG_DATA(rights), descriptors.data(), sizeof(int) * descriptors.size());
    }
    // ASSERT in a void helper ends only this helper, not the test that called it.
    ASSERT_EQ(::sendmsg(socket, &message, 0), static_cast<ssize_t>(bytes.size()));
}

// Open descriptors of this process.
int openDescriptors() {
    int count = 0;
    // Counts descriptors 0 to 1023 for which F_GETFD succeeds; higher numbers are not looked at.
    for (int fd = 0; fd < 1024; ++fd)
        count += ::fcntl(fd, F_GETFD) >= 0 ? 1 : 0;
    return count;
}

// Only the question as sent, with its one descriptor, is taken; a refused
// one leaves no descriptor open behind.
TEST(XmpReaderMessages, OnlyAWholeQuestionWithOneDescriptorIsTaken) {
    const int a = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int b = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    const std::string whole = wholeQuestion();
    const struct {
        const char* name;
        std::string bytes;
        std::vector<int> descriptors;
        bool taken;
    } cases[] = {
        {"well-formed", whole, {a}, true},
        {"no descriptor", whole, {}, false},
        {"two descriptors", whole, {a, b}, false},
        {"cut short", whole.substr(0, 20), {a}, false},
        {"one byte short", whole.substr(0, whole.size() - 1), {a}, false},
        {"one byte more", whole + '\0', {a}, false},
    };
    // Each case gets a fresh pair, so an unread message or descriptor cannot reach the next case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SocketPair pair;
        sendWith(pair.program(), c.bytes, c.descriptors);
        // Counted after the send and before the receive: a refused question must close any
        // descriptors it brought, leaving the count unchanged.
        const int before = openDescriptors();
        int received = -1;
        const std::optional<Question> question = receiveQuestion(pair.reader(), received);
        EXPECT_EQ(question.has_value(), c.taken);
        if (c.taken) {
            EXPECT_GE(received, 0);
            EXPECT_EQ(question->suffix, "eps");
            ::close(received);
        } else {
            // A refused question leaves received at -1.
            EXPECT_EQ(received, -1);
            EXPECT_EQ(openDescriptors(), before);
        }
    }
    ::close(a);
    ::close(b);
}

// The reader's own words only: the program's notes about its reader never
// come over the wire.
TEST(XmpReaderMessages, NoAnswerSaysTheReaderIsOutOfService) {
    // NotStarted and Nonsense, once encoded, must never decode.
    for (const Outcome outcome : {Outcome::NotStarted, Outcome::Nonsense})
        EXPECT_FALSE(decodeAnswer(encodeAnswer({outcome, {}})));
}

TEST(XmpReaderMessages, AQuestionWithoutItsDocumentOrOfAnotherSizeIsRefused) {
    SocketPair pair;
    int received = -1;
    const std::string shortMessage(8, 'x');
    // Eight bytes and no descriptor must be refused.
    ASSERT_EQ(::send(pair.program(), shortMessage.data(), shortMessage.size(), 0), 8);
    EXPECT_FALSE(receiveQuestion(pair.reader(), received));
    EXPECT_EQ(received, -1);
    // The other side gone: no question.
    ::shutdown(pair.program(), SHUT_RDWR);
    EXPECT_FALSE(receiveQuestion(pair.reader(), received));
}

TEST(XmpReaderMessages, TheSuffixIsLettersAndDigitsOnly) {
    // Letters and digits are kept. Any other character empties the whole suffix. Up to
    // kSuffixBytes bytes are kept, and one byte more empties it.
    EXPECT_EQ(cleanSuffix("eps"), "eps");
    EXPECT_EQ(cleanSuffix("AI2"), "AI2");
    EXPECT_EQ(cleanSuffix(""), "");
    EXPECT_EQ(cleanSuffix("../x"), "");
    EXPECT_EQ(cleanSuffix("e/ps"), "");
    EXPECT_EQ(cleanSuffix(std::string(kSuffixBytes + 1, 'a')), "");
    EXPECT_EQ(cleanSuffix(std::string(kSuffixBytes, 'a')), std::string(kSuffixBytes, 'a'));
}

} // namespace
