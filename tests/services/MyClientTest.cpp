// The older client's callbacks, called by name as the media client calls them.
#include "LegacyFakes.h"

#include "services/ErrorServices.h"
#include "services/boundary/MyClient.h"
#include "services/events/BandwidthEvent.h"
#include "services/events/CursorEvent.h"
#include "services/events/LoadAssetEvent.h"
#include "services/events/MessageEvent.h"
#include "services/events/RoomMembersEvent.h"
#include "services/events/SpeakersQueueEvent.h"
#include "services/events/VolumeEvent.h"

#include <gtest/gtest.h>

using namespace legacytest;
using services::boundary::MyClient;
namespace ev = services::events;

namespace {

// Every event type the client raises, each with a text form of its payload.
QString describe(const platform::Event& e) {
    // Tries each payload type in turn and falls back to the bare type name. Null texts print as
    // "none" in this branch, so they can be told from empty ones.
    if (auto* m = dynamic_cast<const ev::MessageEvent*>(&e))
        return QStringLiteral("%1 msg=%2 name=%3 chat=%4")
            .arg(e.type, m->Message.isNull() ? "none" : m->Message,
                 m->ScreenName.isNull() ? "none" : m->ScreenName)
            .arg(m->ChatEnabled);
    if (auto* b = dynamic_cast<const ev::BandwidthEvent*>(&e))
        return QStringLiteral("%1 %2 %3").arg(e.type, b->StreamName).arg(b->Bandwidth);
    if (auto* c = dynamic_cast<const ev::CursorEvent*>(&e))
        return QStringLiteral("%1 %2 %3 %4").arg(e.type).arg(c->Visible).arg(c->X).arg(c->Y);
    if (auto* v = dynamic_cast<const ev::VolumeEvent*>(&e))
        return QStringLiteral("%1 %2").arg(e.type).arg(v->VolumeLevel);
    // Null and empty texts both print as nothing here, so an event for a video shows "file=
    // page=".
    if (auto* a = dynamic_cast<const ev::LoadAssetEvent*>(&e))
        return QStringLiteral("%1 video=%2 file=%3 page=%4 at=%5")
            .arg(e.type, a->VideoStream, a->FileName, a->WebPageUrl)
            .arg(a->PlayPosition);
    if (auto* r = dynamic_cast<const ev::RoomMembersEvent*>(&e))
        return QStringLiteral("%1 %2").arg(e.type).arg(r->RoomUsers.size());
    if (auto* s = dynamic_cast<const ev::SpeakersQueueEvent*>(&e))
        return QStringLiteral("%1 %2 %3").arg(e.type).arg(s->Speakers.size()).arg(s->IsChanged);
    return e.type;
}

// Listens for a fixed list of event types and turns each event into a line in raised, which tests
// compare with the expected text. The session is declared before the client, which is built from
// its address.
class MyClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // ErrorServices is reset through a static call, so that nothing left by an earlier test
        // carries over.
        services::ErrorServices::resetForTests();
        // An event whose type is not in this list goes unnoticed, so a callback that should raise
        // nothing is only checked against these types. A new event type has to be added here as
        // well.
        const QStringList types = {"AllMessageUpdate",
                                   "ChatDisable",
                                   "AdminChatOpen",
                                   "AdminChatClose",
                                   "redirectToLobby",
                                   "disableSpeakButton",
                                   "resetStream",
                                   "clearViewers",
                                   "done",
                                   "visibleChange",
                                   "setVideoVolume",
                                   "setSpeakerVolume",
                                   "loadVideo",
                                   "loadFile",
                                   "loadWebPage",
                                   "UpdateAdminRoomMembers",
                                   "UpdateModeratorRoomMembers",
                                   "UpdateObserverRoomMembers",
                                   "UpdateRoomMembers",
                                   "UpdateSpeakersQueue",
                                   "PublicMessageUpdate",
                                   "PrivateMessageUpdate",
                                   "startSpeaking",
                                   "stopSpeaking"};
        // The key pairs the fixture with the type's name, which gives each listener a key of its
        // own.
        for (const QString& t : types)
            client.addEventListener(t, platform::ListenerKey{this, t.toUtf8()}, [this](platform::Event& e) {
                EXPECT_FALSE(e.bubbles);
                EXPECT_FALSE(e.cancelable);
                raised.append(describe(e));
            });
    }

    FakeSession session;
    MyClient client{&session};
    QStringList raised;
};

} // namespace

