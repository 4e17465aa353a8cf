/*
 * Drives the room API over a scripted connection in virtual time and checks the traffic both ways:
 * what the server calls on the client, what the client sends, and the commands a server can give.
 * Most tests join first, put calls in flight with server.call, deliver them with pump() and then
 * read the room database, the calls the server recorded or the uncaught errors, so assertions
 * follow a pump(). A test that calls InAPI() directly goes around the connection and gets a thrown
 * error itself, where the same error from a server call ends up in uncaught. The command tests
 * also replace the URL opener and device of the shared Runtime, and their fixture resets both
 * afterwards.
 */
#include "ApiFixture.h"

#include "foundation/util/PlatformUtils.h"
#include "platform/core/Error.h"
#include "platform/runtime/Runtime.h"
#include "roomapi/api/BulkRecord.h"
#include "roomapi/events/BandwidthEvent.h"

#include <cmath>

using namespace roomapitest;
using roomapi::BandwidthEvent;
using roomapi::HalvexAPI;
using roomapi::LoginEvent;
using roomtest::addRow;
using roomtest::clearTable;
using roomtest::updateRow;

namespace {

// Makes one bulk record by hand, so a test can mix row events with stamps and clears. Each record
// gets EventID 1, where the fixture's bulk() counts up from 1.
Value record(const roomtest::RowEvent& e, const Value& stamp = Value()) {
    Value r = Value::object(
        {{"EventID", 1}, {"TableName", e.table}, {"ID", e.id}, {"Key", e.key}, {"Value", e.value}});
    // Only an undefined stamp leaves the key out; a null stamp would still be written into the
    // record.
    if (!stamp.isUndefined())
        r.set(QStringLiteral("TimeStamp"), stamp);
    return r;
}

} // namespace

// ---- the incoming calls ---------------------------------------------------------------------

TEST(BulkRecord, ReadsTheFieldsOfARecordAsGetGivesThem) {
    // The plain case, with all six fields present.
    const Value full = Value::object({{"EventID", 7},
                                      {"TableName", "Room"},
                                      {"ID", "1"},
                                      {"Key", "HandPollEnabled"},
                                      {"Value", true},
                                      {"TimeStamp", 5.5}});
    // The EventID is a string here and ID and Key are missing. Value is 1, so the record is no
    // clear: one of the three fields is enough.
    const Value sealed =
        Value::typedObject("RowEvent", {{"EventID", "8"}, {"TableName", "Mic"}, {"Value", 1}});
    // The fields are named members next to the elements 1 and 2, which must not be taken for
    // fields.
    const Value array = Value::array({1, 2}, {{"TableName", "Cam"}, {"ID", "2"}, {"Value", "x"}});
    // The list ends with partial records and values that are no records. The object with only a
    // table name and the empty object both count as clears, since ID, Key and Value are all
    // missing.
    const Value cases[] = {full,     sealed, Value::object({{"TableName", "Cam"}}), Value::object(), array,
                           Value(3), Value()};
    for (const Value& r : cases) {
        SCOPED_TRACE(r.toDebugString().toStdString());
        const roomapi::BulkRecord record(r);
        // The expected values come from a plain lookup on the same value, not from literals. That
        // way a number or an undefined value needs no special case: the record must read whatever
        // the lookup gives.
        EXPECT_EQ(record.eventID(), r["EventID"].toInt());
        EXPECT_EQ(record.tableName(), r["TableName"].toString());
        EXPECT_EQ(record.id(), r["ID"]);
        EXPECT_EQ(record.key(), r["Key"]);
        EXPECT_EQ(record.value(), r["Value"]);
        EXPECT_EQ(record.timeStamp(), r["TimeStamp"]);
        // A clear is a record whose ID, Key and Value are all null or undefined. The table name
        // plays no part in it.
        EXPECT_EQ(record.isClear(), r["ID"].isNullOrUndefined() && r["Key"].isNullOrUndefined() &&
                                        r["Value"].isNullOrUndefined());
    }
    // A record whose value refers back to it (only hostile input makes one) gives a strong handle.
    Value cyclic = Value::object({{"TableName", "Room"}, {"ID", "1"}});
    // The object holds itself through a weakened handle, so it does not keep itself alive.
    cyclic.set("Value", cyclic.weakened());
    const roomapi::BulkRecord record(cyclic);
    // The reader gets a strong handle to the same node, not a weak one and not a copy.
    EXPECT_FALSE(record.value().isWeak());
    EXPECT_TRUE(record.value().isSameNode(cyclic));
    // Takes the self reference out again before the object goes.
    cyclic.remove("Value");
}

