// The client against the real gateway server over loopback; time-outs in virtual time.
#include "platform/remoting/RemotingConnection.h"

#include "support/Wait.h"

#include "platform/remoting/server/RemotingServer.h"
#include "platform/remoting/server/ServerFault.h"

#include "platform/core/Error.h"
#include "platform/core/TestClock.h"
#include "platform/core/UncaughtErrors.h"
#include "support/Printers.h"

#include <QHttpServer>
#include <QHttpServerResponse>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform;
using namespace platform::remoting;
using amf::Value;

namespace {

// Upper limit for waiting on loopback traffic. It does not use up a call's own time-out: that runs
// on the test clock, which moves only when a test advances it.
constexpr int kWaitMs = 5000;

// Gives each test a fresh server with one gateway, a connection to it, and three lists that
// collect results, faults and status events. Callbacks only append to the lists; the tests wait
// for a count and then look at the content.
class ConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A port of 0 means that listening failed. A fatal failure in SetUp keeps the test body
        // from running.
        ASSERT_NE(server.listen(), 0);
        gateway = server.addGateway("/gateway");
        // value(0) gives a default Value for an empty list, so a call without arguments is
        // answered too instead of reading past the end.
        gateway->registerHandler("Service.echo", [](const QList<Value>& args) { return args.value(0); });
        // The return type has to be spelled out: the body only throws, so it would otherwise be
        // deduced as void and not fit a handler that returns a Value.
        gateway->registerHandler("Service.fault", [](const QList<Value>&) -> Value {
            throw ServerFault("Server.Processing", "It broke", "at line 3");
        });
        connection = makeConnection(server.url("/gateway"));
    }

    // The listener is added before connect, so no status event is missed. Every connection made
    // here reports to the same statuses list, including the short-lived ones that tests create
    // themselves.
    std::unique_ptr<RemotingConnection> makeConnection(const QUrl& url) {
        auto c = std::make_unique<RemotingConnection>();
        c->addEventListener(NetStatusEvent::NET_STATUS, {this, "netStatus"},
                            [this](Event& e) { statuses.append(static_cast<NetStatusEvent&>(e).info); });
        c->connect(url);
        return c;
    }

    // Both handlers write to the fixture's lists, so entries stand in order of arrival, not of
    // calling, and do not tell which call they belong to.
    Responder recorder() {
        return {[this](const Value& v) { results.append(v); }, [this](const Fault& f) { faults.append(f); }};
    }

    // Counts results and faults together since the lists were last cleared, not since the previous
    // wait: after one answer, the next wait needs 2. More than n also passes, so tests check the
    // exact sizes afterwards.
    bool waitForAnswers(qsizetype n) {
        return testsupport::waitFor([&] { return results.size() + faults.size() >= n; }, kWaitMs);
    }

    // Lets the event loop run one full call on another connection, so anything still on its way to
    // the connection under test has had its chance to arrive.
    void settle() {
        // A connection of its own, so this also works after the one under test was closed.
        auto other = makeConnection(server.url("/gateway"));
        bool done = false;
        other->call("Service.echo", {[&](const Value&) { done = true; }, {}}, 0);
        // A failed assertion leaves only this helper; the calling test is marked as failed but
        // runs on.
        ASSERT_TRUE(testsupport::waitFor([&] { return done; }, kWaitMs));
    }

    TestClock clock;
    // Members are built in this order and destroyed in reverse, so the scope begins before the
    // server and the connection exist and ends after they are gone, while its clock is still
    // alive.
    TestClock::Scope scope{clock};
    RemotingServer server;
    std::shared_ptr<RemotingGateway> gateway;
    std::unique_ptr<RemotingConnection> connection;
    QList<Value> results;
    QList<Fault> faults;
    QList<Value> statuses;
};

} // namespace

TEST_F(ConnectionTest, ResultsKeepTheirValuesInBothEncodings) {
    const Value sent = Value::object({{"n", 1}, {"d", 1.5}, {"list", Value::array({"a", Value::null()})}});
    // The encoding is set on the open connection before each call, and the first answer is awaited
    // before the change. results[0] is therefore the AMF3 answer and results[1] the AMF0 one.
    connection->setObjectEncoding(ObjectEncoding::Amf3);
    connection->call("Service.echo", recorder(), sent);
    ASSERT_TRUE(waitForAnswers(1));
    connection->setObjectEncoding(ObjectEncoding::Amf0);
    connection->call("Service.echo", recorder(), sent);
    ASSERT_TRUE(waitForAnswers(2));

    // faults[0] is evaluated only if the check fails, and then the list has an entry.
    ASSERT_TRUE(faults.isEmpty()) << faults[0].description.toStdString();
    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results[0], sent);
    // AMF0 has only doubles.
    EXPECT_EQ(results[1],
              Value::object({{"n", 1.0}, {"d", 1.5}, {"list", Value::array({"a", Value::null()})}}));
    EXPECT_TRUE(statuses.isEmpty());
    EXPECT_EQ(connection->pendingCalls(), 0);
    EXPECT_EQ(clock.activeTimers(), 0); // an answered call leaves no time-out behind
}

