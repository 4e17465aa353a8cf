/*
 * Tests the HTTP parser on whole, split and broken messages, then the RTMPT gateway that is built
 * on HTTP requests. The gateway tests need no socket: they hand a request to handle() and parse
 * the bytes it returns. A session starts with /open, whose reply holds the id used in the path of
 * later requests. Replies to send and idle begin with a polling interval byte, followed by data
 * queued for the client.
 */
#include "platform/rtmp/rtmpt/HttpParser.h"
#include "platform/rtmp/rtmpt/RtmptGateway.h"

#include <gtest/gtest.h>

using namespace platform::rtmp;

TEST(HttpParser, RequestsSplitAnywhereAndPipelined) {
    const QByteArray wire =
        HttpMessage::request("POST", "/open/1", "h", "application/x-fcs", QByteArray(1, '\0')) +
        HttpMessage::request("POST", "/send/AB/0", "h", "application/x-fcs", "abc");
    for (int step : {1, 7, int(wire.size())}) {
        HttpParser p(HttpParser::Kind::Request, 1024);
        // The pieces are fed without taking anything in between, so the parser has to hold both
        // finished requests in order. With a step of 1 each line end and body is split; with the
        // full size both requests arrive in one call.
        for (int i = 0; i < wire.size(); i += step)
            ASSERT_TRUE(p.feed(wire.mid(i, step)));
        auto a = p.take();
        auto b = p.take();
        ASSERT_TRUE(a && b) << step;
        EXPECT_EQ(a->target, "/open/1");
        EXPECT_EQ(a->body, QByteArray(1, '\0'));
        EXPECT_EQ(b->target, "/send/AB/0");
        EXPECT_EQ(b->body, "abc");
        EXPECT_EQ(b->header("content-type"), "application/x-fcs");
        EXPECT_TRUE(b->keepAlive());
        EXPECT_FALSE(p.take());
    }
}

