/*
 * Plays the server's part by hand in the shared object exchange and checks the requests the client
 * sends as well as the state, sync events and callbacks that follow from the replies. The main
 * conversation runs once per object encoding: use, first contents, own changes confirmed or
 * overridden, a message each way, removal and release. Its requests are awaited by the total of
 * shared object messages received, so a step that sent one more or one less would shift the
 * indices of the later checks.
 */
#include "client/FakeServer.h"
#include "client/StatusLog.h"

#include "platform/core/Error.h"
#include "platform/rtmp/NetConnection.h"
#include "platform/rtmp/SharedObject.h"
#include "platform/rtmp/protocol/SharedObjectMessage.h"

#include <gtest/gtest.h>

using namespace platform::rtmp;
using platform::amf::Value;
using E = SharedObjectEventType;

namespace {

// Each sync as "code:name:old value" texts, the same whichever encoding carried the numbers.
struct SyncLog {
    // One entry per sync event, so the tests also see which changes were reported together.
    std::vector<QStringList> syncs;
    explicit SyncLog(SharedObject& so) {
        so.addEventListener(SyncEvent::SYNC, platform::ListenerKey{this, "sync"}, [this](platform::Event& e) {
            QStringList list;
            for (const SyncChange& c : static_cast<SyncEvent&>(e).changeList)
                list.append(c.code + ":" + c.name + ":" + c.oldValue.toString());
            syncs.push_back(list);
        });
    }
};

// Decodes everything received so far, oldest first, so an index names a place in the whole
// conversation: 0 is the use request, 1 and 2 the property changes.
std::vector<SharedObjectMessage> soMessages(const FakeServer::Peer& p) {
    std::vector<SharedObjectMessage> out;
    for (const Message& m : p.received)
        if (isSharedObject(m))
            out.push_back(SharedObjectMessage::decode(m));
    return out;
}

} // namespace