// A listener on the member rows samples the flag at each change. It must read false every time, so
// that code which sees it true can count on the rows of the whole bulk.
TEST_F(ApiTest, KeyFrameLoadedIsSetWhenTheWholeBulkHasApplied) {
    join();
    QList<bool> seenDuringBulk;
    api->Room()->RoomMemberList()->addEventListener(
        roomapi::CollectionChangeEvent::COLLECTION_CHANGE, {this, "rows"},
        [&](platform::Event&) { seenDuringBulk.append(api->Room()->KeyFrameLoaded()); });
    server.call(QStringLiteral("UpdateEventBulk"), {bulk(roomtest::smallRoomKeyFrame())});
    pump();
    EXPECT_TRUE(api->Room()->KeyFrameLoaded());
    // Without this check the next one would also pass on an empty list, that is, if no row event
    // had been seen at all.
    ASSERT_FALSE(seenDuringBulk.isEmpty());
    EXPECT_FALSE(seenDuringBulk.contains(true));
    EXPECT_EQ(members(), 4);
    // join() named member 10 before any row existed. Me() can point to that member only now that
    // the bulk has brought row 10.
    ASSERT_NE(api->Room()->Me(), nullptr);
    EXPECT_EQ(api->Room()->Me()->ID(), 10);
    EXPECT_TRUE(uncaught.isEmpty());
}

// The flag depends on a clear being in the bulk, not on the clear having any effect.
TEST_F(ApiTest, AClearOfAnUnknownTableStillMakesTheBulkAKeyFrame) {
    join();
    // Single row events never set it, not even a clear.
    server.call(QStringLiteral("UpdateEvent"), {1, "Settings", Value::null(), Value::null(), Value::null()});
    // This row, ID 1, follows the clear above and is the only one in the table when the bulk
    // arrives.
    server.call(QStringLiteral("UpdateEvent"),
                {2, "Settings", "1", Value::null(), Value::object({{"ID", 1}})});
    pump();
    EXPECT_FALSE(api->Room()->KeyFrameLoaded());
    EXPECT_EQ(api->Room()->SettingsList()->count(), 1);

    // The clear stands between two adds and names another table. Row 1 is kept and rows 2 and 3
    // are added, which gives the count of 3 below.
    server.call(QStringLiteral("UpdateEventBulk"),
                {Value::array({record(addRow("Settings", Value::object({{"ID", 2}}))),
                               record(clearTable("Permissions")),
                               record(addRow("Settings", Value::object({{"ID", 3}})))})});
    pump();
    EXPECT_TRUE(api->Room()->KeyFrameLoaded());
    EXPECT_EQ(api->Room()->SettingsList()->count(), 3); // nothing was cleared
}