TEST_F(MyClientTest, EveryCallbackRaisesItsEventWithItsArguments) {
    // Two entries, so the member callbacks below should report a count of 2.
    const Value list =
        Value::array({Value::object({{"screenName", "ann"}}), Value::object({{"screenName", "bob"}})});
    struct Case {
        const char* callback;
        QList<Value> args;
        QString event; // empty: raises nothing
    };
    // Some rows show how arguments are mapped. onBWDone gets five, and its event shows the second
    // and the first: "done speakers 512.5". chatDisable passes its flag on unchanged, so true
    // gives chat=1. loadVideo starts at 0, while loadVideo_01 takes the position as its second
    // argument, here 12.5.
    const Case cases[] = {
        {"setHistory", {"a: hi"}, "AllMessageUpdate msg=a: hi name=none chat=0"},
        {"chatDisable", {true}, "ChatDisable msg=none name=none chat=1"},
        {"chatAdmin", {"mod"}, "AdminChatOpen msg=none name=mod chat=0"},
        {"chatAdminClose", {"mod"}, "AdminChatClose msg=none name=mod chat=0"},
        {"redirectToLobby", {}, "redirectToLobby"},
        {"disableSpeakBtn", {}, "disableSpeakButton"},
        {"resetStream", {}, "resetStream"},
        {"clearViewers", {}, "clearViewers"},
        {"updateFiles", {}, ""},
        {"setScaling", {true}, ""},
        {"handInput", {true}, ""},
        {"onBWDone", {512.5, "speakers", 64, 1000, 3}, "done speakers 512.5"},
        {"selectText", {Value::array({1, 2})}, ""},
        {"showCursor", {true}, "visibleChange 1 0 0"},
        {"setVideoVolume", {40}, "setVideoVolume 40"},
        {"setSpeakerVolume", {60}, "setSpeakerVolume 60"},
        {"loadVideo", {"clip"}, "loadVideo video=clip file= page= at=0"},
        {"loadFile", {"deck.pdf"}, "loadFile video= file=deck.pdf page= at=0"},
        {"loadWebpage", {"https://example.org/"}, "loadWebPage video= file= page=https://example.org/ at=0"},
        {"startPlaying", {}, ""},
        {"close", {}, ""},
        {"muteUser", {"ann"}, ""},
        {"ejectUser", {"bob"}, ""},
        {"updateServerInterface_01", {Value::object()}, ""},
        {"updateAdmins_01", {list}, "UpdateAdminRoomMembers 2"},
        {"updateModerators_01", {list}, "UpdateModeratorRoomMembers 2"},
        {"updateObservers_01", {list}, "UpdateObserverRoomMembers 2"},
        {"loadVideo_01", {"clip", 12.5}, "loadVideo video=clip file= page= at=12.5"},
        {"updateRoom", {list}, "UpdateRoomMembers 2"},
        {"speakersFromSrvr", {Value::array({"ann"}), true}, "UpdateSpeakersQueue 1 1"},
        {"msgFromSrvr", {"ann: hi"}, "PublicMessageUpdate msg=ann: hi name=none chat=0"},
        {"msgFromSrvrPrivate", {"mod: psst", "mod"}, "PrivateMessageUpdate msg=mod: psst name=mod chat=0"},
        {"startSpeaking", {}, "startSpeaking"},
        {"stopSpeaking", {}, "stopSpeaking"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.callback);
        // The rows share this list, so it is emptied before each call.
        raised.clear();
        ASSERT_TRUE(client.hasOperation(c.callback));
        EXPECT_TRUE(client.invoke(c.callback, c.args).isUndefined());
        // Compares the whole list, so a second, unwanted event fails the row as well.
        EXPECT_EQ(raised, c.event.isEmpty() ? QStringList{} : QStringList{c.event});
    }
    EXPECT_FALSE(client.hasOperation("notACallback"));
}

