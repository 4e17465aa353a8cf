// The client calls of the older room and the callbacks they cause.
#include "LegacyFixture.h"

#include "platform/rtmp/NetStream.h"

using namespace standin::legacy;
using namespace standin::legacy::testing;
namespace cb = standin::legacy::protocol::callback;

namespace {

class LegacyCallsTest : public LegacyTest {
protected:
    // A moderator and a participant in "lobby", each with its six shared objects.
    void enterTwo() {
        ASSERT_TRUE(mod.login("lobby", "mod", 2));
        ASSERT_TRUE(ann.login("lobby", "ann", 1));
        ASSERT_TRUE(mod.joinObjects());
        ASSERT_TRUE(ann.joinObjects());
    }
    OldClient mod{"mod.test"};
    OldClient ann{"ann.test"};
};

} // namespace

TEST_F(LegacyCallsTest, ChatReachesEveryoneAndLateComersGetTheHistory) {
    enterTwo();
    ann.nc.call("msgFromClient", {}, {"hello <b>all</b>"});
    ASSERT_TRUE(mod.client.waitFor(cb::MSG_FROM_SERVER));
    ASSERT_TRUE(ann.client.waitFor(cb::MSG_FROM_SERVER)); // the sender too
    EXPECT_EQ(mod.client.named(cb::MSG_FROM_SERVER)[0].args, QList<Value>{"ann: hello <b>all</b>"});

    mod.nc.call("msgFromClientPrivate", {}, {"just you", "ann"});
    ASSERT_TRUE(ann.client.waitFor(cb::MSG_FROM_SERVER_PRIVATE));
    ASSERT_TRUE(mod.client.waitFor(cb::MSG_FROM_SERVER_PRIVATE));
    EXPECT_EQ(ann.client.named(cb::MSG_FROM_SERVER_PRIVATE)[0].args, (QList<Value>{"mod: just you", "mod"}));
    EXPECT_EQ(mod.client.named(cb::MSG_FROM_SERVER_PRIVATE)[0].args, (QList<Value>{"mod: just you", "ann"}));

    OldClient late("late.test");
    ASSERT_TRUE(late.login("lobby", "late", 1));
    ASSERT_TRUE(late.client.waitFor(cb::SET_HISTORY));
    EXPECT_EQ(late.client.named(cb::SET_HISTORY)[0].args, QList<Value>{"ann: hello <b>all</b>"});

    // A disabled chat takes only the moderators' lines.
    mod.nc.call("chatDisable");
    ASSERT_TRUE(ann.client.waitFor(cb::CHAT_DISABLE));
    EXPECT_EQ(ann.client.named(cb::CHAT_DISABLE)[0].args, QList<Value>{false});
    EXPECT_EQ(ann.callAndWait("msgFromClient", {"again"}), QString("msgFromClient: the chat is disabled"));
    EXPECT_EQ(ann.callAndWait("msgFromClient", {QString(LegacyRoom::kMaxMessageLength + 1, 'x')}).has_value(),
              true);
    EXPECT_EQ(mod.callAndWait("msgFromClient", {"still me"}), std::nullopt);
    EXPECT_EQ(room()->history(), (QStringList{"ann: hello <b>all</b>", "mod: still me"}));
}