// Three bulks of work are compared: one with a clear, one that fails halfway and a single row
// event outside a bulk. The notes in seen give the order of the signals, and during tells whether
// the database called itself busy at each row event.
TEST_F(ApiTest, ABulkIsAnnouncedOnceAppliedBeforeItsKeyFrameAlsoWhenItFails) {
    join();
    QStringList seen;
    QList<bool> during; // applyingBulk() at each row event
    // Makes a slot that notes a fixed name. It captures only the pointer, which is fine for the
    // string literals passed here.
    const auto probe = [&](const char* what) {
        return [&seen, what] { seen.append(QString::fromLatin1(what)); };
    };
    QObject::connect(api->Room(), &roomapi::RoomState::bulkApplied, probe("bulk applied"));
    QObject::connect(api->Room(), &roomapi::RoomState::KeyFrameLoadedChanged, probe("key frame"));
    api->Room()->SettingsList()->addEventListener(roomapi::CollectionChangeEvent::COLLECTION_CHANGE,
                                                  {this, "rows"}, [&](platform::Event&) {
                                                      during.append(api->Room()->applyingBulk());
                                                      // Neighbouring row events are folded into one entry,
                                                      // so the order can be compared without knowing how
                                                      // many changes a bulk causes. The list during still
                                                      // gets one entry for each event.
                                                      if (seen.isEmpty() || seen.last() != "rows")
                                                          seen.append(QStringLiteral("rows"));
                                                  });
    server.call(
        QStringLiteral("UpdateEventBulk"),
        {Value::array({record(clearTable("Settings")), record(addRow("Settings", Value::object({{"ID", 1}}))),
                       record(addRow("Settings", Value::object({{"ID", 2}})))})});
    pump();
    // The bulk is announced once its rows are in, and the flag changes after that. The key frame
    // entry comes from the clear at the head of this bulk.
    EXPECT_EQ(seen, (QStringList{"rows", "bulk applied", "key frame"}));
    EXPECT_FALSE(during.contains(false));
    EXPECT_FALSE(api->Room()->applyingBulk());

    seen.clear();
    during.clear();
    // Called directly, so the exception arrives here. Row 3 is added first and then the update of
    // row 99 fails, since there is no such row.
    EXPECT_THROW(
        api->InAPI()->UpdateEventBulk(Value::array({record(addRow("Settings", Value::object({{"ID", 3}}))),
                                                    record(updateRow("Settings", 99, "Name", "x"))})),
        platform::Error);
    // The end of the bulk is announced although it threw, so a listener that waits for it is not
    // left waiting. No key frame entry follows: this bulk has no clear, and the flag was already
    // set.
    EXPECT_EQ(seen, (QStringList{"rows", "bulk applied"}));
    EXPECT_FALSE(during.contains(false));
    // The busy mark must come off on the error path too, or later single events would look like
    // part of a bulk.
    EXPECT_FALSE(api->Room()->applyingBulk());
    // Single row events are no bulk.
    seen.clear();
    during.clear();
    server.call(QStringLiteral("UpdateEvent"),
                {1, "Settings", "4", Value::null(), Value::object({{"ID", 4}})});
    pump();
    EXPECT_EQ(seen, (QStringList{"rows"}));
    EXPECT_FALSE(during.contains(true));
    // The listener refers to locals of this test, and the API outlives them until the fixture is
    // destroyed.
    api->Room()->SettingsList()->removeEventListener(roomapi::CollectionChangeEvent::COLLECTION_CHANGE,
                                                     {this, "rows"});
}

TEST_F(ApiTest, ABulkStopsAtItsFirstErrorWhichReachesTheGlobalHandlerOnce) {
    join();
    // The third record fails, because only Room 1 exists by then. The first two stay applied,
    // while the Group row and the clear after the failure are never reached.
    const Value broken = Value::array({
        record(addRow("Settings", Value::object({{"ID", 1}}))),
        record(addRow("Room", Value::object({{"ID", 1}, {"SettingsID", 1}}))),
        record(updateRow("Room", 99, "HandPollEnabled", true)), // no such row
        record(addRow("Group", Value::object({{"ID", 1}, {"RoomID", 1}}))),
        record(clearTable("Whiteboard")),
    });
    // Run with the flag both ways: a failed bulk must neither set it nor take it back.
    for (bool loadedBefore : {false, true}) {
        api->Room()->Clear();
        // Set after Clear(), so that the starting value does not depend on what clearing does to
        // the flag.
        api->Room()->setKeyFrameLoaded(loadedBefore);
        uncaught.clear();
        server.call(QStringLiteral("UpdateEventBulk"), {broken});
        pump();
        EXPECT_EQ(api->Room()->SettingsList()->count(), 1);
        EXPECT_EQ(api->Room()->RoomList()->count(), 1);
        // The Group record comes after the failing one, so no row of it may appear.
        EXPECT_EQ(api->Room()->GroupList()->count(), 0);
        EXPECT_EQ(api->Room()->KeyFrameLoaded(), loadedBefore);
        // One error for the whole bulk, although two more records followed the bad one. The list
        // is emptied in each pass, so the count is for this bulk alone.
        ASSERT_EQ(uncaught.size(), 1);
        EXPECT_TRUE(uncaught[0].contains("Unable to find Room with ID 99 to set property [HandPollEnabled]"))
            << uncaught[0].toStdString();
    }
    // A caller of the operation itself gets the error.
    api->Room()->Clear();
    // The same data without the connection in between: the error is thrown to the caller, and the
    // Room row added before it is kept.
    EXPECT_THROW(api->InAPI()->UpdateEventBulk(broken), platform::Error);
    EXPECT_EQ(api->Room()->RoomList()->count(), 1);
    // The connection goes on.
    EXPECT_EQ(api->State(), HalvexAPI::READY);
}

