/*
 * Tests NetConnection over real loopback sockets against FakeServer, with StatusLog keeping the
 * reports in the order they came. A typical test connects, lets waitFor run the event loop until a
 * report or state appears, and compares the full list of codes, so a surplus report fails it too.
 * The tests for time limits install a TestClock before the connection exists and move time by
 * hand. Together they pin down which reports come at once, which come later from the event loop,
 * and that an attempt ends with one final report.
 */
#include "client/FakeServer.h"
#include "client/StatusLog.h"

#include "platform/core/Error.h"
#include "platform/core/TestClock.h"
#include "platform/core/UncaughtErrors.h"
#include "platform/rtmp/AddressResolver.h"
#include "platform/rtmp/NetConnection.h"
#include "platform/rtmp/NetStream.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <gtest/gtest.h>

using namespace platform::rtmp;
using platform::amf::Value;

namespace {

// Lets the event loop run until the peer has seen our side go, so a late report would have come.
void settle(FakeServer& server) {
    // A missing peer counts as gone, since some attempts never reach the server. The wait gives up
    // after 2000 ms without failing the test; the checks after settle() decide.
    waitFor([&] { return !server.peer() || server.peer()->disconnected; }, 2000);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

TEST(NetConnection, ConnectSendsTheStandardCommandObject) {
    // Only 0 is set explicitly, so the pass with 3 also proves that 3 is the default.
    for (int encoding : {3, 0}) {
        FakeServer server;
        // defaultScript merges this into its Success info, which lets the test follow a custom
        // member to the listener.
        server.successInfo = Value::object({{"data", Value::object({{"version", "1.0"}})}});
        NetConnection nc;
        if (encoding == 0)
            nc.setObjectEncoding(0);
        StatusLog log(nc);
        const Value login = Value::object({{"Type", "Anonymous"}, {"ScreenName", "Zoë"}});
        nc.connect(server.url(QStringLiteral("Production/lobby")), {login, 7});
        // connect() returns before any answer, so the connection is not up yet.
        EXPECT_FALSE(nc.connected());
        ASSERT_TRUE(waitFor([&] { return !log.codes.isEmpty(); }));
        EXPECT_EQ(log.codes, QStringList{status::ConnectSuccess});
        EXPECT_TRUE(nc.connected());
        EXPECT_EQ(nc.objectEncoding(), encoding);
        EXPECT_EQ(nc.uri(), server.url(QStringLiteral("Production/lobby")));
        // The whole server info object reaches the listener.
        EXPECT_EQ(log.infos[0]["data"]["version"], Value("1.0"));
        EXPECT_EQ(log.infos[0]["level"], Value("status"));

        const auto cmds = server.peer()->commands();
        ASSERT_FALSE(cmds.empty());
        const Command& c = cmds[0];
        EXPECT_EQ(c.name, "connect");
        EXPECT_EQ(c.transactionId, 1);
        // Type 20 is the AMF0 command message, expected here even in the pass that asks for
        // encoding 3.
        EXPECT_EQ(server.peer()->received[0].type, 20); // connect is always AMF0 framed
        const Value& o = c.commandObject;
        EXPECT_EQ(o["app"], Value("Production/lobby"));
        EXPECT_EQ(o["tcUrl"], Value(server.url(QStringLiteral("Production/lobby"))));
        EXPECT_EQ(o["flashVer"], Value(NetConnection::kDefaultFlashVer));
        EXPECT_EQ(o["fpad"], Value(false));
        EXPECT_EQ(o["audioCodecs"].toInt(), 3575);
        EXPECT_EQ(o["videoCodecs"].toInt(), 252);
        EXPECT_EQ(o["objectEncoding"].toInt(), encoding);
        // The extra arguments of connect() follow the command object in their given order.
        ASSERT_EQ(c.args.size(), 2);
        EXPECT_EQ(c.args[0]["ScreenName"], Value("Zoë"));
        EXPECT_EQ(c.args[1].toInt(), 7);
    }
}

TEST(NetConnection, ServerMayAgreeOnAmf0) {
    FakeServer server;
    // Answering connect here and returning true keeps the default script out, which would
    // otherwise echo the 3 the client asks for.
    server.script = [](FakeServer::Peer& p, const Message& m) {
        if (!isCommand(m) || decodeCommand(m).name != "connect")
            return false;
        Value info = statusObject("status", status::ConnectSuccess, "ok");
        info.set("objectEncoding", 0.0);
        // The id 1 is the one the client gives to connect; the answer has to carry it to be
        // matched.
        p.command("_result", 1, {info});
        return true;
    };
    NetConnection nc;
    StatusLog log(nc);
    nc.connect(server.url());
    // A call made while connecting waits for the agreed encoding.
    nc.call("early", {}, {"x"});
    // Two messages are expected, connect and then the held-back call. That call must arrive as
    // type 20 because the server agreed on 0, although the client had asked for 3.
    ASSERT_TRUE(waitFor([&] { return server.peer() && server.peer()->received.size() >= 2; }));
    EXPECT_EQ(nc.objectEncoding(), 0);
    EXPECT_EQ(server.peer()->received.back().type, 20);
    EXPECT_EQ(server.peer()->commands().back().name, "early");
}

TEST(NetConnection, RefusalsAreTheOneFinalReport) {
    struct Case {
        const char* serverCode;
        QString expected;
    } cases[] = {
        {"NetConnection.Connect.Rejected", status::ConnectRejected},
        {"NetConnection.Connect.InvalidApp", status::ConnectInvalidApp},
        {"Some.Other.Code", status::ConnectRejected},
    };
    // The third case has a code the client does not know, which is reported as ConnectRejected;
    // known refusal codes keep their meaning.
    for (const auto& c : cases) {
        FakeServer server;
        Value info = statusObject("error", c.serverCode, "Refused by the application.");
        info.set("application", Value::object({{"reason", "full"}}));
        server.rejectWith = info;
        NetConnection nc;
        StatusLog log(nc);
        nc.connect(server.url());
        ASSERT_TRUE(waitFor([&] { return !log.codes.isEmpty(); }));
        // The default script closes the socket right after its _error, so the client sees a
        // refusal and then a loss. Settling gives a wrong second report the time to show up.
        settle(server);
        EXPECT_EQ(log.codes, QStringList{c.expected}) << c.serverCode; // no Closed after it
        // The rest of the server's info object still reaches the listener, even where the code was
        // replaced.
        EXPECT_EQ(log.infos[0]["application"]["reason"], Value("full"));
        EXPECT_EQ(log.infos[0]["level"], Value("error"));
        EXPECT_FALSE(nc.connected());
    }
}

TEST(NetConnection, FailuresBeforeTheReplyAreFailed) {
    // Nothing listening.
    {
        // Borrows a free port from the system and closes it again, which leaves an address where
        // nothing listens.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const quint16 port = probe.serverPort();
        probe.close();
        NetConnection nc;
        StatusLog log(nc);
        nc.connect(QStringLiteral("rtmp://127.0.0.1:%1/app").arg(port));
        ASSERT_TRUE(waitFor([&] { return !log.codes.isEmpty(); }));
        EXPECT_EQ(log.codes, QStringList{status::ConnectFailed});
    }
    // The server hangs up before answering connect.
    {
        FakeServer server;
        // Hangs up on the first message; returning true stops the default script from answering
        // connect.
        server.script = [](FakeServer::Peer& p, const Message&) {
            p.close();
            return true;
        };
        NetConnection nc;
        StatusLog log(nc);
        nc.connect(server.url());
        ASSERT_TRUE(waitFor([&] { return !log.codes.isEmpty(); }));
        EXPECT_EQ(log.codes, QStringList{status::ConnectFailed});
    }
    // Hostile bytes after the handshake: a chunk on an unknown chunk stream with a type-3 header.
    {
        FakeServer server;
        // C5 is binary 11 000101: header type 3 on chunk stream 5. Such a header repeats the
        // previous one of its stream, and here there is none.
        server.garbageAfterHandshake = QByteArray::fromHex("C5FFFFFF");
        // With connect left unanswered, no Success can get in before the failure, so the bad bytes
        // alone have to end the attempt.
        server.answerConnect = false;
        NetConnection nc;
        StatusLog log(nc);
        nc.connect(server.url());
        ASSERT_TRUE(waitFor([&] { return !log.codes.isEmpty(); }));
        EXPECT_EQ(log.codes, QStringList{status::ConnectFailed});
        EXPECT_TRUE(log.infos[0]["description"].toString().contains("RTMP chunk stream"));
    }
    // Addresses we cannot use fail from the event loop, after connect() returned.
    for (const char* url : {"http://127.0.0.1/app", "rtmp:///app", "garbage"}) {
        NetConnection nc;
        StatusLog log(nc);
        nc.connect(QString::fromLatin1(url));
        // Nothing may be reported inside connect(), so a caller can still attach its listener
        // after the call.
        EXPECT_TRUE(log.codes.isEmpty());
        ASSERT_TRUE(waitFor([&] { return !log.codes.isEmpty(); })) << url;
        EXPECT_EQ(log.codes, QStringList{status::ConnectFailed}) << url;
    }
}

TEST(NetConnection, ConnectTimesOutAsFailed) {
    platform::TestClock clock;
    // Must be in place before the connection starts its timer, or that timer would not follow the
    // test's clock.
    platform::TestClock::Scope scope(clock);
    FakeServer server;
    server.answerConnect = false;
    NetConnection nc;
    StatusLog log(nc);
    nc.connect(server.url());
    // Makes sure the handshake is over and connect was received, so the time jump hits the wait
    // for the answer.
    ASSERT_TRUE(waitFor([&] { return server.peer() && !server.peer()->received.empty(); }));
    // Checks both sides of the limit: one millisecond short reports nothing, and the next one
    // fails the attempt. The report comes from within advance(), so no wait is needed.
    clock.advance(NetConnection::kDefaultConnectTimeoutMs - 1);
    EXPECT_TRUE(log.codes.isEmpty());
    clock.advance(1);
    EXPECT_EQ(log.codes, QStringList{status::ConnectFailed});
    // Neither the closing socket nor more elapsed time may add a second report.
    settle(server);
    clock.advance(1000);
    EXPECT_EQ(log.codes, QStringList{status::ConnectFailed});
}

TEST(NetConnection, ClosedAfterSuccess) {
    // By the server...
    {
        FakeServer server;
        NetConnection nc;
        StatusLog log(nc);
        nc.connect(server.url());
        ASSERT_TRUE(waitFor([&] { return nc.connected(); }));
        server.peer()->close();
        // Waiting for two codes allows for the delay until the hang-up travels through the socket.
        ASSERT_TRUE(waitFor([&] { return log.codes.size() == 2; }));
        EXPECT_EQ(log.codes, (QStringList{status::ConnectSuccess, status::ConnectClosed}));
        EXPECT_FALSE(nc.connected());
    }
    // ...and locally: the report comes later from the event loop, and only once.
    {
        FakeServer server;
        NetConnection nc;
        StatusLog log(nc);
        nc.connect(server.url());
        ASSERT_TRUE(waitFor([&] { return nc.connected(); }));
        nc.close();
        // The state changes at once while the report is still pending, so a listener that gets
        // Closed finds connected() already false.
        EXPECT_FALSE(nc.connected());
        EXPECT_EQ(log.codes, QStringList{status::ConnectSuccess});
        ASSERT_TRUE(waitFor([&] { return log.codes.size() == 2; }));
        settle(server);
        EXPECT_EQ(log.codes, (QStringList{status::ConnectSuccess, status::ConnectClosed}));
        // A local close() has to end the socket too, not just the client's own state.
        EXPECT_TRUE(server.peer()->disconnected);
    }
}

TEST(NetConnection, ServerStatusAndAppShutdown) {
    FakeServer server;
    NetConnection nc;
    StatusLog log(nc);
    nc.connect(server.url());
    ASSERT_TRUE(waitFor([&] { return nc.connected(); }));
    // A status the server sends on its own is passed on under its code and does not close the
    // connection; Closed follows from the hang-up after it.
    server.peer()->status(status::ConnectAppShutdown, "error");
    server.peer()->close();
    ASSERT_TRUE(waitFor([&] { return log.codes.size() == 3; }));
    EXPECT_EQ(log.codes,
              (QStringList{status::ConnectSuccess, status::ConnectAppShutdown, status::ConnectClosed}));
}

TEST(NetConnection, LocalMode) {
    NetConnection nc;
    StatusLog log(nc);
    // A null address selects local mode: no server is involved, and Success is reported before
    // connect() returns, unlike over the network.
    nc.connect(QString());
    EXPECT_TRUE(nc.connected());
    EXPECT_TRUE(nc.isLocal());
    EXPECT_EQ(log.codes, QStringList{status::ConnectSuccess});
    Value failure;
    // There is no server to answer, so the call goes to its fault handler, and the wait allows
    // that to happen later from the event loop.
    nc.call("anything", Responder{{}, [&](const Value& info) { failure = info; }});
    ASSERT_TRUE(waitFor([&] { return !failure.isUndefined(); }));
    EXPECT_EQ(failure["code"], Value(status::CallFailed));
    // Being connected is not enough for a NetStream; over a local connection its constructor
    // throws.
    EXPECT_THROW(NetStream stream(&nc), platform::IllegalOperationError);
    nc.close();
    EXPECT_FALSE(nc.connected());
    ASSERT_TRUE(waitFor([&] { return log.codes.size() == 2; }));
    EXPECT_EQ(log.codes.last(), status::ConnectClosed);
}

TEST(NetConnection, ReconnectingReportsTheOldAttemptFirst) {
    FakeServer server;
    NetConnection nc;
    StatusLog log(nc);
    nc.connect(QString());
    // The second connect() ends the local connection and reports Closed before it returns, where
    // close() would leave that to the event loop. The old report therefore cannot land after the
    // new Success.
    nc.connect(server.url());
    EXPECT_EQ(log.codes, (QStringList{status::ConnectSuccess, status::ConnectClosed}));
    ASSERT_TRUE(waitFor([&] { return log.codes.size() == 3; }));
    EXPECT_EQ(log.codes.last(), status::ConnectSuccess);
}

TEST(NetConnection, CallsMatchTheirAnswers) {
    FakeServer server;
    // Answers the two calls in reverse order; the third gets an _error.
    std::vector<double> tids;
    // Records ids in order of arrival, so tids[0] belongs to "first" and tids[1] to "second".
    // "first" gets no reply until "second" has come in, and then "second" is answered before it;
    // matching by order instead of id would swap r1 and r2.
    server.script = [&](FakeServer::Peer& p, const Message& m) {
        if (!isCommand(m))
            return false;
        const Command c = decodeCommand(m);
        if (c.name == "connect" || c.name == "createStream")
            return false;
        tids.push_back(c.transactionId);
        if (c.name == "second") {
            p.command("_result", tids[1], {c.args.value(0)});
            p.command("_result", tids[0], {"first answer"});
        } else if (c.name == "bad") {
            p.command("_error", c.transactionId, {statusObject("error", status::CallFailed, "no")});
        }
        return true;
    };
    NetConnection nc;
    nc.connect(server.url());
    ASSERT_TRUE(waitFor([&] { return nc.connected(); }));
    Value r1, r2, fault;
    nc.call("first", Responder{[&](const Value& v) { r1 = v; }, {}}, {});
    nc.call("second", Responder{[&](const Value& v) { r2 = v; }, {}}, {Value::object({{"n", 2}})});
    nc.call("bad", Responder{[&](const Value&) { ADD_FAILURE(); }, [&](const Value& v) { fault = v; }});
    nc.call("noAnswer", {}, {1});
    // "noAnswer" leaves no trace on the client, so its arrival is seen only by the fourth id.
    ASSERT_TRUE(waitFor(
        [&] { return !r1.isUndefined() && !r2.isUndefined() && !fault.isUndefined() && tids.size() == 4; }));
    EXPECT_EQ(r1, Value("first answer"));
    EXPECT_EQ(r2["n"].toInt(), 2);
    EXPECT_EQ(fault["code"], Value(status::CallFailed));
    EXPECT_EQ(tids[3], 0); // no responder, no answer asked for
    EXPECT_NE(tids[0], tids[1]);
    // Answered calls are released, both by _result and by _error, and a call without a responder
    // is not counted.
    EXPECT_EQ(nc.outstandingCalls(), 0);
    // AMF3 was agreed: calls go as type 17 with the 00 selector.
    EXPECT_EQ(server.peer()->received.back().type, 17);
}

TEST(NetConnection, UnansweredCallsFailOnLossAndTimeOut) {
    platform::TestClock clock;
    platform::TestClock::Scope scope(clock);
    FakeServer server;
    NetConnection nc;
    nc.connect(server.url());
    ASSERT_TRUE(waitFor([&] { return nc.connected(); }));
    QStringList faults;
    // Builds a responder that fails the test on any result and logs faults under its tag, so the
    // order of faults and the call behind each can be compared.
    auto responder = [&](const char* tag) {
        return Responder{
            [&](const Value&) { ADD_FAILURE(); },
            [&faults, tag](const Value& v) { faults.append(tag + (":" + v["code"].toString())); }};
    };
    // With a limit of T, "slow" starts at 0 and "later" at T/2. When the clock reaches T, "slow"
    // has used up its time and "later" only half of it, so one call is still open for the loss
    // test.
    nc.call("slow", responder("timeout"));
    clock.advance(NetConnection::kCallTimeoutMs / 2);
    nc.call("later", responder("loss"));
    clock.advance(NetConnection::kCallTimeoutMs / 2);
    EXPECT_EQ(faults, QStringList{"timeout:" + status::CallFailed});
    EXPECT_EQ(nc.outstandingCalls(), 1);
    // Losing the connection has to fail the open call right away, without the clock moving on.
    server.peer()->close();
    ASSERT_TRUE(waitFor([&] { return faults.size() == 2; }));
    EXPECT_EQ(faults[1], "loss:" + status::CallFailed);
}

TEST(NetConnection, ServerCallsTheClientObject) {
    FakeServer server;
    NetConnection nc;
    FunctionClient client;
    QList<Value> whoAmIArgs;
    // Each call overwrites whoAmIArgs, so the check at the end sees the arguments of the latest
    // call and not those of id 5.
    client.on("WhoAmI", [&](const QList<Value>& args) {
        whoAmIArgs = args;
        return Value(42);
    });
    client.on("Throws", [](const QList<Value>&) -> Value { throw platform::Error("handler broke"); });
    nc.setClient(&client);
    int uncaught = 0;
    // The exception from "Throws" is raised as an uncaught error event in addition to the _error
    // sent to the server. The address of the local counter serves as the key under which the
    // listener is removed later.
    platform::uncaughtErrorEvents().addEventListener(platform::UncaughtErrorEvent::UNCAUGHT_ERROR,
                                                     platform::ListenerKey{&uncaught, "t"},
                                                     [&](platform::Event& e) {
                                                         ++uncaught;
                                                         e.preventDefault();
                                                     });
    nc.connect(server.url());
    ASSERT_TRUE(waitFor([&] { return nc.connected(); }));
    FakeServer::Peer& p = *server.peer();
    p.command("WhoAmI", 5, {"a", 1.5});
    p.command("Unknown", 6, {});
    p.command("Throws", 7, {});
    p.command("WhoAmI", 0, {}); // no answer wanted
    // Counts answers of both kinds; ids 5, 6 and 7 each want one, and the call with id 0 must not
    // add a fourth.
    ASSERT_TRUE(waitFor([&] {
        int answers = 0;
        for (const Command& c : p.commands())
            answers += c.name == "_result" || c.name == "_error";
        return answers == 3;
    }));
    // Keyed by transaction id, so the checks do not depend on the order of the answers.
    std::map<double, Command> answers;
    for (const Command& c : p.commands())
        if (c.name == "_result" || c.name == "_error")
            answers[c.transactionId] = c;
    EXPECT_EQ(answers[5].name, "_result");
    EXPECT_EQ(answers[5].args.value(0).toInt(), 42);
    EXPECT_EQ(answers[6].name, "_error");
    // A method the client object lacks is answered as a failed call instead of being dropped, so
    // the server is not left waiting.
    EXPECT_EQ(answers[6].args.value(0)["code"], Value(status::CallFailed));
    EXPECT_EQ(answers[7].name, "_error");
    EXPECT_TRUE(answers[7].args.value(0)["description"].toString().contains("handler broke"));
    EXPECT_EQ(whoAmIArgs.size(), 0); // the last call had none
    EXPECT_EQ(uncaught, 1);
    // Needed because the event source outlives the test, while the listener refers to the local
    // counter.
    platform::uncaughtErrorEvents().removeListenersOf(&uncaught);
}

TEST(NetConnection, AnswersTheBandwidthCheck) {
    FakeServer server;
    NetConnection nc;
    nc.connect(server.url());
    ASSERT_TRUE(waitFor([&] { return nc.connected(); }));
    FakeServer::Peer& p = *server.peer();
    // 2000 numbers from 0 to 2998.5 make a large message, so the check is not only tried with the
    // empty request.
    QList<Value> payload;
    for (int i = 0; i < 2000; ++i)
        payload.append(double(i) * 1.5);
    // The check comes in three shapes: no arguments, an array, and an object with count and
    // payload. Each has to be answered with a _result under its own id.
    p.command("onBWCheck", 10, {});
    p.command("onBWCheck", 11, {Value::array(payload)});
    p.command("onBWCheck", 12, {Value::object({{"count", 2}, {"payload", Value::array(payload)}})});
    p.command("onBWDone", 0, {512.0, 100.0, 2.0, 7.0});
    // The first argument of onBWDone, 512 here, becomes the reported bandwidth.
    ASSERT_TRUE(waitFor([&] { return nc.bandwidthKbps() == 512; }));
    std::vector<double> answered;
    for (const Command& c : p.commands())
        if (c.name == "_result")
            answered.push_back(c.transactionId);
    EXPECT_EQ(answered, (std::vector<double>{10, 11, 12}));
}

TEST(NetConnection, AddressResolverMapsTheAddress) {
    FakeServer server;
    std::pair<QString, quint16> asked;
    // Redirects the socket to the fake server and notes what was asked. Only the endpoint changes:
    // the tcUrl sent in connect must still hold the original address.
    AddressResolver::Scope mapping([&](const QString& host, quint16 port) {
        asked = {host, port};
        return AddressResolver::Endpoint{QStringLiteral("127.0.0.1"), server.port()};
    });
    NetConnection nc;
    nc.connect(QStringLiteral("rtmp://media.example.net/app/room"));
    ASSERT_TRUE(waitFor([&] { return nc.connected(); }));
    EXPECT_EQ(asked.first, "media.example.net");
    // The address names no port, so the resolver is asked with the RTMP default, 1935.
    EXPECT_EQ(asked.second, 1935);
    EXPECT_EQ(server.peer()->commands()[0].commandObject["tcUrl"],
              Value("rtmp://media.example.net/app/room"));
}

TEST(NetConnection, ObjectEncodingIsFixedWhileConnected) {
    FakeServer server;
    NetConnection nc;
    // 1 is not an accepted encoding and is refused even before any connection exists.
    EXPECT_THROW(nc.setObjectEncoding(1), platform::ArgumentError);
    nc.connect(server.url());
    // No answer has arrived at this point, so the encoding is already fixed from the call to
    // connect(), not only from Success on.
    EXPECT_THROW(nc.setObjectEncoding(0), platform::IllegalOperationError);
}