TEST_F(LegacyCallsTest, SpeakersQueueTurnsAndTheTimer) {
    enterTwo();
    mod.nc.call("setSpeakerTime", {}, {2});
    ann.nc.call("enterQueue", {}, {"ann"});
    ASSERT_TRUE(ann.client.waitFor(cb::START_SPEAKING));
    ASSERT_TRUE(mod.client.waitFor(cb::SPEAKERS_FROM_SERVER));
    EXPECT_EQ(mod.client.named(cb::SPEAKERS_FROM_SERVER).last().args,
              (QList<Value>{Value::array({"ann"}), true}));
    ASSERT_TRUE(
        testsupport::waitFor([&] { return mod.so(protocol::TIMER_SO).get("speaker") == Value("ann"); }));
    EXPECT_EQ(mod.so(protocol::TIMER_SO).get("timer"), Value(2.0));

    // The moderator queues itself with the other call of the older client.
    mod.nc.call("speakerFromClient", {}, {"mod", "add"});
    ASSERT_TRUE(testsupport::waitFor([&] { return room()->speakersQueue() == QStringList{"ann", "mod"}; }));

    clock.advance(1000);
    ASSERT_TRUE(testsupport::waitFor([&] { return ann.so(protocol::TIMER_SO).get("timer") == Value(1.0); }));
    clock.advance(1000); // time is up: the next one speaks
    ASSERT_TRUE(ann.client.waitFor(cb::STOP_SPEAKING));
    ASSERT_TRUE(mod.client.waitFor(cb::START_SPEAKING));
    ASSERT_TRUE(
        testsupport::waitFor([&] { return ann.so(protocol::TIMER_SO).get("speaker") == Value("mod"); }));
    EXPECT_EQ(room()->speakersQueue(), QStringList{"mod"});

    // Participants cannot move the queue for others; a speaker who leaves hands the turn on.
    EXPECT_EQ(ann.callAndWait("speakerFromClient", {"mod", "remove"}),
              QString("speakerFromClient: only for yourself"));
    EXPECT_EQ(ann.callAndWait("nextSpeaker", {}), QString("nextSpeaker: moderators only"));
    ann.nc.call("enterQueue", {}, {"ann"});
    ASSERT_TRUE(testsupport::waitFor([&] { return room()->speakersQueue().size() == 2; }));
    mod.nc.close();
    ASSERT_TRUE(ann.client.waitFor(cb::START_SPEAKING, 2));
    EXPECT_EQ(room()->currentSpeaker(), "ann");
}

TEST_F(LegacyCallsTest, HandsAndAudioNoticesChangeTheMemberList) {
    enterTwo();
    Value me = ann.client.named(cb::UPDATE_USER)[0].args.value(0);
    me.set("handRaised", true); // the older client turns the flag in its own object first
    ann.nc.call("raiseHand", {}, {me});
    ASSERT_TRUE(testsupport::waitFor([&] { return room()->member(QString("ann"))->handRaised; }));
    ASSERT_TRUE(testsupport::waitFor([&] {
        const auto lists = mod.client.named(cb::UPDATE_ROOM);
        return !lists.isEmpty() && lists.last().args.value(0).at(1)["handRaised"] == Value(true);
    }));
    // Nobody raises another member's hand but a moderator.
    Value other = mod.client.named(cb::UPDATE_USER)[0].args.value(0);
    other.set("handRaised", true);
    EXPECT_EQ(ann.callAndWait("raiseHand", {other}), QString("raiseHand: only for yourself"));
    mod.nc.call("clearViewers");
    ASSERT_TRUE(ann.client.waitFor(cb::CLEAR_VIEWERS));
    EXPECT_FALSE(room()->member(QString("ann"))->handRaised);

    me.set("audioWorking", false);
    EXPECT_EQ(ann.callAndWait("audioWorking", {me}), std::nullopt);
    EXPECT_FALSE(room()->member(QString("ann"))->audioWorking);
    EXPECT_EQ(mod.callAndWait("clearAudioNotice", {"ann"}), std::nullopt);
    EXPECT_TRUE(room()->member(QString("ann"))->audioWorking);
}