TEST(SharedObject, SynchronisesWithTheServer) {
    for (int encoding : {0, 3}) {
        FakeServer server;
        NetConnection nc;
        nc.setObjectEncoding(encoding);
        nc.connect(server.url());
        ASSERT_TRUE(waitFor([&] { return nc.connected(); }));
        FakeServer::Peer& p = *server.peer();
        const auto enc = ObjectEncoding(encoding);

        auto so = SharedObject::getRemote("users_so", nc.uri(), false);
        SyncLog log(*so);
        StatusLog status(*so);
        FunctionClient client;
        QString hello;
        client.onCall("hello",
                      [&](const QList<Value>& a) { hello = a.value(0).toString() + a.value(1).toString(); });
        so->setClient(&client);
        so->connect(&nc);
        ASSERT_TRUE(waitFor([&] { return !soMessages(p).empty(); }));
        const auto use = soMessages(p)[0];
        EXPECT_EQ(use.name, "users_so");
        EXPECT_FALSE(use.persistent());
        ASSERT_EQ(use.events.size(), 1);
        EXPECT_TRUE(use.events[0].is(E::Use));
        // Valid only while the use request is the last thing the client has sent. AMF3 and AMF0
        // shared object messages have different message types.
        EXPECT_EQ(p.received.back().type, encoding == 3 ? 16 : 19);

        // Use Success, Clear and every slot, in one message.
        SharedObjectMessage first{"users_so",
                                  1,
                                  0,
                                  {SharedObjectEvent::simple(E::UseSuccess),
                                   SharedObjectEvent::simple(E::Clear),
                                   SharedObjectEvent::change(E::Change, {{"a", 1}, {"b", "two"}})}};
        p.send(first.encode(enc));
        ASSERT_TRUE(waitFor([&] { return log.syncs.size() == 1; }));
        EXPECT_TRUE(so->isConnected());
        EXPECT_EQ(so->version(), 1u);
        // The slots are new after the clear, so their old value is undefined.
        EXPECT_EQ(log.syncs[0],
                  (QStringList{"clear::undefined", "change:a:undefined", "change:b:undefined"}));
        EXPECT_EQ(so->get("b"), Value("two"));

        // Our own change: applied at once, confirmed by Success; another overridden by the server.
        so->setProperty("x", 5);
        // This one the server will override below; until then the local value stands.
        so->setProperty("y", 6);
        EXPECT_EQ(so->get("x").toInt(), 5);
        // The use request and one message per property: two changes made back to back are not
        // merged.
        ASSERT_TRUE(waitFor([&] { return soMessages(p).size() == 3; }));
        const auto request = soMessages(p)[1];
        // The request carries the version last received from the server, 1.
        EXPECT_EQ(request.version, 1u);
        ASSERT_TRUE(request.events[0].is(E::RequestChange));
        EXPECT_EQ(request.events[0].properties[0].first, "x");
        EXPECT_EQ(request.events[0].properties[0].second.toInt(), 5);
        p.send(SharedObjectMessage{"users_so",
                                   2,
                                   0,
                                   {SharedObjectEvent::named(E::Success, "x"),
                                    SharedObjectEvent::change(E::Change, {{"y", 60}}),
                                    SharedObjectEvent::named(E::Remove, "a")}}
                   .encode(enc));
        ASSERT_TRUE(waitFor([&] { return log.syncs.size() == 2; }));
        // The old value of a confirmed change is the value set, 5; of a rejected one the local
        // value that lost, 6, while get() then gives the server's 60; of a deleted one what the
        // slot held, 1.
        EXPECT_EQ(log.syncs[1], (QStringList{"success:x:5", "reject:y:6", "delete:a:1"}));
        EXPECT_EQ(so->get("y").toInt(), 60);
        EXPECT_FALSE(so->data().contains("a"));

        so->send("hello", {"a"});
        // Setting null asks for removal of the slot rather than storing a null.
        so->setProperty("b", Value::null());
        ASSERT_TRUE(waitFor([&] { return soMessages(p).size() == 5; }));
        EXPECT_EQ(soMessages(p)[3].events[0].handler, "hello");
        EXPECT_TRUE(soMessages(p)[4].events[0].is(E::RequestRemove));
        // Messages of the server reach the client object; status reports come as netStatus.
        p.send(SharedObjectMessage{"users_so",
                                   2,
                                   0,
                                   {SharedObjectEvent::sendMessage("hello", {"back", 2}),
                                    SharedObjectEvent::status("SharedObject.NoWriteAccess", "error")}}
                   .encode(enc));
        // The status event comes after the call in the same message, so once it is seen hello has
        // been filled.
        ASSERT_TRUE(waitFor([&] { return !status.codes.isEmpty(); }));
        EXPECT_EQ(hello, "back2");
        EXPECT_EQ(status.codes, QStringList{"SharedObject.NoWriteAccess"});

        so->close();
        ASSERT_TRUE(waitFor([&] { return soMessages(p).size() == 6; }));
        EXPECT_TRUE(soMessages(p)[5].events[0].is(E::Release));
        EXPECT_FALSE(so->isConnected());
    }
}

TEST(SharedObject, OneInstancePerNameAddressAndPersistence) {
    auto a = SharedObject::getRemote("so", "rtmp://h/app", false);
    // The same pointer, not just equal contents: users of one name, address and persistence share
    // one object.
    EXPECT_EQ(a, SharedObject::getRemote("so", "rtmp://h/app", false));
    EXPECT_NE(a, SharedObject::getRemote("so", "rtmp://h/app", true));
    EXPECT_NE(a, SharedObject::getRemote("so", "rtmp://h/other", false));
    EXPECT_THROW(SharedObject::getRemote("", "rtmp://h/app"), platform::ArgumentError);
    NetConnection nc;
    // The connection was never connected, so there is nothing to attach to and connect() must
    // refuse.
    EXPECT_THROW(a->connect(&nc), platform::IllegalOperationError);
}

TEST(SharedObject, LostConnection) {
    FakeServer server;
    NetConnection nc;
    nc.connect(server.url());
    ASSERT_TRUE(waitFor([&] { return nc.connected(); }));
    auto so = SharedObject::getRemote("timer_so", nc.uri(), false);
    so->connect(&nc);
    // Sent without waiting for the use request; the UseSuccess completes the connection that the
    // next wait looks for.
    server.peer()->send(
        SharedObjectMessage{"timer_so", 1, 0, {SharedObjectEvent::simple(E::UseSuccess)}}.encode(
            ObjectEncoding::Amf3));
    ASSERT_TRUE(waitFor([&] { return so->isConnected(); }));
    server.peer()->close();
    ASSERT_TRUE(waitFor([&] { return !so->isConnected(); }));
    so->setProperty("t", 1); // kept locally, nothing to send on
    EXPECT_EQ(so->get("t").toInt(), 1);
}