// All five calls are in flight before the single pump(), so each has to be handled even though an
// earlier one failed.
TEST_F(ApiTest, MalformedServerCallsGiveAnErrorAndChangeNothing) {
    join();
    server.call(QStringLiteral("UpdateEventBulk"), {"not a list"});
    // The row refers to queue 4, which does not exist. The error names that reference, and the
    // speaker row must not stay behind.
    server.call(QStringLiteral("UpdateEvent"),
                {1, "Speaker", "5", Value::null(), Value::object({{"ID", 5}, {"SpeakersQueueID", 4}})});
    server.call(QStringLiteral("UpdateEventBulk"), {Value::null()}); // an empty bulk
    server.call(QStringLiteral("RunCommand"), {42});
    // If this object were taken for a command, it would disconnect. The READY state and the
    // connection still being there at the end show that it was not.
    server.call(QStringLiteral("RunCommands"), {Value::object({{"Type", "Disconnect"}})}); // not a list
    pump();
    // Five calls but two errors: the empty bulk and both malformed commands pass without one.
    ASSERT_EQ(uncaught.size(), 2);
    EXPECT_TRUE(uncaught[0].contains("UpdateEventBulk expects a list")) << uncaught[0].toStdString();
    EXPECT_TRUE(uncaught[1].contains("Speaker.SpeakersQueueID=4")) << uncaught[1].toStdString();
    EXPECT_EQ(api->Room()->SpeakerList()->count(), 0);
    EXPECT_FALSE(api->Room()->KeyFrameLoaded());
    EXPECT_EQ(api->State(), HalvexAPI::READY);
    EXPECT_NE(api->NetConn(), nullptr);
}

TEST_F(ApiTest, ServerClockFollowsTimeStampsAndStampedBulkRecords) {
    // The test clock counts milliseconds and the server's stamps are in seconds, so 2500 on the
    // clock is 2.5 here.
    auto localNow = [&] { return double(clock.now()) / 1000.0; };
    // Before the first stamp there is no server time, which is reported as NaN and not as zero or
    // local time.
    EXPECT_TRUE(std::isnan(api->InAPI()->GetCurrentServerTime()));
    join();
    server.call(QStringLiteral("TimeStamp"), {localNow() - 4.5});
    pump();
    EXPECT_DOUBLE_EQ(api->InAPI()->GetCurrentServerTime(), localNow() - 4.5);
    // Local time moves on by 2 s and the server time must move with it. What is kept is the
    // difference of -4.5 s, not the stamp itself.
    clock.advance(2000);
    EXPECT_DOUBLE_EQ(api->InAPI()->GetCurrentServerTime(), localNow() - 4.5);

    // A stamped record sets the clock before it is applied; unstamped ones leave it.
    server.call(QStringLiteral("UpdateEventBulk"),
                {Value::array({record(addRow("Settings", Value::object({{"ID", 1}})), localNow() + 10),
                               record(addRow("Settings", Value::object({{"ID", 2}})))})});
    pump();
    // The difference is server time minus local time. The first record's stamp is 10 s ahead, so
    // it replaces -4.5 with 10, and the second record has no stamp to change it.
    EXPECT_DOUBLE_EQ(api->InAPI()->ServerTimeDifference(), 10);
    EXPECT_DOUBLE_EQ(api->InAPI()->GetCurrentServerTime(), localNow() + 10);
    // Converting to local time takes the difference off again: local + 10 - 10.
    EXPECT_DOUBLE_EQ(api->InAPI()->ConvertServerToLocalTime(localNow() + 10), localNow());
    // It survives the connection.
    server.close();
    pump();
    EXPECT_DOUBLE_EQ(api->InAPI()->ServerTimeDifference(), 10);
}

