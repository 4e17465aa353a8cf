// The room API's calls against the stand-in: every client call as the server receives it, a bulk
// broken half-way, and the bandwidth check.
#include "RoomApiFixture.h"

#include "roomapi/datamodel/Entities.h"
#include "roomapi/events/BandwidthEvent.h"

using namespace integration;
using roomapi::HalvexAPI;
using roomapi::OutgoingAPI;
using standin::media::testing::runFor;

namespace {

// Builds one record of a bulk. With a null key the value is a whole row, as for Settings 901
// below; with a field name as key it is the new value of that one field in the row with this ID.
Value record(const char* table, const Value& id, const Value& key, const Value& value) {
    return Value::object({{"EventID", 1}, {"TableName", table}, {"ID", id}, {"Key", key}, {"Value", value}});
}

} // namespace

// Runs a table of calls one after the other on a single connection and compares each with what the
// server logged. The order of the rows matters, since they all act on the same room and the last
// one closes it.
TEST_F(RoomApiTest, EveryClientCallReachesTheServerWithItsArgumentsInOrder) {
    connect();
    ASSERT_TRUE(waitReady());
    // The IDs come from the loaded room, so they can be read only after waitReady. The table below
    // copies them into its expected arguments when it is built.
    const int me = api->RoomMemberID();
    const int q = api->Room()->DefaultSpeakersQueue()->ID();
    const int ch = api->Room()->DefaultChatChannel()->ID();
    const int room = api->Room()->DefaultRoom()->ID();
    // Expected where the client fills in an argument that the caller left out: ShowVideoAsset(me,
    // "clip") arrives with null as its fourth argument.
    const Value null = Value::null();
    // Gives the form in which a device travels: the pair {"Mic A", true} becomes an object with
    // Name "Mic A" and Selected true.
    auto device = [](const char* name, bool selected) {
        return Value::object({{"Name", name}, {"Selected", selected}});
    };
    // The answer handlers in the table write to these through references, so they are declared
    // ahead of it and outlive the loop.
    Value recording, length;
    bool bandwidthDone = false;
    // Registered before any call is made, so the DONE event of the check cannot be missed.
    api->InAPI()->addEventListener(roomapi::BandwidthEvent::DONE, {this, "bw"},
                                   [&](platform::Event&) { bandwidthDone = true; });

    // Each row holds a label for failure messages, the client call, the name under which the
    // server receives it and the arguments expected there. The name often differs from the
    // client's method: SetVolume(me, 80) arrives as UpdateAnything with table, ID, field and
    // value. The order can differ as well: DrawLine(1, 2, 3, 4, true) arrives as 1, 2, 3, true, 4.
    const struct Case {
        const char* operation;
        std::function<void(OutgoingAPI&)> call;
        const char* name;
        QList<Value> args;
    } cases[] = {
        {"EnterSpeakersQueue",
         [&](OutgoingAPI& o) { o.EnterSpeakersQueue(me, q); },
         "AddSpeakerToQueue",
         {me, q, -1, null}},
        {"ExitSpeakersQueue",
         [&](OutgoingAPI& o) { o.ExitSpeakersQueue(me, q); },
         "RemoveRoomMemberFromQueue",
         {me, q}},
        {"ResetSpeakerTime", [&](OutgoingAPI& o) { o.ResetSpeakerTime(q, 45); }, "SetSpeakerTime", {q, 45}},
        {"SetQueueDefaultTime",
         [&](OutgoingAPI& o) { o.SetQueueDefaultTime(q, 90); },
         "UpdateAnything",
         {"SpeakersQueue", q, "DefaultSpeakerTime", 90}},
        {"ShowAsset",
         [&](OutgoingAPI& o) { o.ShowAsset(me, "Image", "http://a.test/b.png", "B"); },
         "ShowAsset",
         {me, "Image", "http://a.test/b.png", "B"}},
        {"ShowVideoAsset",
         [&](OutgoingAPI& o) { o.ShowVideoAsset(me, "clip"); },
         "ShowAsset",
         {me, "Video", "clip", null}},
        {"ShowWebAsset",
         [&](OutgoingAPI& o) { o.ShowWebAsset(me, "http://w.test/", "W"); },
         "ShowAsset",
         {me, "Web", "http://w.test/", "W"}},
        {"ShowImageAsset",
         [&](OutgoingAPI& o) { o.ShowImageAsset(me, "http://i.test/i.png"); },
         "ShowAsset",
         {me, "Image", "http://i.test/i.png", null}},
        {"HideAsset", [&](OutgoingAPI& o) { o.HideAsset(7); }, "HideAsset", {7}},
        {"ShowCursor", [&](OutgoingAPI& o) { o.ShowCursor(me); }, "ShowCursor", {me}},
        {"SetCursorPosition",
         [&](OutgoingAPI& o) { o.SetCursorPosition(me, 3, 4); },
         "SetCursorPosition",
         {me, 3, 4}},
        {"HideCursor", [&](OutgoingAPI& o) { o.HideCursor(me); }, "HideCursor", {me}},
        {"ShowWhiteboard",
         [&](OutgoingAPI& o) { o.ShowWhiteboard(room, true); },
         "ShowWhiteboard",
         {room, true}},
        {"DrawLine", [&](OutgoingAPI& o) { o.DrawLine(1, 2, 3, 4, true); }, "DrawLine", {1, 2, 3, true, 4}},
        {"SetVolume",
         [&](OutgoingAPI& o) { o.SetVolume(me, 80); },
         "UpdateAnything",
         {"RoomMember", me, "Volume", 80}},
        {"SetHandRaised",
         [&](OutgoingAPI& o) { o.SetHandRaised(me, true); },
         "SetRoomMemberHandRaised",
         {me, true}},
        {"SetRequestingLiveSupport",
         [&](OutgoingAPI& o) { o.SetRequestingLiveSupport(me, true); },
         "UpdateAnything",
         {"RoomMember", me, "NeedsLiveSupport", true}},
        {"SendTextMessage",
         [&](OutgoingAPI& o) { o.SendTextMessage(me, ch, "hello"); },
         "SendTextMessage",
         {me, ch, "hello"}},
        {"ClearTextChat", [&](OutgoingAPI& o) { o.ClearTextChat(ch); }, "ClearTextChat", {ch}},
        {"SetHandPollEnabled",
         [&](OutgoingAPI& o) { o.SetHandPollEnabled(room, false); },
         "SetHandPollEnabled",
         {room, false}},
        {"SetSpeakersQueueEnabled",
         [&](OutgoingAPI& o) { o.SetSpeakersQueueEnabled(q, false); },
         "UpdateAnything",
         {"SpeakersQueue", q, "Enabled", false}},
        {"SetTextChatEnabled",
         [&](OutgoingAPI& o) { o.SetTextChatEnabled(ch, false); },
         "UpdateAnything",
         {"ChatChannel", ch, "TextChatEnabled", false}},
        {"SetMuted", [&](OutgoingAPI& o) { o.SetMuted(me, true); }, "SetRoomMemberMuted", {me, true}},
        {"OpenLiveSupportChat",
         [&](OutgoingAPI& o) { o.OpenLiveSupportChat(me, 2); },
         "OpenLiveSupportChat",
         {me, 2}},
        {"CloseLiveSupportChat",
         [&](OutgoingAPI& o) { o.CloseLiveSupportChat(me, 2); },
         "CloseLiveSupportChat",
         {me, 2}},
        {"StartRoomRecording",
         [&](OutgoingAPI& o) { o.StartRoomRecording(room, "rec1"); },
         "StartRoomRecording",
         {room, "rec1"}},
        {"StopRoomRecording",
         [&](OutgoingAPI& o) { o.StopRoomRecording(room); },
         "StopRoomRecording",
         {room}},
        {"AddMic", [&](OutgoingAPI& o) { o.AddMic(me, "Mic A"); }, "AddMic", {me, "Mic A", false}},
        {"AddCam", [&](OutgoingAPI& o) { o.AddCam(me, "Cam A", true); }, "AddCam", {me, "Cam A", true}},
        {"UpdateMicList",
         [&](OutgoingAPI& o) {
             // The flag of each pair marks the selected device. The next row sends an empty list,
             // which must arrive as an empty array and not as null.
             o.UpdateMicList(me, {{"Mic A", true}, {"Mic B", false}});
         },
         "UpdateMicList",
         {me, Value::array({device("Mic A", true), device("Mic B", false)})}},
        {"UpdateCamList",
         [&](OutgoingAPI& o) { o.UpdateCamList(me, {}); },
         "UpdateCamList",
         {me, Value::array()}},
        {"EjectRoomMember", [&](OutgoingAPI& o) { o.EjectRoomMember(9999); }, "EjectRoomMember", {9999}},
        {"ResetRoomMemberStream",
         [&](OutgoingAPI& o) { o.ResetRoomMemberStream(me); },
         "ResetRoomMemberStream",
         {me}},
        {"RequestRoomMemberMicAndCamList",
         [&](OutgoingAPI& o) { o.RequestRoomMemberMicAndCamList(me); },
         "SendMicAndCamList",
         {me}},
        {"AddSpeakersQueue", [&](OutgoingAPI& o) { o.AddSpeakersQueue(ch); }, "AddSpeakersQueue", {ch}},
        {"UpdateAnything",
         [&](OutgoingAPI& o) { o.UpdateAnything("RoomMember", me, "HandRaised", false); },
         "UpdateAnything",
         {"RoomMember", me, "HandRaised", false}},
        {"GetRecordingData",
         [&](OutgoingAPI& o) { o.GetRecordingData("rec1", [&](const Value& v) { recording = v; }); },
         "GetRecordingData",
         {"rec1"}},
        {"GetStreamLength",
         [&](OutgoingAPI& o) { o.GetStreamLength("queue_1", [&](const Value& v) { length = v; }); },
         "GetStreamLength",
         {"queue_1"}},
        {"CheckRoomMemberBandwidth",
         [&](OutgoingAPI& o) { o.CheckRoomMemberBandwidth(9999); },
         "CheckRoomMemberBandwidth",
         {9999}},
        // The server's RTMP layer answers "checkBandwidth" itself, so it is seen by its result:
        // the bandwidth check runs and ends in "onBWDone".
        {"CheckBandwidth", [&](OutgoingAPI& o) { o.CheckBandwidth(); }, "checkBandwidth", {}},
        // Last: it ends the room.
        {"CloseRoom", [&](OutgoingAPI& o) { o.CloseRoom(); }, "CloseRoom", {}},
    };
    // Pins the size of the table, so a row that is dropped by mistake fails here instead of
    // passing unnoticed. Adding a row means raising this number.
    ASSERT_EQ(std::size(cases), 41u);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        const QString name = QString::fromLatin1(c.name);
        if (name == QLatin1String("checkBandwidth")) {
            // Waiting for DONE also keeps the check from overlapping with the next row, which
            // closes the room.
            c.call(*api->OutAPI());
            EXPECT_TRUE(waitFor([&] { return bandwidthDone; }));
            continue;
        }
        // Several rows share a server name, so the new call is found by position. When
        // ShowImageAsset runs, three ShowAsset calls are already logged: before is 3 and the new
        // one sits at index 3.
        const qsizetype before = standin.callsNamed(name).size();
        c.call(*api->OutAPI());
        // Has to stop the test on failure, because the next line indexes the entry that this wait
        // proves to exist.
        ASSERT_TRUE(waitFor([&] { return standin.callsNamed(name).size() > before; })) << "never arrived";
        const auto received = standin.callsNamed(name)[before];
        EXPECT_EQ(received.app, QStringLiteral("Production/lobby"));
        // Comparing whole lists checks the number and order of the arguments along with their
        // values.
        EXPECT_EQ(received.args, c.args);
    }
    EXPECT_FALSE(recording.isUndefined() && length.isUndefined()) << "no answer reached a handler";
    // Comparing with an empty list, rather than asking isEmpty, puts the texts of the errors into
    // the failure message.
    EXPECT_EQ(log->uncaught, QStringList());
}