TEST_F(LegacyCallsTest, ModeratorActionsOnOneMember) {
    enterTwo();
    struct Case {
        QString call;
        QString callback;
        QList<Value> callbackArgs;
    } cases[] = {
        {"chatUser", cb::CHAT_ADMIN, {"mod"}},
        {"chatUserClose", cb::CHAT_ADMIN_CLOSE, {"mod"}},
        {"muteUser", cb::MUTE_USER, {"ann"}},
        {"resetUserStream", cb::RESET_STREAM, {}},
        {"updateModeratorTools",
         cb::UPDATE_SERVER_INTERFACE,
         {Value::object({{"isModerator", true}, {"isAdmin", false}})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call.toStdString());
        const qsizetype before = ann.client.named(c.callback).size();
        EXPECT_EQ(mod.callAndWait(c.call, {"ann"}), std::nullopt);
        ASSERT_TRUE(ann.client.waitFor(c.callback, before + 1));
        EXPECT_EQ(ann.client.named(c.callback).last().args, c.callbackArgs);
    }
    EXPECT_TRUE(room()->member(QString("ann"))->isModerator);
    EXPECT_EQ(mod.callAndWait("demoteUser", {"ann"}), std::nullopt);
    EXPECT_FALSE(room()->member(QString("ann"))->isModerator);
    EXPECT_EQ(mod.callAndWait("muteUser", {"nobody"}), QString("No member 'nobody' in the room"));
    EXPECT_EQ(mod.callAndWait("noSuchCall", {}), QString("No such call 'noSuchCall'."));

    // Eject: the callbacks, then the connection ends and the others see the new list.
    EXPECT_EQ(mod.callAndWait("ejectUser", {"ann"}), std::nullopt);
    ASSERT_TRUE(testsupport::waitFor([&] { return ann.codes.contains(status::ConnectClosed); }));
    const QStringList names = ann.client.names();
    ASSERT_TRUE(names.contains(cb::EJECT_USER));
    EXPECT_EQ(names.indexOf(cb::REDIRECT_TO_LOBBY), names.indexOf(cb::EJECT_USER) + 1);
    ASSERT_TRUE(testsupport::waitFor([&] {
        const auto lists = mod.client.named(cb::UPDATE_ROOM);
        return !lists.isEmpty() && lists.last().args.value(0).size() == 1;
    }));
}

TEST_F(LegacyCallsTest, AssetsAreShownToEveryoneAndToLateComersWhereTheRoomIs) {
    enterTwo();
    mod.nc.call("loadFile", {}, {"slides.png"});
    ASSERT_TRUE(ann.client.waitFor(cb::LOAD_FILE));
    EXPECT_EQ(ann.client.named(cb::LOAD_FILE)[0].args, QList<Value>{"slides.png"});
    mod.nc.call("loadVideo", {}, {"intro"});
    ASSERT_TRUE(ann.client.waitFor(cb::LOAD_VIDEO_AT));
    EXPECT_EQ(ann.client.named(cb::LOAD_VIDEO_AT)[0].args, (QList<Value>{"intro", 0.0}));

    clock.advance(4500);
    OldClient late("late.test");
    ASSERT_TRUE(late.login("lobby", "late", 1));
    ASSERT_TRUE(late.client.waitFor(cb::LOAD_VIDEO_AT));
    EXPECT_EQ(late.client.named(cb::LOAD_VIDEO_AT)[0].args, (QList<Value>{"intro", 4.5}));
    OldClient older("older.test");
    ASSERT_TRUE(older.login("lobby", {loginObject("older", 1), interfaceInfo(false)}));
    ASSERT_TRUE(older.client.waitFor(cb::LOAD_VIDEO));
    EXPECT_EQ(older.client.named(cb::LOAD_VIDEO)[0].args, QList<Value>{"intro"});
}

TEST_F(LegacyCallsTest, OnlyTheCurrentSpeakerPublishesTheSpeakersStream) {
    enterTwo();
    QStringList codes;
    NetStream stream(&ann.nc);
    stream.addEventListener(
        NetStatusEvent::NET_STATUS, platform::ListenerKey{this, "s"},
        [&](platform::Event& e) { codes.append(static_cast<NetStatusEvent&>(e).code()); });
    stream.publish(protocol::SPEAKERS_STREAM, "append");
    ASSERT_TRUE(testsupport::waitFor([&] { return !codes.isEmpty(); }));
    EXPECT_EQ(codes.first(), "NetStream.Publish.BadName");

    ann.nc.call("enterQueue", {}, {"ann"});
    ASSERT_TRUE(ann.client.waitFor(cb::START_SPEAKING));
    codes.clear();
    stream.publish(protocol::SPEAKERS_STREAM, "append");
    ASSERT_TRUE(testsupport::waitFor([&] { return codes.contains(status::PublishStart); }));
}

TEST_F(LegacyCallsTest, RecordedTurnsAndClosingTheDiscussion) {
    enterTwo();
    mod.nc.call("startRecording");
    ann.nc.call("enterQueue", {}, {"ann"});
    ASSERT_TRUE(ann.client.waitFor(cb::START_SPEAKING));
    clock.advance(3000);
    mod.nc.call("interruptAndKickSpeaker");
    ASSERT_TRUE(ann.client.waitFor(cb::DISABLE_SPEAK_BTN));
    ASSERT_TRUE(ann.client.waitFor(cb::STOP_SPEAKING));
    Value list;
    EXPECT_EQ(mod.callAndWait("getSpeakerPlaybackList", {}, &list), std::nullopt);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.at(0)["screenName"], Value("ann"));
    EXPECT_EQ(list.at(0)["duration"], Value(3.0));

    // Closing the discussion sends everyone away, the moderator too.
    mod.nc.call("closeSession");
    ASSERT_TRUE(testsupport::waitFor([&] {
        return ann.codes.contains(status::ConnectClosed) && mod.codes.contains(status::ConnectClosed);
    }));
    EXPECT_TRUE(ann.client.names().contains(cb::CLOSE));
    EXPECT_TRUE(ann.client.names().contains(cb::REDIRECT_TO_LOBBY));
    ASSERT_TRUE(testsupport::waitFor([&] { return room() == nullptr; }));
    EXPECT_EQ(media.app().recordedTurns().value("lobby").size(), 1); // the recording outlives the room
}