TEST_F(ApiTest, BandwidthCheckAnswersProbesAndReportsItsEnd) {
    join();
    QList<int> done;
    api->InAPI()->addEventListener(BandwidthEvent::DONE, {this, "bw"}, [&](platform::Event& e) {
        done.append(static_cast<BandwidthEvent&>(e).Bandwidth);
    });
    // Each probe's answer is collected, and a failed one is noted as "error" so that it cannot
    // pass for the 0 expected below.
    QList<Value> probes;
    for (int i = 0; i < 2; ++i)
        server.call(QStringLiteral("onBWCheck"), {Value::array({1, 2, 3})},
                    [&](bool ok, const Value& v) { probes.append(ok ? v : Value("error")); });
    server.call(QStringLiteral("onBWDone"), {512, 64, 1000, 5});
    pump();
    // The answer is 0 whatever the probe carried.
    EXPECT_EQ(probes, (QList<Value>{0, 0}));
    // Of the four arguments only the first, 512, is reported as the bandwidth.
    EXPECT_EQ(done, QList<int>{512});
    const auto updates = server.callsNamed(QStringLiteral("UpdateAnything"));
    ASSERT_EQ(updates.size(), 1);
    // The result is also sent back as an update of the client's own member row, found by the ID
    // that WhoAmI gave: member 10.
    EXPECT_EQ(updates[0].args, (QList<Value>{"RoomMember", 10, "Bandwidth", 512}));
    EXPECT_EQ(logins.size(), 1u); // the API object itself reports no "loginSuccess"
}

// The end of the check is still announced to listeners, but no member row is updated on the
// server. The call also comes with a single argument here, which is enough.
TEST_F(ApiTest, OnAPlaybackConnectionTheBandwidthOnlyReportsItsEnd) {
    api->ConnectPlayback(QStringLiteral("lobby"));
    pump();
    int done = 0;
    api->InAPI()->addEventListener(BandwidthEvent::DONE, {this, "bw"}, [&](platform::Event&) { ++done; });
    server.call(QStringLiteral("onBWDone"), {256});
    pump();
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(server.callsNamed(QStringLiteral("UpdateAnything")).isEmpty());
}

TEST_F(ApiTest, EachSpeakersQueuePlaysItsStreamLive) {
    join();
    server.call(QStringLiteral("UpdateEventBulk"), {bulk(roomtest::smallRoomKeyFrame())});
    pump();
    const auto plays = server.callsNamed(QStringLiteral("play"));
    // One play call for each of the two queues in the key frame, in the order of the queues.
    ASSERT_EQ(plays.size(), 2);
    EXPECT_EQ(plays[0].args.value(0), Value("queue_1"));
    EXPECT_EQ(plays[0].args.value(1).toDouble(), -1000); // -1 s: the live stream only
    EXPECT_EQ(plays[1].args.value(0), Value("queue_2"));
    auto* queue2 = roomtest::row<roomapi::SpeakersQueue>(*api->Room(), "SpeakersQueue", 2);
    ASSERT_NE(queue2, nullptr);
    ASSERT_NE(queue2->PlayStream(), nullptr);
    EXPECT_NE(api->NetStreamSvcs()->clientOf(2), nullptr);

    // With an ID but a null Key and Value the event removes that one row, here queue 2.
    server.call(QStringLiteral("UpdateEvent"), {9, "SpeakersQueue", "2", Value::null(), Value::null()});
    pump();
    // Only the removed queue gives up its stream, and queue 1 keeps its client.
    EXPECT_EQ(server.callsNamed(QStringLiteral("deleteStream")).size(), 1);
    EXPECT_EQ(api->NetStreamSvcs()->clientOf(2), nullptr);
    EXPECT_NE(api->NetStreamSvcs()->clientOf(1), nullptr);
    EXPECT_TRUE(uncaught.isEmpty());
}