// Shows that records are applied one by one: those ahead of the failing one stay, those behind it
// are skipped, and the failure is reported a single time without ending the connection.
TEST_F(RoomApiTest, ABulkBrokenAtItsThirdRecordAppliesTwoAndReportsOnce) {
    // Without the join's key frame, only the bulk below could turn KeyFrameLoaded to true. That
    // also rules out waitReady, which would wait for the key frame, so the test waits for the
    // state alone.
    standin.joinSteps().keyFrame = false;
    connect();
    ASSERT_TRUE(waitFor([&] { return api->State() == HalvexAPI::READY; }));
    ASSERT_FALSE(api->Room()->KeyFrameLoaded());
    // The first two records add rows 901 and 902. The third changes a field of row 999, which does
    // not exist, and fails. The last two would leave visible traces if the client went on: a
    // loaded key frame and a row 903.
    const QList<Value> records{
        record("Settings", "901", Value::null(), Value::object({{"ID", 901}, {"DefaultSpeakerTime", 60}})),
        record("Settings", "902", Value::null(), Value::object({{"ID", 902}})),
        record("Settings", "999", "DefaultSpeakerTime", 5),            // no such row
        record("Cursor", Value::null(), Value::null(), Value::null()), // would make it a key frame
        record("Settings", "903", Value::null(), Value::object({{"ID", 903}})),
    };
    ASSERT_TRUE(standin.sendBulk(QStringLiteral("lobby"), api->RoomMemberID(), records));
    ASSERT_TRUE(waitFor([&] { return !log->uncaught.isEmpty(); }));
    // Leaves time for a second report to turn up, so that the count of 1 below means once and not
    // merely first.
    runFor(100);
    ASSERT_EQ(log->uncaught.size(), 1);
    EXPECT_TRUE(log->uncaught[0].contains("Unable to find Settings with ID 999"))
        << log->uncaught[0].toStdString();
    const roomapi::EntityCollection* settings = api->Room()->SettingsList();
    // Rows added before the failure are kept; nothing is rolled back.
    EXPECT_NE(settings->GetEntityByID(901), nullptr);
    EXPECT_NE(settings->GetEntityByID(902), nullptr);
    EXPECT_EQ(settings->GetEntityByID(903), nullptr);
    // The Cursor record comes after the failing one, so it was never reached.
    EXPECT_FALSE(api->Room()->KeyFrameLoaded());
    EXPECT_EQ(api->State(), HalvexAPI::READY); // the connection goes on
}

