// The frames a later start sends the running instance.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "door/HandOffMessage.h"

namespace {

using HandOffMessage::Paths;

TEST(HandOffMessage, MessagesRoundTripAndBadOnesAreRejected) {
    // Names are bytes: not UTF-8, blanks, anything but NUL.
    const Paths paths{"/tmp/a b.ai", "/x/\xC3\xBC.eps", "/x/\xFF\x83\x65.ai"};
    const std::string message = HandOffMessage::encode(paths);
    EXPECT_EQ(HandOffMessage::frameLength(message), static_cast<long long>(message.size()));
    EXPECT_EQ(HandOffMessage::decode(message), paths);
    EXPECT_EQ(HandOffMessage::decode(HandOffMessage::encode({})), Paths());
    // A name given relative to a working folder that is gone travels marked.
    EXPECT_EQ(HandOffMessage::decode(HandOffMessage::encode({"?a.ai", "/b.ai", "?"})),
              (Paths{"?a.ai", "/b.ai", "?"}));
    EXPECT_EQ(HandOffMessage::frameLength(message.substr(0, 6)), 0);
    EXPECT_EQ(HandOffMessage::frameLength("TA"), 0);

    std::string oversized = HandOffMessage::encode({});
    const std::uint32_t tooLong = HandOffMessage::kMaxPayload + 1;
    for (int i = 0; i < 4; ++i)
        oversized[std::size_t(4 + i)] = char((tooLong >> (8 * (3 - i))) & 0xFF);
    const std::string cases[] = {
        "GET / HTTP/1.0\r\n",                          // not ours
        oversized,                                     // too long
        HandOffMessage::encode({"rel.ai"}),            // not absolute
        HandOffMessage::encode({"/a", std::string()}), // an empty name
        message + "x",                                 // trailing bytes
        message.substr(0, message.size() - 1),         // cut short
    };
    for (const std::string& bad : cases)
        EXPECT_FALSE(HandOffMessage::decode(bad).has_value()) << bad;
    EXPECT_EQ(HandOffMessage::frameLength(oversized), -1);
    EXPECT_EQ(HandOffMessage::frameLength("XXXX"), -1);
}

} // namespace