TEST_F(ApiTest, AQueueWithNothingToPlayGetsNoStreamAndNoError) {
    // Before any connection is open, and a queue whose stream row is missing.
    api->InAPI()->UpdateEventBulk(bulk(roomtest::smallRoomKeyFrame()));
    // The row is stored in full although no connection is open; it is just left without a stream.
    auto* queue1 = roomtest::row<roomapi::SpeakersQueue>(*api->Room(), "SpeakersQueue", 1);
    ASSERT_NE(queue1, nullptr);
    EXPECT_EQ(queue1->PlayStream(), nullptr);
    join();
    server.call(QStringLiteral("UpdateEvent"),
                {1, "SpeakersQueue", "7", Value::null(),
                 Value::object({{"ID", 7}, {"Name", "Orphan"}, {"ChatChannelID", 1}, {"FMSStreamID", 0}})});
    pump();
    auto* orphan = roomtest::row<roomapi::SpeakersQueue>(*api->Room(), "SpeakersQueue", 7);
    ASSERT_NE(orphan, nullptr);
    EXPECT_EQ(orphan->PlayStream(), nullptr);
    // Checked after the join, so it covers both cases: neither the rows from before the connection
    // nor the orphan have asked for a stream.
    EXPECT_TRUE(server.callsNamed(QStringLiteral("play")).isEmpty());
    EXPECT_TRUE(uncaught.isEmpty());
}

// ---- the outgoing calls ---------------------------------------------------------------------

TEST_F(ApiTest, EnterSpeakersQueueNeedsTheConnection) {
    // Caught by hand because the message matters as well as the type.
    try {
        api->OutAPI()->EnterSpeakersQueue(5, 1);
        ADD_FAILURE() << "no error";
    } catch (const platform::ArgumentError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Must be connected to Server before calling this method."));
    }
    join();
    api->OutAPI()->EnterSpeakersQueue(5, 1);
    api->OutAPI()->EnterSpeakersQueue(5, 1, 2, 30);
    pump();
    const auto calls = server.callsNamed(QStringLiteral("AddSpeakerToQueue"));
    ASSERT_EQ(calls.size(), 2);
    // The two arguments left out go to the server as -1 and null, so the call has four arguments
    // in either form.
    EXPECT_EQ(calls[0].args, (QList<Value>{5, 1, -1, Value::null()}));
    EXPECT_EQ(calls[1].args, (QList<Value>{5, 1, 2, 30}));
    EXPECT_TRUE(calls[0].amf3);
    // Other calls do not look at the connection: before it is open they are the media client's.
    EXPECT_NO_THROW(api->OutAPI()->ExitSpeakersQueue(5, 1));
}

TEST_F(ApiTest, RecordingCallsHandTheAnswerToTheirHandlers) {
    join();
    // The scripted answers are a success flag and a value, and must be in place before the calls
    // go out.
    server.callAnswers[QStringLiteral("GetRecordingData")] = {
        true, Value::array({Value::object({{"TableName", "Room"}})})};
    server.callAnswers[QStringLiteral("GetStreamLength")] = {
        false, Value::object({{"code", "NetConnection.Call.Failed"}})};
    Value data, fault;
    bool lengthResult = false;
    api->OutAPI()->GetRecordingData(QStringLiteral("rec1"), [&](const Value& v) { data = v; });
    // The first handler takes a result and the second a fault. The answer is a failure, so only
    // the second may run.
    api->OutAPI()->GetStreamLength(
        QStringLiteral("queue_1"), [&](const Value&) { lengthResult = true; },
        [&](const Value& v) { fault = v; });
    pump();
    EXPECT_EQ(data.size(), 1);
    EXPECT_EQ(data.at(0)["TableName"], Value("Room"));
    EXPECT_FALSE(lengthResult);
    EXPECT_EQ(fault["code"], Value("NetConnection.Call.Failed"));
    EXPECT_EQ(server.callsNamed(QStringLiteral("GetRecordingData"))[0].args, QList<Value>{"rec1"});
}

// ---- commands -------------------------------------------------------------------------------

