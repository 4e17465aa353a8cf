/*
 * Tests the replay of a recorded event log into the room state, and the streams, whiteboard events
 * and page hooks around it. The replay tests build a log of time-stamped records, load it with
 * Initialize, then step with CheckAndFireEvents; each bulk fired is kept for counting and passed
 * on to the room API, whose rows and server clock are checked. The other tests feed rows to the
 * room directly and read what the client sent from the scripted server, calling pump so that
 * messages get through first.
 */
#include "ApiFixture.h"

#include "platform/core/Error.h"
#include "roomapi/api/DrawingEvent.h"
#include "roomapi/api/IsItMe.h"
#include "roomapi/api/WhiteboardServices.h"
#include "roomapi/datamodel/Entities.h"

#include <cmath>

namespace roomapitest {

using roomapi::PlaybackEventServices;
using roomtest::addRow;
using roomtest::feed;
using roomtest::removeRow;
using roomtest::row;
using roomtest::updateRow;

namespace {

// The nulls decide what a record does. An ID with a key updates one field; an ID with a null key
// adds the row given as value, or removes the row if the value is null too. With a null ID the
// whole table is cleared.
Value record(double timeStamp, const char* table, const Value& id, const Value& key, const Value& value) {
    return Value::object({{"EventID", 1},
                          {"TableName", table},
                          {"ID", id},
                          {"Key", key},
                          {"Value", value},
                          {"TimeStamp", timeStamp}});
}

Value add(double t, const char* table, std::initializer_list<Value::Member> fields) {
    const Value v = Value::object(fields);
    // The ID goes in as text, so {"ID", 10} gives "10", the form the update and remove records use
    // for the same row.
    return record(t, table, v["ID"].toString(), Value::null(), v);
}

// A recording "talk" of the small room: its queue stream 1 recorded as "talk_1".
Value recordingLog() {
    // The tests count on these times: seven records at 100, two at 105, one at 110 and one at 120.
    // Recording 4 and its stream 2 are there to show that only the streams of the recording asked
    // for get a name.
    return Value::array({
        add(100, "Room", {{"ID", 1}}),
        add(100, "FMSStream", {{"ID", 1}, {"Name", "queue_1"}}),
        add(100, "FMSStream", {{"ID", 2}, {"Name", "queue_2"}}),
        add(100, "Recording", {{"ID", 4}, {"Name", "older"}, {"RoomID", 1}}),
        add(100, "Recording", {{"ID", 5}, {"Name", "talk"}, {"RoomID", 1}}),
        add(100, "FMSStreamRecording",
            {{"ID", 1}, {"FMSStreamID", 1}, {"RecordingID", 5}, {"Name", "talk_1"}}),
        add(100, "FMSStreamRecording",
            {{"ID", 2}, {"FMSStreamID", 2}, {"RecordingID", 4}, {"Name", "other"}}),
        add(105, "RoomMember", {{"ID", 10}, {"Name", "Ann"}, {"RoomID", 1}}),
        add(105, "RoomMember", {{"ID", 11}, {"Name", "Bob"}, {"RoomID", 1}}),
        record(110, "RoomMember", "10", "Name", "Ann B."),
        record(120, "RoomMember", "11", Value::null(), Value::null()),
    });
}

} // namespace

class PlaybackTest : public ApiTest {
protected:
    // The bulk is kept before it is passed on, so one that the room refuses is still counted.
    // Since bulks is constructed after events, the callback must not run during construction.
    PlaybackTest()
        : events(*api, [this](const Value& bulk) {
              bulks.push_back(bulk);
              api->InAPI()->UpdateEventBulk(bulk);
          }) {}
    PlaybackEventServices events;
    std::vector<Value> bulks;
};

TEST_F(PlaybackTest, ReplayStepWithoutALogChangesNothing) {
    // NaN is what the server clock reads before any time has been set, so it shows that the step
    // did not set one.
    events.CheckAndFireEvents(1000);
    EXPECT_TRUE(bulks.empty());
    EXPECT_TRUE(std::isnan(api->InAPI()->GetCurrentServerTime())) << "the server clock is untouched";
    api->PlaybackEventSvcs()->CheckAndFireEvents(1000); // the room API's own, through its stream client
    EXPECT_TRUE(std::isnan(api->InAPI()->GetCurrentServerTime()));
}

// Loading names the recording, its streams and start, and applies the records at the start time;
// later steps apply records in log order up to their time, and the server clock follows.
TEST_F(PlaybackTest, LoadingAndReplayingTheLog) {
    events.Initialize(recordingLog(), "talk");
    EXPECT_EQ(events.RecordingID(), 5);
    EXPECT_EQ(events.DefaultStreamName(), "talk_1");
    EXPECT_EQ(events.StreamStartTime(), 100);
    EXPECT_EQ(bulks.size(), 7u) << "every record at exactly the start time, one bulk each";
    // The log calls this stream "queue_1"; playback puts the recorded name in its place. Stream 2
    // was recorded only under "older", so its name ends up empty.
    EXPECT_EQ(row<roomapi::FMSStream>(*api->Room(), "FMSStream", 1)->Name(), "talk_1");
    EXPECT_TRUE(row<roomapi::FMSStream>(*api->Room(), "FMSStream", 2)->Name().isEmpty())
        << "not recorded here";
    EXPECT_NEAR(api->InAPI()->GetCurrentServerTime(), 100, 0.01);

    events.CheckAndFireEvents(110);
    EXPECT_EQ(bulks.size(), 10u) << "two records at 105 and the one at 110, in order";
    EXPECT_EQ(row<roomapi::RoomMember>(*api->Room(), "RoomMember", 10)->Name(), "Ann B.");
    EXPECT_NEAR(api->InAPI()->GetCurrentServerTime(), 110, 0.01);
    // A record fires once: a second step to the same time finds nothing left, and the count stays
    // at 7 + 2 + 1 = 10.
    events.CheckAndFireEvents(110);
    EXPECT_EQ(bulks.size(), 10u);
}

// After a seek the next step fires one key frame: a clear record for each of the 18 tables, then
// the mirrored rows, in ascending ID order.
TEST_F(PlaybackTest, SeekRebuildsTheDatabaseAsOneKeyFrame) {
    events.Initialize(recordingLog(), "talk");
    // Runs past the whole log, so the removal at 120 has left only member 10.
    events.CheckAndFireEvents(130);
    ASSERT_EQ(api->Room()->RoomMemberList()->count(), 1);
    events.Seek();
    // Emptied after Seek, so that the count below covers the next step alone.
    bulks.clear();
    events.CheckAndFireEvents(107);
    ASSERT_EQ(bulks.size(), 1u);
    const QList<Value> records = bulks[0].elements();
    QStringList cleared;
    QStringList rows;
    for (const Value& r : records) {
        // A clear record has no ID, while a mirrored row carries its own; that tells the two kinds
        // apart.
        if (r["ID"].isNullOrUndefined())
            cleared.append(r["TableName"].toString());
        else
            rows.append(r["TableName"].toString() + " " + r["ID"].toString());
    }
    EXPECT_EQ(cleared, roomapi::RoomState::TopDownTableList());
    EXPECT_EQ(cleared.size(), 18);
    EXPECT_EQ(rows,
              (QStringList{"Room 1", "RoomMember 10", "RoomMember 11", "FMSStream 1", "FMSStream 2",
                           "Recording 4", "Recording 5", "FMSStreamRecording 1", "FMSStreamRecording 2"}));
    // At 107 both members from 105 are present again: the rename at 110 and the removal at 120 lie
    // ahead, so the rebuilt state must not show them.
    EXPECT_EQ(api->Room()->RoomMemberList()->count(), 2);
    EXPECT_EQ(row<roomapi::RoomMember>(*api->Room(), "RoomMember", 10)->Name(), "Ann")
        << "as it was at 107 s";
    EXPECT_TRUE(api->Room()->KeyFrameLoaded());
}

TEST_F(PlaybackTest, MirrorFollowsTheRowEventPatterns) {
    // Hides the fixture's member of the same name. The empty callback keeps the records from the
    // room, so a table it does not know can be in the log.
    PlaybackEventServices events(*api, [](const Value&) {}); // the mirror alone
    events.Initialize(Value::array({
                          add(1, "Cursor", {{"ID", 1}, {"X", 1}}),
                          record(1, "Cursor", "2", "X", 5), // update of a missing row: ignored
                          record(1, "Cursor", "1", "X", 7),
                          add(1, "NotATable", {{"ID", 3}}),
                          record(2, "Cursor", Value::null(), Value::null(), Value::null()),
                      }),
                      "none");
    // No recording is called "none", which leaves the ID at -1 and the stream name empty; the log
    // is still loaded and its records at the start time, 1, still reach the mirror.
    EXPECT_EQ(events.RecordingID(), -1);
    EXPECT_TRUE(events.DefaultStreamName().isEmpty());
    EXPECT_EQ(events.mirror().at("Cursor").at(1)["X"].toInt(), 7);
    EXPECT_EQ(events.mirror().at("Cursor").count(2), 0u);
    EXPECT_EQ(events.mirror().at("NotATable").size(), 1u) << "mirrored like the others";
    // The record at 2 has no ID and so clears the table. The table's entry stays in the mirror
    // with no rows, or at() would throw.
    events.CheckAndFireEvents(2);
    EXPECT_TRUE(events.mirror().at("Cursor").empty());
}

// A record the database refuses stops the step with its error; the replay goes on after it.
TEST_F(PlaybackTest, AnErrorInAFiredRecordReachesTheCaller) {
    // Room 9 was never added, so updating it is the record that gets refused, with a good record
    // at the same time behind it.
    const Value log =
        Value::array({add(1, "Room", {{"ID", 1}}), record(2, "Room", "9", "HandPollEnabled", true),
                      add(2, "Room", {{"ID", 2}})});
    events.Initialize(log, "none");
    EXPECT_THROW(events.CheckAndFireEvents(2), platform::Error);
    EXPECT_EQ(api->Room()->RoomList()->count(), 1);
    // The refused record counts as done: the same step again does not retry it but goes on to add
    // room 2.
    events.CheckAndFireEvents(2);
    EXPECT_EQ(api->Room()->RoomList()->count(), 2);
}

TEST_F(ApiTest, RecordingLengthCountsFromTheStartOffset) {
    auto* playback = api->PlaybackSvcs();
    playback->setRecordingStartOffset(20);
    // A stream of 120 s less the offset of 20 s leaves 100.
    playback->onStreamLength(120.0);
    EXPECT_EQ(playback->RecordingLength(), 100);
}

TEST_F(ApiTest, PlaybackControlsNeedThePlaybackStream) {
    auto* playback = api->PlaybackSvcs();
    EXPECT_FALSE(playback->isPolling());
    // With no playback stream yet, pausing and seeking must do nothing, and Paused must not flip.
    playback->TogglePause();
    EXPECT_FALSE(playback->Paused());
    playback->Seek(10);

    // The order matters: polling starts with the connection, but the playback stream is there only
    // once the key frame has brought the queue rows. The second pump lets the stream's own
    // messages through before it is paused.
    api->ConnectPlayback("lobby");
    pump();
    EXPECT_TRUE(playback->isPolling());
    feed(*api->Room(), roomtest::smallRoomKeyFrame());
    ASSERT_NE(api->NetStreamSvcs()->PlaybackStream(), nullptr);
    pump();
    playback->TogglePause();
    EXPECT_TRUE(playback->Paused());
    playback->TogglePause();
    EXPECT_FALSE(playback->Paused());
    pump();
    const auto pauses = server.callsNamed("pause");
    // Each toggle sends one call whose first argument is the new state: true to pause, then false
    // to resume.
    ASSERT_EQ(pauses.size(), 2);
    EXPECT_TRUE(pauses[0].args.value(0).toBool());
    EXPECT_FALSE(pauses[1].args.value(0).toBool());
    server.close();
    pump();
    EXPECT_FALSE(playback->isPolling());
}

// During playback queue 1 keeps one stream across its rows, played from the start offset; live,
// a queue's stream plays live only and ends with its row.
TEST_F(ApiTest, QueueStreamsFollowTheirRows) {
    api->PlaybackSvcs()->setRecordingStartOffset(20);
    api->ConnectPlayback("lobby");
    pump();
    feed(*api->Room(), roomtest::smallRoomKeyFrame());
    roomapi::QueueNetStream* shared = api->NetStreamSvcs()->PlaybackStream();
    ASSERT_NE(shared, nullptr);
    // In playback the stream outlives its row, so the pointer taken before the removal can still
    // be compared with the new row's stream.
    feed(*api->Room(), removeRow("SpeakersQueue", 1));
    feed(*api->Room(),
         addRow("SpeakersQueue", Value::object({{"ID", 1}, {"FMSStreamID", 1}, {"ChatChannelID", 1}})));
    auto* again = row<roomapi::SpeakersQueue>(*api->Room(), "SpeakersQueue", 1);
    EXPECT_EQ(again->PlayStream(), shared) << "the same played stream";
    pump();
    const auto plays = server.callsNamed("play");
    ASSERT_GE(plays.size(), 2);
    // The second argument of play is the start position: 20 s times 1000.
    EXPECT_EQ(plays[0].args.value(1).toDouble(), 20000) << "from the start offset, in ms";
}

TEST_F(ApiTest, LiveQueueStreamsPlayLiveAndCloseWithTheirRow) {
    join();
    feed(*api->Room(), roomtest::smallRoomKeyFrame());
    pump();
    auto plays = server.callsNamed("play");
    // One play for each of the two queues in the key frame, here in queue order.
    ASSERT_EQ(plays.size(), 2);
    EXPECT_EQ(plays[0].args.value(0).toString(), "queue_1");
    EXPECT_EQ(plays[0].args.value(1).toDouble(), -1000) << "live only";
    auto* client = api->NetStreamSvcs()->clientOf(2);
    ASSERT_NE(client, nullptr);
    // The stream's data messages by name; others are ignored.
    client->invoke("VideoOnStream", {true});
    EXPECT_TRUE(row<roomapi::SpeakersQueue>(*api->Room(), "SpeakersQueue", 2)->Streaming());
    EXPECT_FALSE(client->hasOperation("onVideoInfo"));
    client->invoke("onPlayStatus", {Value::object({{"code", "NetStream.Play.Complete"}})});
    EXPECT_TRUE(client->playComplete());
    client->invoke("customEvent", {"timestamp", "", Value::array({5.0})});
    // Any custom event after the end of play takes the complete flag back.
    EXPECT_FALSE(client->playComplete());

    feed(*api->Room(), removeRow("SpeakersQueue", 2));
    pump();
    // The lookup gives null once the row is gone, and the client pointer from above is not used
    // again. One deleteStream shows that queue 1 keeps its stream.
    EXPECT_EQ(api->NetStreamSvcs()->clientOf(2), nullptr);
    EXPECT_EQ(server.callsNamed("deleteStream").size(), 1);
}

TEST_F(ApiTest, WhiteboardUpdatesBecomeDrawingEvents) {
    roomapi::WhiteboardServices whiteboard(*api);
    std::vector<roomapi::DrawingEvent> seen;
    whiteboard.addEventListener(
        roomapi::DrawingEvent::DRAWING_UPDATE, {this, "draw"},
        [&](platform::Event& e) { seen.push_back(static_cast<roomapi::DrawingEvent&>(e)); });
    feed(*api->Room(), roomtest::smallRoomKeyFrame()); // adds a row: nothing
    EXPECT_TRUE(seen.empty());
    feed(*api->Room(), updateRow("Whiteboard", 1, "Color", 7));
    ASSERT_EQ(seen.size(), 1u);
    // Only Color was in the update; X and Y come from the row as it stands, so an event describes
    // the whole pen position. Removing the row below raises no event.
    EXPECT_EQ(seen[0].X, 1);
    EXPECT_EQ(seen[0].Y, 2);
    EXPECT_EQ(seen[0].Color, 7);
    EXPECT_FALSE(seen[0].StartDrawing);
    feed(*api->Room(), removeRow("Whiteboard", 1));
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(ApiTest, PageHooks) {
    EXPECT_FALSE(api->ExternalInterfaceSvcs()->HookJavaScriptOnUnloadEvent());
    EXPECT_FALSE(roomapi::IsItMe::getId().has_value());
    // The page must hand back the number just issued; any other, such as n + 1, is refused.
    const double n = roomapi::IsItMe::newCheckNumber();
    EXPECT_TRUE(roomapi::IsItMe::callMeFromJavascript("x", n));
    EXPECT_FALSE(roomapi::IsItMe::callMeFromJavascript("x", n + 1));
    EXPECT_TRUE(roomapi::ExternalInterfaceServices::unloadScript("halvex").contains("'halvex'"));

    join(10);
    feed(*api->Room(), roomtest::smallRoomKeyFrame());
    // Puts the joined member 10 in queue 2, so that the unload has a queue to leave.
    feed(*api->Room(),
         addRow("Speaker",
                Value::object(
                    {{"ID", 3}, {"SpeakersQueueID", 2}, {"RoomMemberID", 10}, {"SpeakerPosition", 0}})));
    // Unloading sends two calls, one to leave queue 2 and one to eject the member, but does not
    // close the connection itself, so the state stays READY.
    api->ExternalInterfaceSvcs()->onPageUnload();
    pump();
    const auto exits = server.callsNamed("RemoveRoomMemberFromQueue");
    ASSERT_EQ(exits.size(), 1);
    EXPECT_EQ(exits[0].args.value(1).toInt(), 2);
    EXPECT_EQ(server.callsNamed("EjectRoomMember").size(), 1);
    EXPECT_EQ(api->State(), roomapi::HalvexAPI::READY) << "still connected";
}

} // namespace roomapitest
