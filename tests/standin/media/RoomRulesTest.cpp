// The room's rules as members meet them: chat, the speakers queue and its commands, speaking
// time, hands, assets, fields a member may change, leaving, recordings.
#include "standin/media/testing/MediaStandin.h"

#include "platform/core/TestClock.h"

#include <gtest/gtest.h>

namespace standin::media::testing {
namespace {

using platform::amf::Value;

QString lobby() {
    return MediaStandin::roomAppUrl() + QStringLiteral("lobby");
}

// ASSERT_TRUE needs a function that returns void, and it ends only this helper: after a failed
// join the test is marked as failed but carries on.
void joinAs(RoomClient& c, const QString& name) {
    c.connectAnonymous(lobby(), name);
    ASSERT_TRUE(c.waitJoined()) << name.toStdString();
}
// No name is passed, as the ticket decides both the name and the role.
void joinWith(RoomClient& c, const QString& ticket) {
    c.connectTicket(lobby(), ticket);
    ASSERT_TRUE(c.waitJoined()) << ticket.toStdString();
}

// Takes the ID of the first queue in the replica. Call it only after the client has joined:
// without a key frame there is no row for begin() to point at.
int queueOf(const RoomClient& c) {
    return c.replica().rows("SpeakersQueue").begin()->first;
}
// The same precondition as for the queue: the chat channel's row arrives with the key frame.
int channelOf(const RoomClient& c) {
    return c.replica().rows("ChatChannel").begin()->first;
}
// The member IDs of the queue's speakers by place.
QList<int> speakers(const RoomClient& c) {
    // A QMap sorts by key, so values() comes out by place whatever order the rows are stored in.
    // Two rows claiming one place would collapse into one and make the list shorter than expected.
    QMap<int, int> byPlace;
    for (const auto& [id, s] : c.replica().rows("Speaker"))
        byPlace.insert(s["SpeakerPosition"].toInt(), s["RoomMemberID"].toInt());
    return byPlace.values();
}
// True only at a moment when every event sent so far has reached this client, which is why callers
// mostly wrap it in waitFor after a change.
bool inStep(RoomClient& c, MediaStandin& standin) {
    return c.replica().differences(standin.expectedReplica("lobby", c.memberId())).isEmpty();
}

TEST_F(MediaStandinTest, TwoMembersSeeEachOthersChatLineQueuePlaceAndNotTheirTickets) {
    RoomClient ann, bob;
    joinWith(ann, QStringLiteral("participant-ticket"));
    joinAs(bob, QStringLiteral("Bob"));
    // Bob joined second, so Ann learns of him by an event after her own key frame, and that event
    // has to arrive first.
    ASSERT_TRUE(waitFor([&] { return ann.replica().rows("RoomMember").count(bob.memberId()); }));

    ann.call(QStringLiteral("SendTextMessage"),
             {ann.memberId(), channelOf(ann), QStringLiteral("hi from Pat")});
    // The long form of the call, with -1 and null after the queue. Other tests send only the
    // member and the queue, and both forms are accepted.
    bob.call(QStringLiteral("AddSpeakerToQueue"), {bob.memberId(), queueOf(bob), -1, Value::null()});
    // Looks for the line by text, sender and name together. The name is the one from Ann's ticket,
    // so the row must have been filled in by the server and not from the call, which carries no
    // name.
    const auto sawBoth = [&](RoomClient& c) {
        bool line = false;
        for (const auto& [id, m] : c.replica().rows("TextMessage"))
            line = line ||
                   (m["Message"] == Value("hi from Pat") && m["RoomMemberID"].toInt() == ann.memberId() &&
                    m["Name"] == Value("Pat Participant"));
        return line && speakers(c) == QList<int>{bob.memberId()};
    };
    ASSERT_TRUE(waitFor([&] { return sawBoth(ann) && sawBoth(bob); }));

    // A ticket is a credential: its owner sees it in its own row, while everyone else gets the row
    // with an empty text in that field.
    EXPECT_EQ(ann.replica().rows("RoomMember")[ann.memberId()]["Ticket"], Value("participant-ticket"));
    EXPECT_EQ(bob.replica().rows("RoomMember")[ann.memberId()]["Ticket"], Value(QString()));
    const Value started = bob.replica().rows("Speaker").begin()->second["StartedSpeakingTime"];
    // Seconds since 1970 passed 1e9 in 2001, so a time counted from the start of the server would
    // be far too small.
    EXPECT_GT(started.toDouble(), 1e9) << "server seconds";
    EXPECT_EQ(bob.replica().rows("Speaker").begin()->second["TimeRemaining"], Value(60));
    for (RoomClient* c : {&ann, &bob}) {
        EXPECT_TRUE(inStep(*c, standin));
        EXPECT_EQ(c->replica().errors(), QStringList());
    }
}

TEST_F(MediaStandinTest, TheFirstSpeakerIsToldToPublishAndTheNextMovesUpWhenItLeaves) {
    RoomClient a, b, c;
    joinAs(a, "A");
    joinAs(b, "B");
    joinAs(c, "C");
    const int q = queueOf(a);
    // The calls go out on three connections in the order a, b, c, and the places are expected in
    // that order.
    for (RoomClient* m : {&a, &b, &c})
        m->call(QStringLiteral("AddSpeakerToQueue"), {m->memberId(), q});
    // Only the member in first place is told to publish. Those behind it are told "Unpublish", so
    // b's command shows that the server has dealt with its place.
    ASSERT_TRUE(waitFor([&] { return speakers(c).size() == 3 && b.commands().contains("Unpublish"); }));
    EXPECT_EQ(speakers(c), (QList<int>{a.memberId(), b.memberId(), c.memberId()}));
    EXPECT_TRUE(a.commands().contains("Publish"));
    EXPECT_FALSE(b.commands().contains("Publish"));
    EXPECT_TRUE(c.commands().contains("Unpublish"));

    // Asking again keeps the place.
    c.call(QStringLiteral("AddSpeakerToQueue"), {c.memberId(), q});
    a.call(QStringLiteral("RemoveRoomMemberFromQueue"), {a.memberId(), q});
    // Had asking again added a second row for c, three speakers would be left here instead of two.
    ASSERT_TRUE(waitFor([&] { return speakers(c).size() == 2 && b.commands().contains("Publish"); }));
    EXPECT_EQ(speakers(c), (QList<int>{b.memberId(), c.memberId()}));
    // The last command is what counts, since a was told "Publish" earlier.
    EXPECT_EQ(a.commands().last(), QStringLiteral("Unpublish"));
    EXPECT_TRUE(waitFor([&] { return inStep(a, standin) && inStep(b, standin) && inStep(c, standin); }));

    // A participant takes nobody else out of the queue.
    const auto refused = c.callAndWait(QStringLiteral("RemoveRoomMemberFromQueue"), {b.memberId(), q});
    // Refusing is an answer too: the caller gets a failure back and is not left waiting.
    EXPECT_TRUE(refused.answered);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(speakers(c).size(), 2);
}

TEST(MediaStandinTime, SpeakingTimeRunsOutOnTheServerClock) {
    platform::TestClock clock;
    // The test clock has to be in force before the server is built. The order of declaration also
    // makes the server go first at the end, while the clock it reads still exists.
    platform::TestClock::Scope scope(clock);
    MediaStandin::Options o;
    o.rooms.defaultSpeakerTime = 30;
    MediaStandin standin(o);
    RoomClient a, b;
    joinAs(a, "A");
    joinAs(b, "B");
    const int q = queueOf(a);
    a.call(QStringLiteral("AddSpeakerToQueue"), {a.memberId(), q});
    b.call(QStringLiteral("AddSpeakerToQueue"), {b.memberId(), q});
    ASSERT_TRUE(waitFor([&] { return speakers(b).size() == 2; }));
    const double startedA = b.replica().rows("Speaker").begin()->second["StartedSpeakingTime"].toDouble();
    // An exact comparison is possible because the test clock moves only when advance() is called.
    EXPECT_DOUBLE_EQ(startedA, clock.now() / 1000.0);

    // One second short of the 30. runFor lets the event loop run for 50 ms of real time, which
    // does not count as speaking time, so a must still be in the queue.
    clock.advance(29'000);
    runFor(50);
    EXPECT_EQ(speakers(b).size(), 2);
    // 29 + 1 = 30 seconds: a's time is used up and b moves to the front.
    clock.advance(1'000);
    ASSERT_TRUE(waitFor([&] { return speakers(b) == QList<int>{b.memberId()}; }));
    const Value bRow = b.replica().rows("Speaker").begin()->second;
    // b's time starts when it reaches the front, not when it queued, so it has the full 30 seconds
    // although it has waited 30 already.
    EXPECT_DOUBLE_EQ(bRow["StartedSpeakingTime"].toDouble(), clock.now() / 1000.0);
    EXPECT_EQ(bRow["TimeRemaining"], Value(30));
    ASSERT_TRUE(waitFor([&] { return b.commands().contains("Publish"); }));

    clock.advance(30'000);
    ASSERT_TRUE(waitFor([&] { return speakers(b).isEmpty(); }));
    // Checks the last command and not just any, since b may have been told "Unpublish" before,
    // while it waited in second place.
    ASSERT_TRUE(waitFor([&] { return b.commands().last() == QStringLiteral("Unpublish"); }));
}

// The cases run in order against one room, so the values checked at the end are the sum of all
// allowed writes. A refused case that was applied after all would show up there as well as in its
// reply.
TEST_F(MediaStandinTest, MembersChangeTheirOwnFieldsAndModeratorsTheRoomsOnly) {
    RoomClient pat, mod;
    joinAs(pat, "Pat");
    joinWith(mod, QStringLiteral("moderator-ticket"));
    const int q = queueOf(pat);
    const int ch = channelOf(pat);
    struct Case {
        const char* what;
        RoomClient* caller;
        QList<Value> args;
        bool allowed;
    };
    // Each refusal differs from an allowed case in one respect: the value, the field, the row or
    // the caller. A moderator may set another member's Volume but not its Bandwidth, and a queue's
    // time but not the stream its row points to.
    const Case cases[] = {
        {"own volume", &pat, {"RoomMember", pat.memberId(), "Volume", 80}, true},
        {"own volume out of range", &pat, {"RoomMember", pat.memberId(), "Volume", 101}, false},
        {"own volume as text", &pat, {"RoomMember", pat.memberId(), "Volume", "loud"}, false},
        {"own bandwidth", &pat, {"RoomMember", pat.memberId(), "Bandwidth", 512}, true},
        {"own live support", &pat, {"RoomMember", pat.memberId(), "NeedsLiveSupport", true}, true},
        {"own name", &pat, {"RoomMember", pat.memberId(), "Name", "Admin"}, false},
        {"own role", &pat, {"RoomMember", pat.memberId(), "Type", "Administrator"}, false},
        {"own ticket", &pat, {"RoomMember", pat.memberId(), "Ticket", "admin-ticket"}, false},
        {"another's volume", &pat, {"RoomMember", mod.memberId(), "Volume", 0}, false},
        {"another's bandwidth", &mod, {"RoomMember", pat.memberId(), "Bandwidth", 1}, false},
        {"queue time as participant", &pat, {"SpeakersQueue", q, "DefaultSpeakerTime", 5}, false},
        {"queue time as moderator", &mod, {"SpeakersQueue", q, "DefaultSpeakerTime", 45}, true},
        {"chat off as participant", &pat, {"ChatChannel", ch, "TextChatEnabled", false}, false},
        {"another's volume as moderator", &mod, {"RoomMember", pat.memberId(), "Volume", 10}, true},
        {"a key as moderator", &mod, {"SpeakersQueue", q, "FMSStreamID", 2}, false},
        {"a table that is none", &mod, {"Permissions", 1, "Name", "x"}, false},
        {"settings as moderator", &mod, {"Settings", 1, "DefaultSpeakerTime", 5}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const auto reply = k.caller->callAndWait(QStringLiteral("UpdateAnything"), k.args);
        ASSERT_TRUE(reply.answered);
        EXPECT_EQ(reply.ok, k.allowed) << reply.value.toDebugString().toStdString();
    }
    // A reply and the events that follow from a call are separate messages, so the replicas may
    // lag behind the last answer.
    ASSERT_TRUE(waitFor([&] { return inStep(pat, standin) && inStep(mod, standin); }));
    const Value row = pat.replica().rows("RoomMember")[pat.memberId()];
    // Pat set 80, the tries with 101 and "loud" were refused, and the moderator then set 10.
    EXPECT_EQ(row["Volume"], Value(10));
    // Pat's own 512 stands because the moderator's 1 was refused.
    EXPECT_EQ(row["Bandwidth"], Value(512));
    EXPECT_EQ(row["Type"], Value("Participant"));
    EXPECT_EQ(pat.replica().rows("SpeakersQueue")[q]["DefaultSpeakerTime"], Value(45));
}

TEST_F(MediaStandinTest, HandsChatSwitchesAndAssetsFollowTheCallersRole) {
    RoomClient pat, mod;
    joinAs(pat, "Pat");
    joinWith(mod, QStringLiteral("moderator-ticket"));
    const int ch = channelOf(pat);
    // Always reads Pat's row, but from the replica of whichever client is passed, so both views of
    // the same hand can be checked.
    const auto hand = [&](RoomClient& c) {
        return c.replica().rows("RoomMember")[pat.memberId()]["HandRaised"];
    };

    EXPECT_TRUE(pat.callAndWait("SetRoomMemberHandRaised", {pat.memberId(), true}).ok);
    // An ID that belongs to nobody in the room: a moderator's rights over others do not help when
    // there is no such member.
    EXPECT_FALSE(mod.callAndWait("SetRoomMemberHandRaised", {mod.memberId() + 100, true}).ok);
    ASSERT_TRUE(waitFor([&] { return hand(mod) == Value(true); }));
    // A moderator lowers it; turning the poll off lowers every hand and keeps them down.
    EXPECT_TRUE(mod.callAndWait("SetRoomMemberHandRaised", {pat.memberId(), false}).ok);
    // Raised again so that switching the poll off has a hand to lower.
    EXPECT_TRUE(pat.callAndWait("SetRoomMemberHandRaised", {pat.memberId(), true}).ok);
    EXPECT_TRUE(mod.callAndWait("SetHandPollEnabled", {1, false}).ok);
    ASSERT_TRUE(waitFor([&] { return hand(pat) == Value(false); }));
    EXPECT_FALSE(pat.callAndWait("SetRoomMemberHandRaised", {pat.memberId(), true}).ok);

    // Chat: under one's own name only, not when switched off, and lines of a sane length.
    EXPECT_FALSE(pat.callAndWait("SendTextMessage", {mod.memberId(), ch, "as someone else"}).ok);
    // One character over a thousand. The next two cases send a number as the text and name a
    // channel that does not exist.
    EXPECT_FALSE(pat.callAndWait("SendTextMessage", {pat.memberId(), ch, QString(1001, 'x')}).ok);
    EXPECT_FALSE(pat.callAndWait("SendTextMessage", {pat.memberId(), ch, 42}).ok);
    EXPECT_FALSE(pat.callAndWait("SendTextMessage", {pat.memberId(), 99, "nowhere"}).ok);
    EXPECT_TRUE(mod.callAndWait("SetTextChatEnabled", {}).answered); // an unknown call is answered too
    // Chat is switched off through the general field update, and the two lines after it show that
    // this silences a participant but not a moderator.
    EXPECT_TRUE(mod.callAndWait("UpdateAnything", {"ChatChannel", ch, "TextChatEnabled", false}).ok);
    EXPECT_FALSE(pat.callAndWait("SendTextMessage", {pat.memberId(), ch, "muted"}).ok);
    EXPECT_TRUE(mod.callAndWait("SendTextMessage", {mod.memberId(), ch, "moderators may"}).ok);

    // Assets: a participant shows nothing, and its closing window hides nothing for the others.
    EXPECT_FALSE(pat.callAndWait("ShowAsset", {0, "Video", "testclip_", Value::null()}).ok);
    // The kind of asset is checked as well as the role, so even a moderator is refused here.
    EXPECT_FALSE(mod.callAndWait("ShowAsset", {0, "Flash", "x.swf", Value::null()}).ok);
    // The reply carries the new asset's ID, the same value as in the row every member receives. It
    // is needed later to hide the asset.
    const auto shown = mod.callAndWait("ShowAsset", {0, "Video", "testclip_", "Clip"});
    ASSERT_TRUE(shown.ok);
    ASSERT_TRUE(waitFor([&] { return pat.replica().rows("Asset").size() == 1; }));
    const Value asset = pat.replica().rows("Asset").begin()->second;
    EXPECT_EQ(asset["ID"], shown.value);
    EXPECT_EQ(asset["Url"], Value("testclip_"));
    EXPECT_NEAR(asset["OpenTimeStamp"].toDouble(), standin.room("lobby")->now(), 5);
    pat.call("HideAsset", {shown.value});
    // There is no event to wait for when a request is ignored, so the asset gets 50 ms in which it
    // could have vanished.
    runFor(50);
    EXPECT_EQ(pat.replica().rows("Asset").size(), 1u);
    mod.call("HideAsset", {shown.value});
    ASSERT_TRUE(waitFor([&] { return pat.replica().rows("Asset").empty(); }));
    EXPECT_TRUE(waitFor([&] { return inStep(pat, standin) && inStep(mod, standin); }));
}

TEST_F(MediaStandinTest, LeavingTakesTheMemberWithItsGroupQueuePlaceAndDevicesButKeepsItsChat) {
    RoomClient ann, bob;
    joinAs(ann, "Ann");
    joinAs(bob, "Bob");
    const int q = queueOf(ann);
    ann.call("SendTextMessage", {ann.memberId(), channelOf(ann), "before I go"});
    ann.call("AddSpeakerToQueue", {ann.memberId(), q});
    bob.call("AddSpeakerToQueue", {bob.memberId(), q});
    ann.call("UpdateMicList",
             {ann.memberId(), Value::array({Value::object({{"Name", "Mic 1"}, {"Selected", true}})})});
    // Everything that leaving should remove has to be in Bob's replica first; otherwise the checks
    // below would pass on rows that had never arrived.
    ASSERT_TRUE(waitFor([&] { return bob.replica().rows("Mic").size() == 1 && speakers(bob).size() == 2; }));

    ann.close();
    ASSERT_TRUE(waitFor([&] { return !bob.replica().rows("RoomMember").count(ann.memberId()); }));
    // Checked without waiting: once the member's row is gone, its place, microphone and group link
    // have to be gone too, so that no row is ever left naming a missing member.
    EXPECT_EQ(speakers(bob), QList<int>{bob.memberId()});
    EXPECT_TRUE(bob.replica().rows("Mic").empty());
    for (const auto& [id, link] : bob.replica().rows("Group_RoomMember"))
        EXPECT_NE(link["RoomMemberID"].toInt(), ann.memberId());
    ASSERT_EQ(bob.replica().rows("TextMessage").size(), 1u);
    // The chat line outlives its sender, so its link is set to 0 instead of keeping the ID of a
    // member that no longer exists.
    EXPECT_EQ(bob.replica().rows("TextMessage").begin()->second["RoomMemberID"], Value(0));
    EXPECT_TRUE(waitFor([&] { return bob.commands().contains("Publish"); }));
    EXPECT_EQ(bob.replica().errors(), QStringList());

    // A newcomer's key frame holds the old line and breaks no link.
    RoomClient cat;
    joinAs(cat, "Cat");
    EXPECT_EQ(parentBeforeChildViolations(cat.keyFrame()), QStringList());
    EXPECT_EQ(cat.replica().rows("TextMessage").size(), 1u);
}

TEST_F(MediaStandinTest, EjectingSelfLeavesAndAModeratorEjectsOthers) {
    RoomClient pat, bob, mod;
    joinAs(pat, "Pat");
    joinAs(bob, "Bob");
    joinWith(mod, QStringLiteral("moderator-ticket"));
    EXPECT_FALSE(pat.callAndWait("EjectRoomMember", {bob.memberId()}).ok);
    EXPECT_TRUE(pat.callAndWait("EjectRoomMember", {pat.memberId()}).ok);
    ASSERT_TRUE(waitFor([&] { return !mod.replica().rows("RoomMember").count(pat.memberId()); }));
    // Once ejected, a member can no longer chat, even under its own ID.
    EXPECT_FALSE(pat.callAndWait("SendTextMessage", {pat.memberId(), 1, "still here?"}).ok);

    EXPECT_TRUE(mod.callAndWait("EjectRoomMember", {bob.memberId()}).ok);
    // Ejecting another takes two steps: the client is told to disconnect, and if it stays, the
    // server closes the connection itself. The wait allows 3 seconds for that.
    ASSERT_TRUE(waitFor([&] { return bob.commands().contains("Disconnect"); }));
    ASSERT_TRUE(waitFor([&] { return !bob.connected(); }, 3000)) << "the server ends it after a grace";
    // Three joined and two were ejected, so only the moderator is left.
    EXPECT_EQ(mod.replica().rows("RoomMember").size(), 1u);
}

TEST_F(MediaStandinTest, ARecordingHoldsTheRoomsEventsForPlayback) {
    RoomClient mod;
    joinWith(mod, QStringLiteral("moderator-ticket"));
    EXPECT_TRUE(mod.callAndWait("StartRoomRecording", {1, "evening"}).ok);
    // A room has one recording at a time: a second start is refused even under another name.
    EXPECT_FALSE(mod.callAndWait("StartRoomRecording", {1, "again"}).ok);
    // Sent without waiting for the reply. It goes out on the same connection before the stop, so
    // it still falls within the recording.
    mod.call("SendTextMessage", {mod.memberId(), 1, "on the record"});
    EXPECT_TRUE(mod.callAndWait("StopRoomRecording", {1}).ok);
    mod.call("SendTextMessage", {mod.memberId(), 1, "off the record"});

    RoomClient playback;
    // Recordings have an address of their own below the room, and the argument object may be
    // empty: no type, name or ticket is asked for.
    playback.connect(MediaStandin::roomAppUrl() + QStringLiteral("lobby/Recordings"), {Value::object({})});
    ASSERT_TRUE(playback.waitForStatus());
    const auto data = playback.callAndWait("GetRecordingData", {"evening"});
    ASSERT_TRUE(data.ok) << data.value.toDebugString().toStdString();
    const QList<Value> records = data.value.elements();
    // Only violations whose text contains "names" count here; the filter drops all others.
    EXPECT_EQ(parentBeforeChildViolations(records.mid(0, records.size())).filter("names"), QStringList());
    Replica replay;
    // The recording is fed to the same Replica class that follows a live room, so it must be a
    // list of events that can be applied in order from an empty state.
    replay.applyBulk(data.value);
    EXPECT_EQ(replay.errors(), QStringList());
    // One line and not two: what was said after the stop is not in the recording.
    ASSERT_EQ(replay.rows("TextMessage").size(), 1u);
    EXPECT_EQ(replay.rows("TextMessage").begin()->second["Message"], Value("on the record"));
    ASSERT_EQ(replay.rows("Recording").size(), 1u);
    // The recording includes the event that ended it, so playback knows the stop time from the
    // data itself.
    EXPECT_GT(replay.rows("Recording").begin()->second["StopTime"].toDouble(), 0);
    EXPECT_EQ(replay.rows("FMSStreamRecording").size(), 1u);
    for (const Value& r : records)
        ASSERT_TRUE(r["TimeStamp"].isNumber());
    EXPECT_FALSE(playback.callAndWait("GetRecordingData", {"nothing"}).ok);
    const auto length = playback.callAndWait("GetStreamLength", {"room1_lobby_queue1"});
    ASSERT_TRUE(length.ok);
    // Nobody published in this room, and the length is still answered, as zero, rather than
    // refused.
    EXPECT_EQ(length.value, Value(0.0));
}

TEST_F(MediaStandinTest, MalformedCallsAreRefusedAndChangeNothing) {
    RoomClient c;
    joinAs(c, "Ann");
    // Taken after the join, so that Ann's own arrival is not counted. The same number at the end
    // shows that none of the calls recorded an event in the tables.
    const int before = standin.room("lobby")->tables().lastEventId();
    // Missing arguments, wrong types, a fraction where an ID belongs, a list whose entries are not
    // objects, nulls throughout and an unknown name.
    const QList<QPair<QString, QList<Value>>> calls = {
        {"AddSpeakerToQueue", {}},
        {"AddSpeakerToQueue", {"me", 1}},
        {"AddSpeakerToQueue", {c.memberId(), 1.5}},
        {"SendTextMessage", {c.memberId()}},
        {"UpdateMicList", {c.memberId(), "not a list"}},
        {"UpdateMicList", {c.memberId(), Value::array({1, 2})}},
        {"UpdateAnything", {Value::null(), Value::null(), Value::null(), Value::null()}},
        {"SetRoomMemberHandRaised", {c.memberId(), "yes"}},
        {"DrawLine", {1, 2, 3, 4, true}},
        {"NoSuchCall", {}},
    };
    for (const auto& [name, args] : calls) {
        SCOPED_TRACE(name.toStdString());
        const auto reply = c.callAndWait(name, args);
        ASSERT_TRUE(reply.answered);
        EXPECT_FALSE(reply.ok);
        // The client gets the standard failure code, the same for a bad argument as for an unknown
        // call.
        EXPECT_EQ(reply.value["code"], Value("NetConnection.Call.Failed"));
    }
    EXPECT_EQ(standin.room("lobby")->tables().lastEventId(), before);
    // A malformed call costs the caller only that call, not its connection.
    EXPECT_TRUE(c.connected());
}

} // namespace
} // namespace standin::media::testing