class CommandTest : public ApiTest {
protected:
    CommandTest() {
        // Redirects are noted in opened and no browser is started.
        platform::Runtime::instance().setUrlOpener([this](const QUrl& u) { opened.append(u.toString()); });
    }
    ~CommandTest() override {
        // The opener captures this fixture and the Runtime is shared, so it has to be reset before
        // the fixture is gone.
        platform::Runtime::resetInstance();
        foundation::util::PlatformUtils::resetForTests();
    }
    // PlatformUtils is reset along with the device, so that nothing it found out about the
    // previous one is carried into the next case.
    void onDevice(const platform::DeviceInfo& device) {
        platform::Runtime::instance().setDevice(device);
        foundation::util::PlatformUtils::resetForTests();
    }
    // Only puts the command in flight; the test has to pump() before it looks at the effect.
    void command(const char* type) {
        server.call(QStringLiteral("RunCommand"), {Value::object({{"Type", type}})});
    }
    QStringList opened;
};

TEST_F(CommandTest, RedirectToUrlOpensTheExitAddressOnlyOnADesktop) {
    join();
    // The two phone and tablet cases use the same address as the first desktop case, so the device
    // alone makes the difference.
    const struct {
        platform::DeviceInfo device;
        const char* exit;
        bool opens;
    } cases[] = {
        {platform::devices::linuxDesktop(), "https://exit.test/bye", true},
        {platform::devices::linuxDesktop(), "/", false}, // the default exit address opens nothing
        {platform::devices::iosPhone(), "https://exit.test/bye", false},
        {platform::devices::androidTablet(), "https://exit.test/bye", false},
    };
    for (const auto& c : cases) {
        opened.clear();
        onDevice(c.device);
        platform::Runtime::instance().setUrlOpener([this](const QUrl& u) { opened.append(u.toString()); });
        api->CommandSvcs()->setExitRoomUrl(QString::fromLatin1(c.exit));
        command("RedirectToUrl");
        pump();
        EXPECT_EQ(opened, c.opens ? QStringList{QString::fromLatin1(c.exit)} : QStringList{})
            << c.device.platformText.toStdString() << " " << c.exit;
    }
    // A redirect leaves the connection as it is, also where it opens nothing.
    EXPECT_EQ(api->State(), HalvexAPI::READY);
    EXPECT_TRUE(uncaught.isEmpty());
}

TEST_F(CommandTest, CheckBandwidthAsksTheServerWithALowerCaseName) {
    join();
    command("CheckBandwidth");
    pump();
    // The command and the call it leads to differ in their first letter, and the last check makes
    // sure the capitalised name is not sent as well.
    const auto calls = server.callsNamed(QStringLiteral("checkBandwidth"));
    ASSERT_EQ(calls.size(), 1);
    EXPECT_TRUE(calls[0].args.isEmpty());
    EXPECT_TRUE(server.callsNamed(QStringLiteral("CheckBandwidth")).isEmpty());
}

TEST_F(CommandTest, RunCommandsRunsEachInOrderAndIgnoresTheUnknown) {
    join();
    server.call(QStringLiteral("UpdateEventBulk"), {bulk(roomtest::smallRoomKeyFrame())});
    // The unknown type and the object without a type are skipped without an error, so the
    // Disconnect behind them still runs.
    server.call(QStringLiteral("RunCommands"),
                {Value::array({Value::object({{"Type", "ResetStream"}}), Value::object({{"Type", "Dance"}}),
                               Value::object(), Value::object({{"Type", "Disconnect"}}),
                               Value::object({{"Type", "CheckBandwidth"}})})});
    pump();
    // The server's Disconnect: the closed report resets everything; what came after it sends
    // nothing, since the connection is gone.
    EXPECT_EQ(api->NetConn(), nullptr);
    ASSERT_EQ(types(), (QStringList{LoginEvent::LOGIN_SUCCESS, LoginEvent::CONNECTION_CLOSED}));
    // The key frame had filled the database, so these values show that the reset came before the
    // listener was told.
    EXPECT_EQ(logins[1].roomMemberID, -1);
    EXPECT_EQ(logins[1].members, 0);
    EXPECT_TRUE(server.callsNamed(QStringLiteral("checkBandwidth")).isEmpty());
    EXPECT_TRUE(uncaught.isEmpty());
    api->Reconnect();
    pump();
    // Reconnect after a Disconnect makes no new attempt: the one counted is the join at the start.
    EXPECT_EQ(server.attempts().size(), 1u);
}