// Follows one measured value through four places: the client's DONE event, the UpdateAnything call
// at the server, the member's row back in the client, and then a playback connection, where the
// call must be absent.
TEST_F(RoomApiTest, TheBandwidthCheckReportsAndRecordsTheMembersBandwidth) {
    connect();
    ASSERT_TRUE(waitReady());
    QList<int> done;
    // Collects the bandwidth from each DONE event; the first value is what the server's record and
    // the member's row must match.
    api->InAPI()->addEventListener(roomapi::BandwidthEvent::DONE, {this, "bw"}, [&](platform::Event& e) {
        done.append(static_cast<roomapi::BandwidthEvent&>(e).Bandwidth);
    });
    api->OutAPI()->CheckBandwidth();
    ASSERT_TRUE(waitFor([&] { return !done.isEmpty(); }));
    ASSERT_GT(done[0], 0);
    // UpdateAnything takes table, row ID, field and value, in that order.
    const QList<Value> expected{"RoomMember", api->RoomMemberID(), "Bandwidth", done[0]};
    // Finds the first bandwidth update that reached the given application and returns its
    // arguments, or an empty list when there is none. UpdateAnything carries other fields too,
    // hence the test of the third argument. QList::value yields a default Value when the list is
    // shorter, so a short call is passed over instead of being read out of range.
    auto recorded = [&](const QString& app) {
        for (const auto& c : standin.callsNamed(QStringLiteral("UpdateAnything")))
            if (c.app == app && c.args.value(2) == Value("Bandwidth"))
                return c.args;
        return QList<Value>();
    };
    // The client's event and the call's arrival at the server are separate moments, so the call
    // has to be waited for even though DONE was already seen.
    ASSERT_TRUE(waitFor([&] { return !recorded(QStringLiteral("Production/lobby")).isEmpty(); }));
    EXPECT_EQ(recorded(QStringLiteral("Production/lobby")), expected);
    // The member's row follows through the server's row event.
    EXPECT_TRUE(waitFor([&] { return api->Room()->Me()->Bandwidth() == done[0]; }));

    // Connected for playback, the check only reports.
    HalvexAPI playback;
    // A second API with a connection of its own; the live one stays connected. Its calls arrive
    // under the Recordings application, which lets the finder above tell the two apart.
    playback.setConnString(MediaStandin::roomAppUrl());
    playback.ConnectPlayback(QStringLiteral("lobby"));
    ASSERT_TRUE(waitFor([&] { return playback.ConnectedPlayback(); }));
    int playbackDone = 0;
    playback.InAPI()->addEventListener(roomapi::BandwidthEvent::DONE, {this, "bw"},
                                       [&](platform::Event&) { ++playbackDone; });
    playback.OutAPI()->CheckBandwidth();
    ASSERT_TRUE(waitFor([&] { return playbackDone == 1; }));
    // A call that must not come cannot be waited for, so the loop runs a little longer before the
    // log is checked.
    runFor(100);
    EXPECT_TRUE(recorded(QStringLiteral("Production/lobby/Recordings")).isEmpty());
    EXPECT_EQ(log->uncaught, QStringList());
}