TEST(HttpParser, MalformedOrOversizedInputFails) {
    struct Case {
        const char* what;
        HttpParser::Kind kind;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"no version", HttpParser::Kind::Request, "POST /open/1\r\n\r\n"},
        {"header without colon", HttpParser::Kind::Request, "POST / HTTP/1.1\r\nbroken\r\n\r\n"},
        {"negative length", HttpParser::Kind::Request, "POST / HTTP/1.1\r\nContent-Length: -4\r\n\r\n"},
        {"body over the limit", HttpParser::Kind::Request, "POST / HTTP/1.1\r\nContent-Length: 5000\r\n\r\n"},
        {"chunked", HttpParser::Kind::Response, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"},
        {"bad status", HttpParser::Kind::Response, "HTTP/1.1 abc OK\r\n\r\n"},
        {"endless head", HttpParser::Kind::Request, "POST / HTTP/1.1\r\nX: " + QByteArray(10'000, 'x')},
    };
    // The limit of 1024 is checked before the data is complete. "Content-Length: 5000" fails on
    // the head alone, with no body byte sent, and the endless head fails although its closing
    // blank line never comes.
    for (const Case& c : cases) {
        HttpParser p(c.kind, 1024);
        EXPECT_FALSE(p.feed(c.bytes)) << c.what;
        EXPECT_TRUE(p.hasError()) << c.what;
    }
}

namespace {
HttpMessage post(const QByteArray& target, const QByteArray& body = QByteArray(1, '\0')) {
    HttpMessage m;
    m.method = "POST";
    m.target = target;
    m.body = body;
    return m;
}
HttpMessage parseReply(const QByteArray& wire) {
    HttpParser p(HttpParser::Kind::Response, 1 << 20);
    EXPECT_TRUE(p.feed(wire));
    auto m = p.take();
    EXPECT_TRUE(m);
    // An empty message stands in when nothing was parsed, so the caller's checks fail normally
    // instead of reading an empty optional.
    return m ? *m : HttpMessage{};
}
} // namespace

TEST(RtmptGateway, SessionsAnswerAsTheTunnelExpects) {
    RtmptGateway gateway;
    std::shared_ptr<RtmptServerSession> session;
    QByteArray received;
    gateway.onSession = [&](std::shared_ptr<RtmptServerSession> s) {
        session = s;
        // The callback is stored in the session, so it captures a plain pointer. A shared_ptr to
        // the session held in its own callback would keep it alive for good.
        s->onData = [&, raw = s.get()](const QByteArray& b) {
            received += b;
            raw->send("pong"); // answered within the same request
        };
    };
    EXPECT_EQ(parseReply(gateway.handle(post("/fcs/ident2"), "p")).status, 404);
    EXPECT_EQ(parseReply(gateway.handle(post("/idle/NOPE/0"), "p")).status, 404);
    HttpMessage get = post("/open/1");
    get.method = "GET";
    EXPECT_EQ(parseReply(gateway.handle(get, "p")).status, 405);

    const HttpMessage open = parseReply(gateway.handle(post("/open/1"), "p"));
    ASSERT_EQ(open.status, 200);
    ASSERT_TRUE(open.body.endsWith('\n'));
    EXPECT_EQ(open.header("Content-Type"), "application/x-fcs");
    // The open reply is the session id and a newline, which must go before the id is put into a
    // path.
    const QByteArray id = open.body.chopped(1);
    ASSERT_TRUE(session);
    EXPECT_EQ(session->id().toLatin1(), id);

    int seq = 0;
    // Each call takes the next sequence number, so the requests below form one unbroken series for
    // the session.
    auto request = [&](const char* kind, const QByteArray& body = QByteArray(1, '\0')) {
        return parseReply(gateway.handle(
            post("/" + QByteArray(kind) + "/" + id + "/" + QByteArray::number(seq++), body), "p"));
    };
    const HttpMessage sent = request("send", "ping");
    EXPECT_EQ(received, "ping");
    EXPECT_EQ(sent.body, QByteArray("\x01pong"));

    // Empty polls: the interval stays 1 for ten replies, then doubles up to 0x21.
    QList<int> intervals;
    for (int i = 0; i < 17; ++i)
        intervals << quint8(request("idle").body.at(0));
    // The reply after 32 would double to 64 but is held at 0x21, which is 33.
    EXPECT_EQ(intervals, (QList<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 4, 8, 16, 32, 33, 33}));
    session->send("data");
    // Data puts the interval back to 1. The literal is split in two because "d" and "a" are hex
    // digits and would be read as part of the \x escape.
    EXPECT_EQ(request("idle").body, QByteArray("\x01"
                                               "data"));

    // A big queue goes out over several replies.
    session->send(QByteArray(RtmptServerSession::kMaxReplyBytes + 10, 'z'));
    // The interval byte comes on top of the data limit, so this reply is one byte longer than
    // kMaxReplyBytes. The next holds the ten bytes left over plus its own interval byte, 11 in
    // all.
    EXPECT_EQ(request("idle").body.size(), RtmptServerSession::kMaxReplyBytes + 1);
    EXPECT_EQ(request("idle").body.size(), 11);

    bool closed = false;
    session->onClosed = [&] { closed = true; };
    EXPECT_EQ(request("close").body, QByteArray(1, '\0'));
    EXPECT_TRUE(closed);
    EXPECT_EQ(request("idle").status, 404);
    EXPECT_EQ(gateway.sessionCount(), 0);
}

TEST(RtmptGateway, ServerSideCloseDrainsThenAnswers404) {
    RtmptGateway gateway;
    std::shared_ptr<RtmptServerSession> session;
    gateway.onSession = [&](std::shared_ptr<RtmptServerSession> s) { session = s; };
    const QByteArray id = parseReply(gateway.handle(post("/open/1"), "p")).body.chopped(1);
    session->send("last words");
    session->close();
    // close() on the server side leaves the queue in place. The session stays reachable until a
    // poll has fetched the rest, and only the poll after that gets 404.
    EXPECT_EQ(parseReply(gateway.handle(post("/idle/" + id + "/1"), "p")).body, QByteArray("\x01last words"));
    EXPECT_EQ(parseReply(gateway.handle(post("/idle/" + id + "/2"), "p")).status, 404);
}