// The login object's role flags are the client's own claim: without a ticket they make nobody a
// moderator or an administrator, and what only those may do stays refused.
TEST_F(LegacyCallsTest, SelfDeclaredModeratorsAndAdministratorsAreParticipants) {
    ASSERT_TRUE(ann.login("lobby", "ann", 1));
    OldClient boss("boss.test");
    ASSERT_TRUE(boss.login("lobby", {loginObject("boss", 3), interfaceInfo()}));
    ASSERT_TRUE(testsupport::waitFor([&] { return room() && room()->members().size() == 2; }));
    const LegacyMember* claimed = room()->member(QString("boss"));
    ASSERT_NE(claimed, nullptr);
    EXPECT_FALSE(claimed->isAdmin);
    EXPECT_FALSE(claimed->isModerator);

    EXPECT_NE(boss.callAndWait("ejectUser", {"ann"}), std::nullopt);
    testsupport::runFor(200);
    EXPECT_FALSE(ann.codes.contains(status::ConnectClosed));
    EXPECT_NE(room()->member(QString("ann")), nullptr);

    // With a ticket the same flags hold.
    OldClient mod2("mod2.test");
    ASSERT_TRUE(mod2.login("lobby", "mod2", 2));
    EXPECT_TRUE(room()->member(QString("mod2"))->isModerator);
    EXPECT_EQ(mod2.callAndWait("ejectUser", {"ann"}), std::nullopt);
    EXPECT_TRUE(testsupport::waitFor([&] { return ann.codes.contains(status::ConnectClosed); }));
}

// The older client reads "onBWDone" as (kbit/s, stream name, ...): the name its "checkBandwidth"
// gave comes second, the other figures after it.
TEST_F(LegacyCallsTest, BandwidthCheckAnswersWithTheStreamNameSecond) {
    ASSERT_TRUE(ann.login("lobby", "ann", 1));
    ann.nc.call("checkBandwidth", {}, {"speakers"});
    ASSERT_TRUE(ann.client.waitFor("onBWDone"));
    const QList<Value> args = ann.client.named("onBWDone")[0].args;
    ASSERT_EQ(args.size(), 5);
    EXPECT_TRUE(args[0].isNumber());
    EXPECT_EQ(args[1], Value("speakers"));
    for (int i = 2; i < 5; ++i)
        EXPECT_TRUE(args[i].isNumber()) << i;
    EXPECT_GE(ann.client.named("onBWCheck").size(), 2);
}
