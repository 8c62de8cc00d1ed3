// What the program and its XMP reader tell each other: each message is
// taken only whole, as sent, with exactly one descriptor for a question.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "outside/XmpReaderMessages.h"

namespace {

using namespace XmpReaderMessages;

class SocketPair {
public:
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
        const std::string message = encodeAnswer({outcome, "Tool \xc3\xa9"});
        const std::optional<Answer> back = decodeAnswer(message);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->outcome, outcome);
        EXPECT_EQ(back->tool, "Tool \xc3\xa9");
        EXPECT_FALSE(decodeAnswer(message.substr(0, message.size() - 1)));
        EXPECT_FALSE(decodeAnswer(message + "x"));
        EXPECT_FALSE(decodeAnswer(message.substr(0, 4)));
    }
    std::string unknown = encodeAnswer({Outcome::None, {}});
    unknown[8] = 9;
    EXPECT_FALSE(decodeAnswer(unknown));
    std::string wrongMark = encodeAnswer({Outcome::None, {}});
    wrongMark[0] ^= 1;
    EXPECT_FALSE(decodeAnswer(wrongMark));
    // A longer tool is cut at the bound, and the answer holds.
    const std::string longest(kMostToolBytes + 10, 'x');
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

TEST(XmpReaderMessages, AQuestionWithoutItsDocumentOrOfAnotherSizeIsRefused) {
    SocketPair pair;
    int received = -1;
    const std::string shortMessage(8, 'x');
    ASSERT_EQ(::send(pair.program(), shortMessage.data(), shortMessage.size(), 0), 8);
    EXPECT_FALSE(receiveQuestion(pair.reader(), received));
    EXPECT_EQ(received, -1);
    // The other side gone: no question.
    ::shutdown(pair.program(), SHUT_RDWR);
    EXPECT_FALSE(receiveQuestion(pair.reader(), received));
}

TEST(XmpReaderMessages, TheSuffixIsLettersAndDigitsOnly) {
    EXPECT_EQ(cleanSuffix("eps"), "eps");
    EXPECT_EQ(cleanSuffix("AI2"), "AI2");
    EXPECT_EQ(cleanSuffix(""), "");
    EXPECT_EQ(cleanSuffix("../x"), "");
    EXPECT_EQ(cleanSuffix("e/ps"), "");
    EXPECT_EQ(cleanSuffix(std::string(kSuffixBytes + 1, 'a')), "");
    EXPECT_EQ(cleanSuffix(std::string(kSuffixBytes, 'a')), std::string(kSuffixBytes, 'a'));
}

} // namespace
