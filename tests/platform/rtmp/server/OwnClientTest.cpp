/*
 * Runs the project's own NetConnection, NetStream and SharedObject against the fixture's Server
 * over loopback, so both ends of the protocol are checked against each other. A test opens one or
 * two connections, acts on one side, then polls until the effect shows on the other side: in the
 * server's registries, in the TestApp log or in the callbacks of a client object. There is no
 * ordering between two connections, so a step that depends on another user's earlier step first
 * waits until the server shows that step done.
 */
#include "ServerFixture.h"

#include "platform/rtmp/NetConnection.h"
#include "platform/rtmp/NetStream.h"
#include "platform/rtmp/SharedObject.h"

using namespace rtmptest;

namespace {

// Our own client against our own server, over plain RTMP.
class OwnClientTest : public ServerTest {
protected:
    // Returns a connection whose first status code has already arrived. The wait ends on whatever
    // code comes first, so a refused connect shows up as a wrong code in the comparison, not as a
    // timeout. Later codes go on collecting in the same list.
    std::unique_ptr<NetConnection> connect(const QList<amf::Value>& args = {}) {
        auto nc = std::make_unique<NetConnection>();
        auto* codes = &m_codes[nc.get()];
        nc->addEventListener(NetStatusEvent::NET_STATUS, ListenerKey{codes, "s"},
                             [codes](Event& e) { *codes << static_cast<NetStatusEvent&>(e).code(); });
        nc->connect(QStringLiteral("rtmp://127.0.0.1:%1/room/lobby").arg(server.port()), args);
        EXPECT_TRUE(waitFor([&] { return !codes->isEmpty(); }));
        EXPECT_EQ(codes->value(0), status::ConnectSuccess);
        return nc;
    }
    QStringList& codes(NetConnection* nc) { return m_codes[nc]; }

private:
    // The listeners hold pointers to the lists in here. A std::map leaves its values in place when
    // others are inserted, so a second connect() does not invalidate the first listener's pointer;
    // a container that moves its values would. The connections are locals of the test bodies and
    // are gone before this member is.
    std::map<NetConnection*, QStringList> m_codes;
};

} // namespace

TEST_F(OwnClientTest, CallsBothWaysWithAmf3Arguments) {
    // Runs on the server's side, so the encoding checked here is what the server understood, while
    // the check on the connection below is what the client settled on.
    app.callHook = [](ServerClient& c, const QString& name, const QList<amf::Value>& args) {
        EXPECT_EQ(c.objectEncoding(), 3);
        return CallResult::result(amf::Value::typedObject("Reply", {{"echo", args.value(0)}, {"n", 7}}));
    };
    // Declared before the connection that is given its address, so it is destroyed after it.
    FunctionClient inApi;
    QList<amf::Value> whoAmI;
    inApi.on("TimeStamp",
             [](const QList<amf::Value>& args) { return amf::Value(args.value(0).toDouble() + 1); });
    inApi.onCall("WhoAmI", [&](const QList<amf::Value>& args) { whoAmI = args; });
    // The call goes out from inside onConnected, with no responder, so no answer is awaited.
    app.connectedHook = [](ServerClient& c) { c.call("WhoAmI", std::nullopt, {12}); };

    // Built by hand and not with connect(), because the client object must be set before
    // connecting: the server calls WhoAmI as soon as the connection is accepted.
    auto nc = std::make_unique<NetConnection>();
    nc->setClient(&inApi);
    QStringList codes;
    nc->addEventListener(NetStatusEvent::NET_STATUS, ListenerKey{&codes, "s"},
                         [&](Event& e) { codes << static_cast<NetStatusEvent&>(e).code(); });
    nc->connect(QStringLiteral("rtmp://127.0.0.1:%1/room/lobby").arg(server.port()),
                {amf::Value::object({{"Type", "Anonymous"}, {"ScreenName", "ann"}})});
    ASSERT_TRUE(waitFor([&] { return !codes.isEmpty(); }));
    ASSERT_EQ(codes.value(0), status::ConnectSuccess);
    EXPECT_EQ(nc->objectEncoding(), 3);
    EXPECT_EQ(app.lastArgs.value(0)["ScreenName"].toString(), "ann");
    ASSERT_TRUE(waitFor([&] { return !whoAmI.isEmpty(); }));
    EXPECT_EQ(whoAmI[0].toInt(), 12);

    amf::Value reply;
    // "hi" comes back as the echo property of a typed object, so the class name has to survive the
    // trip as well as the values.
    nc->call("SendTextMessage", Responder{[&](const amf::Value& v) { reply = v; }, {}}, {"hi"});
    ASSERT_TRUE(waitFor([&] { return reply.isObject(); }));
    EXPECT_EQ(reply.className(), "Reply");
    EXPECT_EQ(reply["echo"].toString(), "hi");

    // The opposite direction: the server calls, the client's handler returns its argument plus
    // one, and 41.5 comes back as 42.5.
    amf::Value stamp;
    server.clients()[0]->call("TimeStamp",
                              ServerClient::Responder{[&](const amf::Value& v) { stamp = v; }, {}}, {41.5});
    ASSERT_TRUE(waitFor([&] { return stamp.isNumber(); }));
    EXPECT_DOUBLE_EQ(stamp.toDouble(), 42.5);

    // Closing from the client side reaches the application.
    nc->close();
    EXPECT_TRUE(waitFor([&] { return app.log.contains("disconnect room/lobby"); }));
}

