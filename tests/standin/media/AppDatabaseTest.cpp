// The app's own room database fed with what the stand-in sends: a room full of changes applies
// without one error, and the database ends as the server's tables.
#include "standin/media/testing/MediaStandin.h"

#include "roomapi/datamodel/EntityCollection.h"
#include "roomapi/datamodel/PlayedStream.h"
#include "roomapi/datamodel/RoomOwner.h"
#include "roomapi/datamodel/RoomState.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace standin::media::testing {
namespace {

using platform::amf::Value;

// A RoomState database is fed with the events a real client connection receives, and the result is
// compared with the server's tables. The owner supplies only a member ID and no streams, so the
// data is tested without media. Events pass from the RoomClient's onServerCall through apply into
// UpdateState, and errors are collected on the way. A second client makes changes and leaves, so
// that rows are removed as well as added.
class Owner : public roomapi::RoomOwner {
public:
    int id = 0;
    int RoomMemberID() const override { return id; }
    std::shared_ptr<roomapi::PlayedStream> CreateSpeakersQueueNetStream(roomapi::SpeakersQueue&) override {
        return nullptr;
    }
    void DestroySpeakersQueueNetStream(roomapi::SpeakersQueue&,
                                       std::shared_ptr<roomapi::PlayedStream>) override {}
};

TEST_F(MediaStandinTest, TheAppsRoomDatabaseTakesEveryEventTheRoomSends) {
    // The database gets a pointer to the owner, so the owner is declared first and destroyed last.
    Owner owner;
    roomapi::RoomState db(&owner);
    QStringList errors;
    const auto apply = [&](const Value& eventId, const Value& table, const Value& id, const Value& key,
                           const Value& value) {
        // A failing event is noted and the following ones are still applied, so one run shows
        // every error.
        try {
            db.UpdateState(eventId.toInt(), table.toString(), id, key, value);
        } catch (const std::exception& e) {
            errors.append(QString::fromUtf8(e.what()));
        }
    };
    RoomClient app;
    // Set before connecting, so that the events sent while joining reach the database too.
    // "UpdateEvent" carries its five values by position, "UpdateEventBulk" one array of rows with
    // named fields.
    app.onServerCall = [&](const RoomClient::ServerCall& c) {
        if (c.name == QLatin1String("UpdateEvent"))
            apply(c.args.value(0), c.args.value(1), c.args.value(2), c.args.value(3), c.args.value(4));
        else if (c.name == QLatin1String("UpdateEventBulk"))
            for (const Value& r : c.args.value(0).elements())
                apply(r["EventID"], r["TableName"], r["ID"], r["Key"], r["Value"]);
    };
    app.connectTicket(MediaStandin::roomAppUrl() + QStringLiteral("lobby"),
                      QStringLiteral("moderator-ticket"));
    ASSERT_TRUE(app.waitJoined());

    RoomClient other;
    other.connectAnonymous(MediaStandin::roomAppUrl() + QStringLiteral("lobby"), QStringLiteral("Bob"));
    ASSERT_TRUE(other.waitJoined());
    const int me = app.memberId();
    app.call("AddSpeakerToQueue", {me, 1});
    other.call("AddSpeakerToQueue", {other.memberId(), 1});
    other.call("SendTextMessage", {other.memberId(), 1, "hello"});
    other.call("SetRoomMemberHandRaised", {other.memberId(), true});
    other.call("UpdateCamList",
               {other.memberId(), Value::array({Value::object({{"Name", "Cam"}, {"Selected", true}})})});
    app.call("ShowAsset", {0, "Image", "http://127.0.0.1/picture.png", Value::null()});
    app.call("OpenLiveSupportChat", {other.memberId(), me});
    // This takes the app's own entry out of the queue. Bob's entry has to go when he leaves, which
    // is why "Speaker" is expected to end at 0.
    app.call("RemoveRoomMemberFromQueue", {me, 1});
    app.call("StartRoomRecording", {1, "r"});
    other.close();
    // The member count follows from Bob's closing and the recording row from the app's call. They
    // come from separate connections, so neither proves the other has arrived.
    ASSERT_TRUE(waitFor([&] {
        return app.replica().rows("RoomMember").size() == 1 && !app.replica().rows("Recording").empty();
    }));

    // Comparing with an empty list, not just its size, prints the error texts when the check
    // fails.
    EXPECT_EQ(errors, QStringList());
    EXPECT_EQ(app.replica().differences(standin.expectedReplica("lobby", me)), QStringList());
    // Bob's message outlives his member row: one text message remains although only the app's
    // member is left.
    EXPECT_EQ(db.GetCollection("TextMessage")->count(), 1);
    EXPECT_EQ(db.GetCollection("Speaker")->count(), 0);
    EXPECT_EQ(db.GetCollection("Asset")->count(), 1);
    EXPECT_EQ(db.GetCollection("RoomMember")->count(), 1);
}

} // namespace
} // namespace standin::media::testing
