/*
 * Feeds hand-built aggregate payloads to splitAggregate and checks the messages that come out,
 * then checks that cut-off payloads raise FormatError.
 */
#include "support/Hex.h"

#include "platform/core/Error.h"
#include "platform/rtmp/protocol/Aggregate.h"

#include <gtest/gtest.h>

using testsupport::hex;

using namespace platform::rtmp;

TEST(Aggregate, SplitsAndMovesTimestamps) {
    // Video at 1000 (sub-message time), audio at 1020; the aggregate itself says 5000.
    const QByteArray payload = hex("09 00 00 02 00 03 E8 00 00 00 01 17 01 00 00 00 0D") +
                               hex("08 00 00 01 00 03 FC 00 00 00 01 AF 00 00 00 0C");
    // The first sub-message's time maps to the aggregate's 5000 and later ones keep their distance
    // from it: 1020 - 1000 = 20 gives 5020.
    const auto parts = splitAggregate(Message{6, 5000, 22, 1, payload});
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0], (Message{6, 5000, 9, 1, hex("17 01")}));
    EXPECT_EQ(parts[1], (Message{6, 5020, 8, 1, hex("AF")}));
    // The timestamp's high byte counts too.
    const auto high =
        splitAggregate(Message{6, 0x01000010, 22, 1, hex("08 00 00 01 00 00 10 01 00 00 00 AF")});
    ASSERT_EQ(high.size(), 1);
    EXPECT_EQ(high[0].timestamp, 0x01000010u);

    // The first payload declares 5 bytes but carries 1; the second ends inside the sub-message
    // header.
    for (const char* bad : {"09 00 00 05 00 00 00 00 00 00 00 17", "09 00 00"})
        EXPECT_THROW(splitAggregate(Message{6, 0, 22, 1, hex(bad)}), platform::FormatError) << bad;
}
