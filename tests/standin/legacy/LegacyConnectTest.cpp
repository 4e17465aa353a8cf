// Logging in to the older room application as the older client does: AMF0, the login object and
// the interface flags; tickets, playback, refusals.
#include "LegacyFixture.h"

using namespace standin::legacy;
using namespace standin::legacy::testing;

namespace {
// Each test connects one or more OldClient objects to the fixture's server and judges the result
// from two sides. The client side is what was recorded: status codes, callbacks by name, and
// answers to calls. The server side is the room found through room() or media.app(). Connects and
// callbacks arrive asynchronously, so a test waits for a code, a callback or a room state before
// it reads the lists. A login goes in either as a plain login object or as a ticket, which the
// server must already know.
class LegacyConnectTest : public LegacyTest {};
} // namespace

TEST_F(LegacyConnectTest, ServerLoginGetsTheMembersFirstCallbacksInAmf0) {
    OldClient ann("ann.test");
    // Role 3 is above participant, so the fixture issues "ann-ticket" and the login object holds
    // only that ticket. The name and the administrator flag checked below therefore come from the
    // server's ticket holder.
    ASSERT_TRUE(ann.login("lobby", "ann", 3));
    EXPECT_EQ(ann.nc.objectEncoding(), 0);
    // The checks that follow read the recorded calls without waiting, so they rely on this
    // callback arriving after the others of the login.
    ASSERT_TRUE(ann.client.waitFor(protocol::callback::SET_HISTORY));

    const auto user = ann.client.named(protocol::callback::UPDATE_USER);
    // Fatal, because the next lines index user[0].
    ASSERT_EQ(user.size(), 1);
    EXPECT_EQ(user[0].args.value(0)["screenName"], Value("ann"));
    EXPECT_EQ(user[0].args.value(0)["isAdmin"], Value(true));
    EXPECT_EQ(user[0].args.value(0)["isObserver"], Value(false));
    EXPECT_FALSE(user[0].args.value(0).contains("sessionID")); // none was sent
    EXPECT_EQ(ann.client.named(protocol::callback::UPDATE_SERVER_INTERFACE).size(), 1);
    EXPECT_EQ(ann.client.named(protocol::callback::SET_HISTORY)[0].args, QList<Value>{""});

    // What the client asks for right after its login.
    ann.nc.call("updateRoom");
    ann.nc.call("updateSpeakers");
    // Only the answer to the second call is waited for. The layout and the administrators belong
    // to the first call and are read without a wait of their own, so the order of the two calls
    // matters.
    ASSERT_TRUE(ann.client.waitFor(protocol::callback::SPEAKERS_FROM_SERVER));
    const auto layout = ann.client.named(protocol::callback::UPDATE_ROOM);
    ASSERT_FALSE(layout.isEmpty());
    ASSERT_EQ(layout.last().args.value(0).size(), 1);
    EXPECT_EQ(layout.last().args.value(0).at(0)["screenName"], Value("ann"));
    EXPECT_EQ(ann.client.named(protocol::callback::UPDATE_ADMINS).last().args.value(0).size(), 1);
    EXPECT_EQ(ann.client.named(protocol::callback::SPEAKERS_FROM_SERVER)[0].args,
              (QList<Value>{Value::array(), false}));

    ASSERT_NE(room(), nullptr);
    EXPECT_EQ(room()->members().size(), 1);
    EXPECT_TRUE(room()->members()[0]->isAdmin);
}

TEST_F(LegacyConnectTest, InterfaceFlagsDecideTheListCallbacks) {
    OldClient old("old.test");
    // The list overload of login() is used here because the one taking a role always sends
    // interfaceInfo() with its flags on; this client needs them all false.
    ASSERT_TRUE(old.login("lobby", {loginObject("old", 1), interfaceInfo(false)}));
    OldClient ann("ann.test");
    ASSERT_TRUE(ann.login("lobby", "ann", 2));
    old.nc.call("updateRoom");
    ann.nc.call("updateRoom");
    ASSERT_TRUE(ann.client.waitFor(protocol::callback::UPDATE_MODERATORS, 2));
    // That a callback is missing means little until something has arrived, so a layout is awaited
    // before the two isEmpty() checks.
    ASSERT_TRUE(old.client.waitFor(protocol::callback::UPDATE_ROOM));
    EXPECT_TRUE(old.client.named(protocol::callback::UPDATE_MODERATORS).isEmpty());
    EXPECT_TRUE(old.client.named(protocol::callback::UPDATE_SERVER_INTERFACE).isEmpty());
    EXPECT_EQ(
        ann.client.named(protocol::callback::UPDATE_MODERATORS).last().args.value(0).at(0)["screenName"],
        Value("ann"));
}

