/*
 * Feeds hand-written byte strings to the control message readers and checks that truncated input
 * throws FormatError. The acknowledgement counter is then driven by byte counts alone, where each
 * acknowledged() opens a new window while the running total carries on.
 */
#include "support/Hex.h"

#include "platform/core/Error.h"
#include "platform/rtmp/protocol/ControlMessages.h"

#include <gtest/gtest.h>

using testsupport::hex;
using testsupport::toHex;

using namespace platform::rtmp;

TEST(UserControlEvent, ParsesKnownAndKeepsUnknown) {
    auto e = UserControlEvent::parse(hex("00 03 00 00 00 01 00 00 0B B8"));
    EXPECT_TRUE(e.is(UserControlType::SetBufferLength));
    EXPECT_EQ(e.value, 1u);
    EXPECT_EQ(e.bufferMs, 3000u);

    e = UserControlEvent::parse(hex("00 06 00 00 12 34"));
    EXPECT_TRUE(e.is(UserControlType::PingRequest));
    EXPECT_EQ(e.value, 0x1234u);

    // Type 0x1A is 26, which the parser does not know. The three bytes after it are kept, so
    // encode() gives back the same five bytes.
    e = UserControlEvent::parse(hex("00 1A 01 02 03"));
    EXPECT_EQ(e.type, 26);
    EXPECT_EQ(toHex(e.encode()), toHex(hex("00 1A 01 02 03")));

    for (const char* bad : {"", "00", "00 00 00 00 01", "00 03 00 00 00 01 00 00 0B", "00 07 00"})
        EXPECT_THROW(UserControlEvent::parse(hex(bad)), platform::FormatError) << bad;
}

TEST(ControlMessages, ShortPayloadsAreFormatErrors) {
    EXPECT_THROW(control::readU32(Message{2, 0, 5, 0, hex("00 00 01")}), platform::FormatError);
    EXPECT_THROW(control::readPeerBandwidth(Message{2, 0, 6, 0, hex("00")}), platform::FormatError);
    // Without the limit byte a Set Peer Bandwidth means a hard limit.
    EXPECT_EQ(control::readPeerBandwidth(Message{2, 0, 6, 0, hex("00 00 10 00")}).limit,
              BandwidthLimit::Hard);
}

TEST(AckCounter, WindowAndSequenceWrap) {
    AckCounter acks;
    EXPECT_FALSE(acks.received(10'000'000)); // no window asked for: no acknowledgements
    acks.acknowledged();
    acks.setWindow(1000);
    EXPECT_FALSE(acks.received(999));
    EXPECT_TRUE(acks.received(1));
    acks.acknowledged();
    EXPECT_FALSE(acks.received(500));
    // The sequence number is the total modulo 2^32.
    EXPECT_TRUE(acks.received(0xFFFFFFFFull));
    // The bytes counted before a window was set belong to the total too. 10,001,500 +
    // 4,294,967,295 wraps to 10,001,499.
    EXPECT_EQ(acks.sequenceNumber(), quint32(10'000'000 + 1000 + 500 + 0xFFFFFFFFull));
    acks.acknowledged();
    // The large overshoot is not carried over: a full 1000 bytes are needed again.
    EXPECT_FALSE(acks.received(999));
    EXPECT_TRUE(acks.received(1));
}