TEST_F(OwnClientTest, PublishedStreamAndItsDataMessagesReachAPlayer) {
    auto pubConn = connect();
    auto playConn = connect();
    NetStream pub(pubConn.get());
    pub.publish("speaker", "append");
    // The player connects separately, so the publish must be known to the server before play is
    // sent.
    ASSERT_TRUE(waitFor([&] { return server.streams().isPublished("speaker"); }));
    EXPECT_TRUE(app.log.contains("publish speaker append"));

    FunctionClient receiver;
    QList<amf::Value> metadata, videoInfo;
    receiver.onCall("onMetaData", [&](const QList<amf::Value>& a) { metadata << a.value(0); });
    receiver.onCall("onVideoInfo", [&](const QList<amf::Value>& a) { videoInfo << a.value(0); });
    NetStream play(playConn.get());
    play.setClient(&receiver);
    QList<MediaMessage> media;
    play.onMedia = [&](const MediaMessage& m) { media << m; };
    play.play("speaker", -1);
    // Messages relayed before the player is listed would not reach it live, so nothing is sent
    // until the server has it among the stream's players.
    ASSERT_TRUE(waitFor([&] {
        return server.streams().find("speaker") && !server.streams().find("speaker")->players.isEmpty();
    }));

    // The wrapper handler is consumed on the way: the player's onMetaData is called with the array
    // as its first argument.
    pub.send("@setDataFrame", {"onMetaData", amf::Value::ecmaArray({{"width", 640.0}})});
    // The high four bits of the first byte mark a key frame, which is what a new player's video
    // has to begin with. The length 4 is that byte plus three letters.
    pub.appendVideo(0, QByteArray("\x12"
                                  "key",
                                  4));
    pub.appendAudio(0, QByteArray("\x52"
                                  "nelly",
                                  6));
    pub.send("onVideoInfo", {amf::Value::object({{"Width", 640}, {"Orientation", "landscape"}})});
    // Metadata and onVideoInfo go to the receiver object, so just the video and the audio count as
    // media, in the order they were sent.
    ASSERT_TRUE(waitFor([&] { return media.size() == 2 && !videoInfo.isEmpty() && !metadata.isEmpty(); }));
    EXPECT_EQ(metadata[0]["width"].toDouble(), 640);
    EXPECT_EQ(videoInfo[0]["Orientation"].toString(), "landscape");
    EXPECT_EQ(media[0].kind, MediaMessage::Video);
    EXPECT_EQ(media[1].body, QByteArray("\x52"
                                        "nelly",
                                        6));
    // The recording of "append" is in the folder.
    EXPECT_TRUE(QFile::exists(folder.filePath("speaker.flv")));
}

TEST_F(OwnClientTest, SharedObjectSlotsReplicateBetweenUsers) {
    auto a = connect();
    auto b = connect();
    auto soA = SharedObject::getRemote("users", a->uri(), false);
    soA->connect(a.get());
    ASSERT_TRUE(waitFor([&] { return soA->isConnected(); }));
    soA->setProperty("topic", "hello");
    // Once the slot is stored on the server, the second user, who joins later, has to get it from
    // the stored state and not from a change relayed while it was connected.
    ASSERT_TRUE(waitFor([&] {
        return server.sharedObjects().find("room/lobby", "users") &&
               !server.sharedObjects().find("room/lobby", "users")->values.isEmpty();
    }));

    // SharedObject instances are per (name, path); a second connection needs its own path.
    auto soB = SharedObject::getRemote("users", b->uri() + "/", false);
    QList<QString> messages;
    FunctionClient bClient;
    bClient.onCall("ping", [&](const QList<amf::Value>& args) { messages << args.value(0).toString(); });
    soB->setClient(&bClient);
    soB->connect(b.get());
    ASSERT_TRUE(waitFor([&] { return soB->get("topic").toString() == "hello"; }));

    // The change now travels from the second user to the first, so replication is seen in both
    // directions.
    soB->setProperty("count", 3);
    EXPECT_TRUE(waitFor([&] { return soA->get("count").toInt() == 3; }));
    // A message is not stored as a slot: it calls the method of that name on the other user's
    // client object.
    soA->send("ping", {"from a"});
    EXPECT_TRUE(waitFor([&] { return messages == QStringList{"from a"}; }));
    soA->setProperty("topic", amf::Value::null()); // deletes
    // The slot is gone for the other user, so it reads as undefined and not as null.
    EXPECT_TRUE(waitFor([&] { return soB->get("topic").isUndefined(); }));
}