TEST_F(LegacyConnectTest, RefusedConnects) {
    // The expected code tells where a connect fails. The first three cases have a path the server
    // does not take and end in ConnectInvalidApp; the rest have an accepted path but a bad login
    // and end in ConnectRejected. A third path part is accepted as "playback" but not as "extra".
    struct Case {
        const char* what;
        QString path;
        QList<Value> args;
        QString code;
    } cases[] = {
        {"other application", "Other/lobby", {loginObject("ann", 1)}, status::ConnectInvalidApp},
        {"no room", "Classic", {loginObject("ann", 1)}, status::ConnectInvalidApp},
        {"deeper path", "Classic/lobby/extra", {loginObject("ann", 1)}, status::ConnectInvalidApp},
        {"no login object", "Classic/lobby", {}, status::ConnectRejected},
        {"blank screen name", "Classic/lobby", {loginObject("  ", 1)}, status::ConnectRejected},
        {"screen name too long",
         "Classic/lobby",
         {loginObject(QString(65, 'x'), 1)},
         status::ConnectRejected},
        {"screen name a number",
         "Classic/lobby",
         {Value::object({{"screenName", 7}})},
         status::ConnectRejected},
        {"unknown ticket",
         "Classic/lobby",
         {Value::object({{"ticket", "nope"}, {"sessionID", "S"}})},
         status::ConnectRejected},
        {"playback without name", "Classic/lobby/playback", {Value::object()}, status::ConnectRejected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new client for each case starts with an empty code list, so first() is the outcome of
        // this connect even if closing adds further codes. Its destructor closes the connection
        // before the next case reuses the host name.
        OldClient client("x.test");
        client.nc.connect(client.url(c.path), c.args);
        ASSERT_TRUE(testsupport::waitFor([&] { return !client.codes.isEmpty(); }));
        EXPECT_EQ(client.codes.first(), c.code);
    }
    // A refused connect must not leave a room behind, whichever check refused it.
    EXPECT_TRUE(media.app().roomPaths().isEmpty());
}

TEST_F(LegacyConnectTest, TicketLoginNamesTheMemberAndItsUserObjectLogsInAgain) {
    // The flags after the name are moderator, observer and administrator, in the order the fixture
    // fills a TicketHolder, so bob is a moderator only.
    media.app().addTicket("T-42", {"bob", true, false, false});
    OldClient bob("bob.test");
    ASSERT_TRUE(
        bob.login("lobby", {Value::object({{"ticket", "T-42"}, {"sessionID", "S-1"}}), interfaceInfo()}));
    ASSERT_TRUE(bob.client.waitFor(protocol::callback::UPDATE_USER));
    const Value user = bob.client.named(protocol::callback::UPDATE_USER)[0].args.value(0);
    EXPECT_EQ(user["screenName"], Value("bob"));
    EXPECT_EQ(user["isModerator"], Value(true));
    EXPECT_EQ(user["sessionID"], Value("S-1"));

    // After a closure the older client logs in again with the object "updateUser" gave it.
    bob.nc.close();
    // The room goes away once its only member has left. Without this wait the second login could
    // find the first bob still there, and members()[0] below might be the old member.
    ASSERT_TRUE(testsupport::waitFor([&] { return room() == nullptr; }));
    OldClient again("bob2.test");
    // The user object goes back unchanged and no ticket is added, so the member's ticket "T-42"
    // checked at the end must have been found through that object.
    ASSERT_TRUE(again.login("lobby", {user, interfaceInfo()}));
    ASSERT_TRUE(again.client.waitFor(protocol::callback::UPDATE_USER));
    EXPECT_EQ(again.client.named(protocol::callback::UPDATE_USER)[0].args.value(0)["screenName"],
              Value("bob"));
    ASSERT_NE(room(), nullptr);
    EXPECT_EQ(room()->members()[0]->ticket, "T-42");
}

TEST_F(LegacyConnectTest, PlaybackLoginSendsOnlyTheScreenName) {
    OldClient viewer("viewer.test");
    viewer.nc.connect(viewer.url("Classic/Lobby/playback"), {Value::object({{"screenName", "viewer"}})});
    ASSERT_TRUE(testsupport::waitFor([&] { return !viewer.codes.isEmpty(); }));
    ASSERT_EQ(viewer.codes.first(), status::ConnectSuccess);
    ASSERT_TRUE(viewer.joinObjects());
    Value list;
    // A nullopt means that no error came back; list is filled only by a result. A refusal returns
    // the error's description instead, as "nextSpeaker" shows.
    EXPECT_EQ(viewer.callAndWait("getSpeakerPlaybackList", {}, &list), std::nullopt);
    EXPECT_TRUE(list.isArray());
    // A playback member is no member of the live room and moderates nothing.
    EXPECT_EQ(viewer.callAndWait("nextSpeaker", {}), QString("'nextSpeaker' is not for playback."));
    EXPECT_EQ(room(), nullptr);
    EXPECT_NE(media.app().room("Classic/Lobby/playback"), nullptr);
}
