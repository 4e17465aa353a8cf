#include "ApiFixture.h"

#include "roomapi/datamodel/Entities.h"

#include <cmath>

namespace roomapitest {

using roomtest::addRow;
using roomtest::feed;
using roomtest::removeRow;
using roomtest::row;
using roomtest::updateRow;

// Each tick: TimeRemaining less the server seconds since the start, cut toward zero.
TEST_F(ApiTest, SpeakerClockTicksEverySecondInServerTime) {
    struct Case {
        const char* what;
        int timeRemaining;
        double startedAgo; // server seconds before the tick
        bool stamped;      // the server's time stamp arrived
        int expected;
    };
    const std::vector<Case> cases = {
        {"10.5 s of 60 gone", 60, 10.5, true, 49},
        {"just started", 60, 0.2, true, 59},
        {"started a moment in the future", 60, -0.7, true, 60},
        {"overrun cuts toward zero", 60, 70.5, true, -10},
        {"no limit leaves it alone", -1, 10.5, true, 777},
        {"before the first time stamp", 60, 10.5, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        api = std::make_unique<roomapi::HalvexAPI>();
        feed(*api->Room(), roomtest::smallRoomKeyFrame());
        // The next tick is a second away; the server clock then reads 2000.
        if (c.stamped)
            api->InAPI()->TimeStamp(1999);
        feed(*api->Room(), updateRow("Speaker", 1, "TimeRemaining", c.timeRemaining));
        feed(*api->Room(), updateRow("Speaker", 1, "StartedSpeakingTime", 2000 - c.startedAgo));
        auto* speaker = row<roomapi::Speaker>(*api->Room(), "Speaker", 1);
        speaker->setLocalTimeRemaining(777);
        clock.advance(1000); // the speaker clock ticks every second
        EXPECT_EQ(speaker->LocalTimeRemaining(), c.expected);
    }
}

// A new first speaker, or a new start time of one, is worked out at once; other speakers wait.
TEST_F(ApiTest, SpeakerClockWorksOutANewFirstSpeakerAtOnce) {
    feed(*api->Room(), roomtest::smallRoomKeyFrame());
    api->InAPI()->TimeStamp(1000);
    feed(*api->Room(), addRow("Speaker", Value::object({{"ID", 3},
                                                        {"SpeakersQueueID", 2},
                                                        {"RoomMemberID", 13},
                                                        {"SpeakerPosition", 0},
                                                        {"TimeRemaining", 30},
                                                        {"StartedSpeakingTime", 990.0}})));
    auto* added = row<roomapi::Speaker>(*api->Room(), "Speaker", 3);
    EXPECT_EQ(added->LocalTimeRemaining(), 20);
    feed(*api->Room(), updateRow("Speaker", 1, "StartedSpeakingTime", 999.5));
    EXPECT_EQ(row<roomapi::Speaker>(*api->Room(), "Speaker", 1)->LocalTimeRemaining(), 59);
    auto* second = row<roomapi::Speaker>(*api->Room(), "Speaker", 2);
    feed(*api->Room(), updateRow("Speaker", 2, "TimeRemaining", 30));
    feed(*api->Room(), updateRow("Speaker", 2, "StartedSpeakingTime", 990.0));
    EXPECT_EQ(second->LocalTimeRemaining(), 0) << "not in first place";
}

TEST_F(ApiTest, SpeakerClockHandlesWildServerTimes) {
    feed(*api->Room(), roomtest::smallRoomKeyFrame());
    api->InAPI()->TimeStamp(-1e300);
    clock.advance(1000); // the speaker clock ticks every second
    EXPECT_EQ(row<roomapi::Speaker>(*api->Room(), "Speaker", 1)->LocalTimeRemaining(),
              std::numeric_limits<int>::max());
}

// A supportee is flagged while its channel has a supporter; with two, one may leave.
TEST_F(ApiTest, LiveSupportFlagFollowsTheSupporterLinks) {
    feed(*api->Room(), roomtest::smallRoomKeyFrame());
    auto link = [](int id, int member, const char* type) {
        return addRow(
            "RoomMember_ChatChannel",
            Value::object({{"ID", id}, {"RoomMemberID", member}, {"ChatChannelID", 2}, {"Type", type}}));
    };
    auto* supportee = row<roomapi::RoomMember>(*api->Room(), "RoomMember", 10);
    feed(*api->Room(), link(20, 10, "Supportee"));
    EXPECT_FALSE(supportee->InLiveSupportChat()) << "no supporter yet";
    feed(*api->Room(), link(21, 11, "Supporter"));
    EXPECT_TRUE(supportee->InLiveSupportChat());
    feed(*api->Room(), link(22, 12, "Supporter"));
    feed(*api->Room(), removeRow("RoomMember_ChatChannel", 21));
    EXPECT_TRUE(supportee->InLiveSupportChat()) << "one supporter stays";
    feed(*api->Room(), updateRow("RoomMember_ChatChannel", 22, "Type", "Supporter"));
    feed(*api->Room(), removeRow("RoomMember_ChatChannel", 22));
    EXPECT_FALSE(supportee->InLiveSupportChat());
    // A supportee that comes after its supporter is not flagged by that supporter.
    auto* late = row<roomapi::RoomMember>(*api->Room(), "RoomMember", 12);
    feed(*api->Room(), removeRow("RoomMember_ChatChannel", 20));
    feed(*api->Room(), link(23, 11, "Supporter"));
    feed(*api->Room(), link(24, 12, "Supportee"));
    EXPECT_FALSE(late->InLiveSupportChat());
}

} // namespace roomapitest