// What a hostile server sends in place of the texts and numbers reads as none, never as a crash.
TEST_F(MyClientTest, ArgumentsOfTheWrongKindReadAsNone) {
    // Neither the number nor the object is turned into text. Both read as null, and the event is
    // still raised.
    client.invoke("msgFromSrvrPrivate", {42, Value::object()});
    // A text that is no number becomes NaN and not 0, which would look like a real volume.
    client.invoke("setVideoVolume", {"loud"});
    client.invoke("updateRoom", {"not a list"});
    // Missing arguments read like wrong ones: an empty list and false.
    client.invoke("speakersFromSrvr", {});
    EXPECT_EQ(raised, (QStringList{"PrivateMessageUpdate msg=none name=none chat=0", "setVideoVolume nan",
                                   "UpdateRoomMembers 0", "UpdateSpeakersQueue 0 0"}));
}

// The count belongs to the client object and goes up with each call, with or without an argument:
// 1, then 2, and 1 again from a fresh client.
TEST_F(MyClientTest, BandwidthChecksAreAnsweredWithACount) {
    EXPECT_EQ(client.invoke("onBWCheck", {Value::null()}), Value(1.0));
    EXPECT_EQ(client.invoke("onBWCheck", {}), Value(2.0));
    EXPECT_EQ(MyClient(&session).invoke("onBWCheck", {}), Value(1.0)); // a new client counts again
}

// The screen name goes to its own session field, while the object's fields, the ticket among them,
// are stored as the user. isModerator is false in a new FakeSession, so true here comes from the
// call.
TEST_F(MyClientTest, UpdateUserNamesTheUserAndStoresTheObject) {
    client.invoke("updateUser",
                  {Value::object({{"screenName", "ann"}, {"isModerator", true}, {"ticket", "T-1"}})});
    EXPECT_EQ(session.screenName, "ann");
    EXPECT_EQ(session.user.value("isModerator"), true);
    EXPECT_EQ(session.user.value("ticket"), "T-1");
}

// The server sending the user away (an ejection of this user, the discussion closed, the lobby)
// is what stops the older client from logging in again.
TEST_F(MyClientTest, DismissalComesFromTheUsersOwnEjectionTheCloseAndTheLobby) {
    // Ejection is judged by name, so the session needs one before ejectUser is called.
    session.screenName = "ann";
    int dismissed = 0;
    client.setDismissalHandler([&] { ++dismissed; });
    client.invoke("ejectUser", {"bob"});
    EXPECT_EQ(dismissed, 0);
    client.invoke("ejectUser", {"ann"});
    client.invoke("close", {});
    client.invoke("redirectToLobby", {});
    // One for the user's own ejection, one for the close and one for the lobby; bob's ejection
    // added none.
    EXPECT_EQ(dismissed, 3);
}

// The trace has to stay useful, with the callback and the screen name readable, while the ticket,
// visa and session ID are kept out. These three values share the word SECRET, so one search covers
// them, and they sit in an object inside a list, so hiding has to reach nested values.
TEST_F(MyClientTest, TracesHideTheMembersCredentials) {
    const QString trace =
        MyClient::traceOf("updateRoom", {Value::array({Value::object({{"screenName", "ann"},
                                                                      {"ticket", "T-SECRET"},
                                                                      {"visa", "V-SECRET"},
                                                                      {"sessionID", "S-SECRET"}})})});
    EXPECT_TRUE(trace.startsWith("MyClient.updateRoom(")) << trace.toStdString();
    EXPECT_TRUE(trace.contains("ann"));
    EXPECT_FALSE(trace.contains("SECRET")) << trace.toStdString();
}