TEST_F(ConnectionTest, GatewayFaultsReachTheStatusHandler) {
    // Both calls are sent without waiting in between, so their faults may arrive in either order.
    // The two are told apart by code further down.
    connection->call("Service.fault", recorder());
    connection->call("Service.nothing", recorder(), 1, "two");
    ASSERT_TRUE(waitForAnswers(2));
    ASSERT_EQ(faults.size(), 2);
    EXPECT_TRUE(results.isEmpty());

    const Fault& fault = faults[0].code == "Server.Processing" ? faults[0] : faults[1];
    EXPECT_EQ(fault.level, "error");
    EXPECT_EQ(fault.description, "It broke");
    EXPECT_EQ(fault.details, "at line 3");
    EXPECT_EQ(fault.raw.keys(), (QStringList{"level", "code", "description", "details"}));

    const Fault& unknown = faults[0].code == "Server.Processing" ? faults[1] : faults[0];
    EXPECT_EQ(unknown.code, "Server.ResourceNotFound");
    EXPECT_EQ(unknown.description, "Unknown operation 'Service.nothing'");
    // An answered fault is the gateway's word, not a failure of the connection.
    EXPECT_TRUE(statuses.isEmpty());
}

TEST_F(ConnectionTest, TransportFailuresReachTheStatusHandlerAndNetStatus) {
    // The failing routes are added to the server that is already running, next to the gateway, so
    // all of them share its port.
    QHttpServer& http = server.http();
    http.route("/status500",
               [] { return QHttpServerResponse(QHttpServerResponse::StatusCode::InternalServerError); });
    http.route("/html", [] { return QHttpServerResponse("text/html", "<html>Maintenance</html>"); });
    // The length 9 is given because the first byte is zero, where a C string would end. The
    // version 3 is valid, but "ga" then stands in the place of the header count.
    http.route("/garbage",
               [] { return QHttpServerResponse("application/x-amf", QByteArray("\x00\x03garbage", 9)); });
    http.route("/empty", [] { return QHttpServerResponse("application/x-amf", QByteArray()); });
    // A well-formed reply to the wrong call: a new connection numbers its first call /1, so
    // nothing waits for /99.
    http.route("/other-answer", [] {
        Envelope e;
        e.messages.append({"/99/onResult", "null", "not yours"});
        return QHttpServerResponse("application/x-amf", encodeEnvelope(e, BodyLayout::Value));
    });
    // One byte over the limit is enough to be refused.
    http.route("/huge", [] {
        return QHttpServerResponse("application/x-amf",
                                   QByteArray(RemotingConnection::kMaxReplyBytes + 1, '\0'));
    });
    // Listening briefly yields a port number that is free; once closed, nothing accepts there and
    // the connection is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 closedPort = closed.serverPort();
    closed.close();
    QUrl refused = server.url("/gateway");
    refused.setPort(closedPort);

    const struct {
        const char* name;
        QUrl url;
        QString code;
        QString description; // start of it
    } cases[] = {
        {"HTTP 500", server.url("/status500"), codes::CallFailed, "HTTP: Status 500"},
        {"HTTP 404", server.url("/nowhere"), codes::CallFailed, "HTTP: Status 404"},
        {"connection refused", refused, codes::CallFailed, "HTTP: Failed ("},
        {"content type", server.url("/html"), codes::CallFailed, "HTTP: Bad content type 'text/html'"},
        {"empty body", server.url("/empty"), codes::CallFailed, "HTTP: Empty reply"},
        {"malformed envelope", server.url("/garbage"), codes::CallBadVersion,
         "Malformed reply: AMF decode error"},
        {"no answer to this call", server.url("/other-answer"), codes::CallFailed,
         "Reply holds no answer to /1"},
        {"oversized reply", server.url("/huge"), codes::CallFailed, "HTTP: Reply larger than"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied so that waiting for one answer and the size checks count this case only. The
        // results are left alone, because none may appear in the whole test.
        faults.clear();
        statuses.clear();
        // A new connection per case starts its numbering again, which the expected text "no answer
        // to /1" relies on.
        auto conn = makeConnection(c.url);
        conn->call("Service.echo", recorder(), "hi");
        ASSERT_TRUE(waitForAnswers(1));
        ASSERT_EQ(faults.size(), 1);
        const Fault& f = faults[0];
        EXPECT_EQ(f.level, "error");
        EXPECT_EQ(f.code, c.code);
        EXPECT_TRUE(f.description.startsWith(c.description)) << f.description.toStdString();
        // The details name the address that was called, which tells a user with several gateways
        // which one failed.
        EXPECT_EQ(f.details, c.url.toString());
        ASSERT_EQ(statuses.size(), 1);
        // The status event and the status handler carry the same content, and each failed call
        // raises exactly one event. A fault sent by the gateway raises none.
        EXPECT_EQ(statuses[0], f.raw);
        EXPECT_EQ(conn->pendingCalls(), 0);
    }
    EXPECT_TRUE(results.isEmpty());
}

TEST_F(ConnectionTest, TimeOutFailsTheCallAndDropsTheLateReply) {
    QTcpServer silent; // accepts and never answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    QUrl url = server.url("/gateway");
    url.setPort(silent.serverPort());
    auto conn = makeConnection(url);
    // Set before the call, whose time-out is then 1000 ms of virtual time; no real second passes
    // in this test.
    conn->setTimeoutMs(1000);
    conn->call("Service.echo", recorder(), "hi");

    // Waits until request bytes have arrived, so the call is really under way before the clock
    // moves. The socket is taken once and kept, as the late answer must go out on the same
    // connection.
    QTcpSocket* peer = nullptr;
    ASSERT_TRUE(testsupport::waitFor(
        [&] {
            if (!peer && silent.hasPendingConnections())
                peer = silent.nextPendingConnection();
            return peer && peer->bytesAvailable() > 0;
        },
        kWaitMs));

    // 999 ms leaves the call one millisecond short, and the next step completes the 1000. Nothing
    // is awaited after advance, so the fault must be delivered while advance runs.
    clock.advance(999);
    EXPECT_TRUE(faults.isEmpty());
    clock.advance(1);
    ASSERT_EQ(faults.size(), 1);
    EXPECT_EQ(faults[0].code, codes::CallFailed);
    EXPECT_EQ(faults[0].description, "HTTP: No reply within 1000 ms");
    ASSERT_EQ(statuses.size(), 1);
    EXPECT_EQ(conn->pendingCalls(), 0);

    // The request was given up: a late answer finds no listener.
    Envelope reply;
    // The address is the right one for this call, so only the call having been given up can keep
    // the result out.
    reply.messages.append({"/1/onResult", "null", "late"});
    const QByteArray body = encodeEnvelope(reply, BodyLayout::Value);
    peer->write("HTTP/1.1 200 OK\r\nContent-Type: application/x-amf\r\nContent-Length: " +
                QByteArray::number(body.size()) + "\r\n\r\n" + body);
    // Without this the checks below would pass simply because the late bytes had no time to
    // arrive.
    settle();
    EXPECT_TRUE(results.isEmpty());
    EXPECT_EQ(faults.size(), 1);
}

TEST_F(ConnectionTest, DefaultStatusHandlerTakesFaultsOfCallsWithoutOne) {
    QList<Fault> defaulted;
    connection->setDefaultStatusHandler([&](const Fault& f) { defaulted.append(f); });
    // The second half of the responder is left empty, so the call has a result handler but no
    // status handler.
    connection->call("Service.fault", {[this](const Value& v) { results.append(v); }, {}});
    ASSERT_TRUE(testsupport::waitFor([&] { return !defaulted.isEmpty(); }, kWaitMs));
    EXPECT_EQ(defaulted[0].code, "Server.Processing");

    // A transport failure, too.
    auto refused = makeConnection(QUrl("http://127.0.0.1:1/gateway"));
    refused->setDefaultStatusHandler([&](const Fault& f) { defaulted.append(f); });
    // An entirely empty responder is allowed; the failure still reaches the default handler of
    // this connection.
    refused->call("Service.echo", {});
    ASSERT_TRUE(testsupport::waitFor([&] { return defaulted.size() == 2; }, kWaitMs));
    EXPECT_EQ(defaulted[1].code, codes::CallFailed);

    // A call with its own status handler leaves the default alone.
    connection->call("Service.fault", recorder());
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(faults.size(), 1);
    // Still the two from before: the recorder took the third fault. A default handler that ran in
    // addition would make this 3.
    EXPECT_EQ(defaulted.size(), 2);
    EXPECT_TRUE(results.isEmpty());
}

TEST_F(ConnectionTest, ResponseUrisCountPerConnectionAndCallsNeedAnAddress) {
    // call returns the response address at once, before any answer is in.
    EXPECT_EQ(connection->call("Service.echo", recorder(), 1), "/1");
    EXPECT_EQ(connection->call("Service.echo", recorder(), 2), "/2");
    ASSERT_TRUE(waitForAnswers(2));
    EXPECT_EQ(results.size(), 2);

    connection->call("Service.echo", recorder(), 3);
    connection->close(); // the outstanding call is dropped unanswered
    // Closing clears the pending call at once, without running either of its handlers.
    EXPECT_EQ(connection->pendingCalls(), 0);
    // The refusal is thrown to the caller directly and does not go through the status handler.
    EXPECT_THROW(connection->call("Service.echo", recorder()), IllegalOperationError);
    settle();
    EXPECT_EQ(results.size(), 2);
    EXPECT_TRUE(faults.isEmpty());

    connection->connect(server.url("/gateway"));
    // Numbering goes on across close and connect: the dropped call used /3, and the refused one
    // used no number. An answer to an old call can thus not be mistaken for that of a new one.
    EXPECT_EQ(connection->call("Service.echo", recorder(), 4), "/4");
    ASSERT_TRUE(waitForAnswers(3));
    EXPECT_EQ(results.last(), Value(4));
}

TEST_F(ConnectionTest, ThrowingResultHandlerReachesTheUncaughtErrorHandler) {
    QStringList uncaught;
    // These events are shared by the whole process rather than owned by the connection, so the
    // listener is registered under this fixture and taken off again by the same key.
    uncaughtErrorEvents().addEventListener(UncaughtErrorEvent::UNCAUGHT_ERROR, {this, "uncaught"},
                                           [&](Event& e) {
                                               auto& u = static_cast<UncaughtErrorEvent&>(e);
                                               uncaught.append(describeError(u.error));
                                               // Marks the error as dealt with, since here it is
                                               // expected.
                                               e.preventDefault();
                                           });
    connection->call("Service.echo", {[](const Value&) { throw ArgumentError("bad reply"); }, {}}, 1);
    ASSERT_TRUE(testsupport::waitFor([&] { return !uncaught.isEmpty(); }, kWaitMs));
    // The listener refers to the local list, so it must be gone before the test returns.
    uncaughtErrorEvents().removeListenersOf(this);
    EXPECT_TRUE(uncaught[0].contains("bad reply")) << uncaught[0].toStdString();
    // The call counts as finished even though its handler threw, and the connection can be used
    // for the next one.
    EXPECT_EQ(connection->pendingCalls(), 0);

    connection->call("Service.echo", recorder(), 2);
    // One answer is enough, because the handler that threw recorded nothing.
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(results, QList<Value>{2});
}

TEST_F(ConnectionTest, ServerRefusesWhatIsNoRemotingRequest) {
    // Posts directly instead of through RemotingConnection, so that the content type and the body
    // can be chosen freely.
    QNetworkAccessManager network;
    const struct {
        const char* name;
        QByteArray contentType;
        QByteArray body;
        int status;
        QString text;
    } cases[] = {
        {"malformed envelope", "application/x-amf", "\x00\x03\x00", 400,
         "Malformed AMF envelope: AMF decode error"},
        {"wrong content type", "text/plain", "hello", 415, "Expected Content-Type application/x-amf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QNetworkRequest request(server.url("/gateway"));
        request.setHeader(QNetworkRequest::ContentTypeHeader, c.contentType);
        QNetworkReply* reply = network.post(request, c.body);
        ASSERT_TRUE(testsupport::waitFor([&] { return reply->isFinished(); }, kWaitMs));
        EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), c.status);
        // Only the start is compared, which leaves the decoder free to add details after it.
        EXPECT_TRUE(QString::fromUtf8(reply->readAll()).startsWith(c.text));
        // The network manager leaves finished replies to the caller. Deleting at once is allowed
        // here because no signal of the reply is being handled.
        delete reply;
    }
    // And keeps serving.
    connection->call("Service.echo", recorder(), "still here");
    // The posts above went past the recorder, so this is the first answer counted.
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(results, QList<Value>{"still here"});
}
