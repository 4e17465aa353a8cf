// Connecting to the room application: the greeting, who is let in as what, and who is refused.
#include "standin/media/testing/MediaStandin.h"

#include "platform/core/Clock.h"
#include "platform/rtmp/NetConnection.h"

#include <gtest/gtest.h>

namespace standin::media::testing {
namespace {

using platform::amf::Value;
namespace status = platform::rtmp::status;

// The room name is appended with nothing in between, so roomAppUrl() has to end in its own
// separator.
QString lobby() {
    return MediaStandin::roomAppUrl() + QStringLiteral("lobby");
}

// The member's own row and its group's position in the key frame it received.
struct Seen {
    Value row;
    // Counted from 0. It stays -1 when no link names the member, and becomes -1 when the link
    // names a group that is not in the replica.
    int groupPosition = -1;
};
// Needs a client that has joined, as both the row and the links are looked up by the member ID the
// server gave it.
Seen ownRow(const RoomClient& c) {
    Seen s;
    s.row = c.replica().rows("RoomMember")[c.memberId()];
    // The position is the index in the order the replica lists its groups, not the group's ID, so
    // the tests do not depend on how IDs are handed out.
    QList<int> groups;
    for (const auto& [id, g] : c.replica().rows("Group"))
        groups.append(id);
    // The GroupID is read as text and then turned into a number to match the integer row IDs. If
    // several links named the member, the last one would count.
    for (const auto& [id, link] : c.replica().rows("Group_RoomMember"))
        if (link["RoomMemberID"].toInt() == c.memberId())
            s.groupPosition = int(groups.indexOf(link["GroupID"].toString().toInt()));
    return s;
}

TEST_F(MediaStandinTest, ConnectGetsWhoAmITimeStampAndAKeyFrameParentsFirst) {
    RoomClient c;
    c.connectAnonymous(lobby(), QStringLiteral("Ann"));
    ASSERT_TRUE(c.waitJoined());
    EXPECT_EQ(c.status(), status::ConnectSuccess);
    EXPECT_EQ(c.transportKind(), QStringLiteral("tcp"));

    const auto calls = c.serverCalls();
    // An ASSERT, because the lines below index up to calls[2] and must not run on a shorter list.
    ASSERT_GE(calls.size(), 3);
    EXPECT_EQ(calls[0].name, QStringLiteral("WhoAmI"));
    EXPECT_EQ(calls[0].args, QList<Value>{c.memberId()});
    EXPECT_EQ(calls[1].name, QStringLiteral("TimeStamp"));
    const double serverNow = calls[1].args.value(0).toDouble();
    // The clock counts milliseconds, so it is divided by 1000 before comparing. A server that sent
    // milliseconds would be off by a factor of about 1000, far outside the 5 seconds allowed.
    EXPECT_NEAR(serverNow, platform::Clock::instance().now() / 1000.0, 5.0) << "seconds, not ms";
    EXPECT_EQ(calls[2].name, QStringLiteral("UpdateEventBulk"));

    // Every table cleared, then every row, each parent before what names it.
    EXPECT_EQ(parentBeforeChildViolations(c.keyFrame()), QStringList());
    EXPECT_EQ(c.replica().errors(), QStringList());
    for (const Value& r : c.keyFrame()) {
        ASSERT_TRUE(r["EventID"].isInt());
        ASSERT_TRUE(r["TimeStamp"].isNumber());
        ASSERT_TRUE(r["ID"].isNull() || r["ID"].isString()) << r.toDebugString().toStdString();
    }
    // What a fresh room holds: four groups in order, a chat channel, a queue with its stream,
    // and the member itself.
    EXPECT_EQ(c.replica().rows("Group").size(), 4u);
    EXPECT_EQ(c.replica().rows("SpeakersQueue").size(), 1u);
    // Lists are compared element by element, so this pins the order of the fields as well as their
    // names.
    EXPECT_EQ(c.replica().rows("SpeakersQueue").begin()->second.keys(),
              QStringList({"ID", "Name", "DefaultSpeakerTime", "ChatChannelID", "FMSStreamID", "Enabled"}))
        << "the client's queue rows take no other field";
    const Seen me = ownRow(c);
    EXPECT_EQ(me.row["Name"], Value("Ann"));
    EXPECT_EQ(me.row["Type"], Value("Participant"));
    // Third of the four groups. The role cases in the next test expect the same place for a
    // participant.
    EXPECT_EQ(me.groupPosition, 2);
    // The server's tables are asked for as this member should see them, since a replica may
    // rightly differ between members, as with another member's ticket.
    EXPECT_EQ(c.replica().differences(standin.expectedReplica("lobby", c.memberId())), QStringList());
}

// An anonymous claim to a higher role is not refused: the member is let in, but as a participant.
// Each case checks this in three places that have to agree, the row's Type, the group it is linked
// to, and its Name.
TEST_F(MediaStandinTest, RolesAboveParticipantNeedATicket) {
    struct Case {
        const char* what;
        // A function rather than arguments, so that one table can hold both anonymous and ticket
        // connects.
        std::function<void(RoomClient&)> connect;
        const char* type;
        int group;
        const char* name;
    };
    // Roles 3 and 2 both end as Participant in group 2, while role 0 is honoured as Observer in
    // group 3. The ticket cases send no screen name, so the names expected there can only come
    // from the ticket.
    const Case cases[] = {
        {"anonymous claiming administrator", [](RoomClient& c) { c.connectAnonymous(lobby(), "Mallory", 3); },
         "Participant", 2, "Mallory"},
        {"anonymous claiming moderator", [](RoomClient& c) { c.connectAnonymous(lobby(), "Mo", 2); },
         "Participant", 2, "Mo"},
        {"anonymous observer", [](RoomClient& c) { c.connectAnonymous(lobby(), "Quiet", 0); }, "Observer", 3,
         "Quiet"},
        {"administrator ticket", [](RoomClient& c) { c.connectTicket(lobby(), "admin-ticket"); },
         "Administrator", 0, "Ada Admin"},
        {"moderator ticket", [](RoomClient& c) { c.connectTicket(lobby(), "moderator-ticket"); }, "Moderator",
         1, "Max Moderator"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A new client for each case, so no replica or member ID is left over from the case
        // before.
        RoomClient c;
        k.connect(c);
        ASSERT_TRUE(c.waitJoined());
        const Seen me = ownRow(c);
        EXPECT_EQ(me.row["Type"], Value(k.type));
        EXPECT_EQ(me.groupPosition, k.group);
        EXPECT_EQ(me.row["Name"], Value(k.name));
    }
}

TEST(MediaStandinRefusals, MalformedConnectsUnknownTicketsAndRoomsAreRefused) {
    MediaStandin::Options o;
    // With a fixed list a connect cannot bring a new room into being, which is what makes
    // "elsewhere" a refusal.
    o.rooms.fixedRooms = true;
    o.rooms.rooms = {QStringLiteral("lobby")};
    MediaStandin standin(o);
    // Takes Values and not typed parameters, so a case can put a null, a number or a text where
    // another type belongs.
    const auto anon = [](Value name, Value role) {
        return QList<Value>{Value::object({{"Type", "Anonymous"}, {"ScreenName", name}, {"Role", role}})};
    };
    struct Case {
        const char* what;
        QString url;
        QList<Value> args;
        QString code;
    };
    const QString app = MediaStandin::roomAppUrl();
    // Two codes are told apart. Bad arguments and an unlisted room give ConnectRejected; an
    // address without a room, or one under another application, gives ConnectInvalidApp even
    // though its arguments are good.
    const Case cases[] = {
        {"no argument object", app + "lobby", {}, status::ConnectRejected},
        {"a text instead of an object", app + "lobby", {"Anonymous"}, status::ConnectRejected},
        {"unknown type", app + "lobby", {Value::object({{"Type", "Guest"}})}, status::ConnectRejected},
        {"screen name missing", app + "lobby", anon(Value(), 1), status::ConnectRejected},
        {"screen name blank", app + "lobby", anon("   ", 1), status::ConnectRejected},
        {"screen name a number", app + "lobby", anon(7, 1), status::ConnectRejected},
        {"screen name too long", app + "lobby", anon(QString(65, 'x'), 1), status::ConnectRejected},
        {"role a text", app + "lobby", anon("Ann", "3"), status::ConnectRejected},
        {"session id a number",
         app + "lobby",
         {Value::object({{"Type", "Anonymous"}, {"ScreenName", "Ann"}, {"Role", 1}, {"SessionID", 5}})},
         status::ConnectRejected},
        {"unknown ticket",
         app + "lobby",
         {Value::object({{"Type", "Ticket"}, {"Ticket", "forged"}})},
         status::ConnectRejected},
        {"ticket not text",
         app + "lobby",
         {Value::object({{"Type", "Ticket"}, {"Ticket", 42}})},
         status::ConnectRejected},
        {"room not in the list", app + "elsewhere", anon("Ann", 1), status::ConnectRejected},
        {"no room at all", app, anon("Ann", 1), status::ConnectInvalidApp},
        {"another application", MediaStandin::mediaHost() + "/Other/lobby", anon("Ann", 1),
         status::ConnectInvalidApp},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        RoomClient c;
        c.connect(k.url, k.args);
        ASSERT_TRUE(c.waitForStatus());
        EXPECT_EQ(c.status(), k.code);
        // A refused client hears nothing but the status: no WhoAmI, no time stamp and no key
        // frame.
        EXPECT_TRUE(c.serverCalls().isEmpty());
    }
    // The listed room exists although nobody got in, and the refused connect to "elsewhere" left
    // no room behind.
    ASSERT_NE(standin.room("lobby"), nullptr);
    EXPECT_TRUE(standin.room("lobby")->members().isEmpty());
    EXPECT_EQ(standin.room("elsewhere"), nullptr);
    // The refusal says why.
    RoomClient c;
    c.connect(app + "lobby", {Value::object({{"Type", "Ticket"}, {"Ticket", "forged"}})});
    ASSERT_TRUE(c.waitForStatus());
    EXPECT_EQ(c.statusInfo()["application"]["Reason"], Value("Unknown ticket."));
}

TEST_F(MediaStandinTest, BlockedRtmpFallsBackToRtmptAtTheAddressWithoutPort) {
    standin.blockRtmp();
    RoomClient blocked;
    blocked.connectAnonymous(lobby(), QStringLiteral("Ann"));
    ASSERT_TRUE(blocked.waitForStatus());
    // ConnectFailed and not ConnectRejected: the room never got to judge the arguments.
    EXPECT_EQ(blocked.status(), status::ConnectFailed);

    // The test itself does the falling back, by connecting a second client to the rtmpt address.
    RoomClient c;
    c.connectAnonymous(MediaStandin::rtmptRoomAppUrl() + QStringLiteral("lobby"), QStringLiteral("Ann"));
    ASSERT_TRUE(c.waitJoined());
    EXPECT_EQ(c.transportKind(), QStringLiteral("rtmpt"));
    EXPECT_EQ(parentBeforeChildViolations(c.keyFrame()), QStringList());
    // The line travels up as a call and comes back as a table row, so the tunnel is seen to carry
    // both directions after the join as well.
    c.call(QStringLiteral("SendTextMessage"), {c.memberId(), 1, QStringLiteral("over the tunnel")});
    ASSERT_TRUE(waitFor([&] { return c.replica().rows("TextMessage").size() == 1; }));
}

// A session id is anyone's to send: it never pushes out a member whose connection is alive. A
// ticket is a credential, and its holder's new connection replaces the old one.
TEST_F(MediaStandinTest, ALiveMemberIsReplacedByItsTicketAndNotByItsSessionId) {
    RoomClient admin;
    // Uses the general connect() because the ticket has to go out together with a session ID,
    // which the impostor then repeats.
    admin.connect(
        lobby(),
        {Value::object({{"Type", "Ticket"}, {"Ticket", "admin-ticket"}, {"SessionID", "SESSION-1"}})});
    ASSERT_TRUE(admin.waitJoined());
    RoomClient impostor;
    impostor.connectAnonymous(lobby(), QStringLiteral("Ann"), 1, QStringLiteral("SESSION-1"));
    ASSERT_TRUE(impostor.waitJoined());
    // That something does not happen cannot be waited for, so the server gets 200 ms in which it
    // could have dropped the administrator.
    runFor(200);
    EXPECT_EQ(admin.status(), status::ConnectSuccess);
    EXPECT_EQ(standin.room("lobby")->members().size(), 2);

    RoomClient again;
    again.connectTicket(lobby(), QStringLiteral("admin-ticket"));
    ASSERT_TRUE(again.waitJoined());
    ASSERT_TRUE(waitFor([&] { return admin.status() == status::ConnectClosed; }));
    // Still two: the impostor and the new administrator connection, with the old one gone.
    EXPECT_EQ(standin.room("lobby")->members().size(), 2);
    // The new connection does not take over the old member ID; if it did, this row would still be
    // there.
    EXPECT_FALSE(again.replica().rows("RoomMember").count(admin.memberId()));
}

} // namespace
} // namespace standin::media::testing
