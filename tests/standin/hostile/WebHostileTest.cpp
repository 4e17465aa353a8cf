// The web front (site services, gateways and upload on one port) against scripted hostile
// clients on loopback: requests that never finish, bodies too large or chunked, floods of the
// logs, uploads and hero posts that are not the caller's to make.
#include "HostilePeers.h"

#include "standin/gateways/ValueCost.h"
#include "standin/web/SiteFormats.h"
#include "standin/web/testing/WebStandin.h"

#include "platform/core/TestClock.h"

#include <QTcpSocket>
#include <gtest/gtest.h>

namespace standin::hostile {
namespace {

using gateways::GatewayServices;
using web::WebServices;
using web::testing::runFor;
using web::testing::waitFor;
using web::testing::WebStandin;

// One raw HTTP connection: what the server answered (status line and body) and whether it closed.
struct RawHttp {
    explicit RawHttp(quint16 port) {
        socket.connectToHost(QHostAddress::LocalHost, port);
        socket.waitForConnected(5000);
    }
    void send(const QByteArray& bytes) { socket.write(bytes); }
    // Until the server answered something or closed.
    QByteArray answer(int limitMs = 3000) {
        waitFor(
            [&] {
                received += socket.readAll();
                return received.contains("\r\n\r\n") || socket.state() != QAbstractSocket::ConnectedState;
            },
            limitMs);
        return received;
    }
    int status(int limitMs = 3000) { return answer(limitMs).mid(9, 3).toInt(); }
    bool waitClosed(int limitMs = 3000) {
        return waitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, limitMs);
    }
    QTcpSocket socket;
    QByteArray received;
};

QByteArray post(const QString& path, const QByteArray& body, const QByteArray& type = "application/x-amf") {
    return "POST " + path.toLatin1() + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: " + type +
           "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// An AMF0 remoting envelope (version 3) with one call whose arguments are already encoded.
QByteArray envelope(const QByteArray& target, int argumentCount, const QByteArray& arguments) {
    QByteArray out("\x00\x03\x00\x00\x00\x01", 6);
    const auto u16 = [&](quint16 v) { out.append(char(v >> 8)).append(char(v & 0xff)); };
    u16(quint16(target.size()));
    out.append(target);
    u16(2);
    out.append("/1");
    QByteArray body("\x0a", 1);
    for (int shift : {24, 16, 8, 0})
        body.append(char((argumentCount >> shift) & 0xff));
    body.append(arguments);
    for (int shift : {24, 16, 8, 0})
        out.append(char((body.size() >> shift) & 0xff));
    return out + body;
}

QByteArray amf0LongString(qsizetype size) {
    QByteArray out("\x0c", 1);
    for (int shift : {24, 16, 8, 0})
        out.append(char((size >> shift) & 0xff));
    return out + QByteArray(size, 'x');
}

// An AMF3 array of `count` references to one text, inside the AMF0 argument list.
QByteArray amf3References(int count) {
    QByteArray out("\x11\x09", 2);
    const quint32 u29 = (quint32(count) << 1) | 1; // below 2^21: three bytes
    out.append(char(0x80 | ((u29 >> 14) & 0x7f)))
        .append(char(0x80 | ((u29 >> 7) & 0x7f)))
        .append(char(u29 & 0x7f));
    out.append('\x01'); // no associative part
    out.append("\x06\x03"
               "a",
               3);                                             // "a"
    out.append(QByteArray("\x06\x00", 2).repeated(count - 1)); // reference 0
    return out;
}

QByteArray multipart(const QList<std::pair<QByteArray, QByteArray>>& fields, const QByteArray& fileName,
                     const QByteArray& file) {
    QByteArray out;
    for (const auto& [name, value] : fields)
        out += "--B\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
    out += "--B\r\nContent-Disposition: form-data; name=\"Filedata\"; filename=\"" + fileName +
           "\"\r\nContent-Type: application/octet-stream\r\n\r\n" + file + "\r\n--B--\r\n";
    return out;
}
const QByteArray kMultipart = "multipart/form-data; boundary=B";

// Virtual time: the gate's timers are made with the test clock.
class WebTimeTest : public ::testing::Test {
protected:
    platform::TestClock clock;
    platform::TestClock::Scope scope{clock};
    WebStandin standin;
    quint16 port() { return standin.services().port(); }
    void expectANormalRequestIsAnswered() {
        const auto r = standin.get(WebServices::SITE_SERVICE_PATH + QStringLiteral("?type=getActiveSites"));
        EXPECT_EQ(r.status, 200) << "a normal client got no answer";
    }
};

// Each refused before its body is read or buffered, answered and closed.
TEST_F(WebTimeTest, RequestsPastTheLimitsAreAnsweredAndClosedBeforeTheirBodies) {
    struct Case {
        const char* what;
        QByteArray request;
        int status;
    };
    const Case cases[] = {
        {"a 100 MB body announced",
         "POST /SiteService.axd?type=setHero HTTP/1.1\r\nContent-Length: 104857600\r\n\r\n", 413},
        {"an upload larger than the upload limit",
         "POST /UploadAsset.axd HTTP/1.1\r\nContent-Type: " + kMultipart +
             "\r\nContent-Length: 1073741824\r\n\r\n",
         413},
        {"a chunked body", "POST /Gateway.aspx HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n",
         411},
        {"a 4 MB query", "GET /SiteService.axd?" + QByteArray(4 << 20, 'q') + " HTTP/1.1\r\n\r\n", 431},
        {"a 4 MB header", "GET / HTTP/1.1\r\nX-Junk: " + QByteArray(4 << 20, 'h') + "\r\n\r\n", 431},
        {"two lengths", "POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab", 400},
    };
    const qint64 before = residentKiB();
    for (const Case& c : cases) {
        RawHttp h(port());
        h.send(c.request);
        EXPECT_EQ(h.status(), c.status) << c.what;
        EXPECT_TRUE(h.waitClosed()) << c.what;
    }
    EXPECT_EQ(standin.services().gate()->refusedRequests(), std::size(cases));
    std::printf("[ figures  ] resident memory %lld KiB before, %lld KiB after the oversized requests\n",
                qint64(before), qint64(residentKiB()));
    expectANormalRequestIsAnswered();
}

TEST_F(WebTimeTest, HalfSentAndIdleConnectionsAreClosedAndHeldAnswersAreNot) {
    const auto& limits = standin.services().gate()->limits();
    RawHttp halfHead(port());
    halfHead.send("GET /SiteService.axd?type=getActiveSites HTTP/1.1\r\nHost: x\r\n");
    RawHttp halfBody(port());
    halfBody.send("POST /SiteService.axd?type=setHero HTTP/1.1\r\nContent-Length: 100\r\n\r\nabc");
    RawHttp idle(port());
    standin.services().stallReplies(WebServices::SITE_SERVICE_PATH, QStringLiteral("getHeroById"));
    RawHttp waiting(port());
    waiting.send("GET /SiteService.axd?type=getHeroById&affiliateUserId=1 HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(waitFor([&] { return standin.services().heldCount() == 1; }));

    clock.advance(limits.requestTimeoutMs + 1);
    EXPECT_EQ(halfHead.status(), 408);
    EXPECT_EQ(halfBody.status(), 408);
    EXPECT_TRUE(halfHead.waitClosed());
    EXPECT_TRUE(halfBody.waitClosed());
    EXPECT_EQ(idle.socket.state(), QAbstractSocket::ConnectedState);

    clock.advance(limits.idleTimeoutMs);
    EXPECT_TRUE(idle.waitClosed()) << "an idle connection stayed open";
    runFor(100);
    EXPECT_EQ(waiting.socket.state(), QAbstractSocket::ConnectedState) << "a held answer is no idleness";
    standin.services().releaseHeld();
    EXPECT_EQ(waiting.status(), 200);
    expectANormalRequestIsAnswered();
}

TEST_F(WebTimeTest, AcceptingResumesAfterTheDescriptorsRanOut) {
    QTcpSocket late;
    {
        DescriptorSqueeze squeeze(1);
        ASSERT_GT(squeeze.taken(), 0);
        late.connectToHost(QHostAddress::LocalHost, port()); // its socket takes the last descriptor
        runFor(300);                                         // the server's accept fails
    }
    late.write("GET /SiteService.axd?type=getActiveSites HTTP/1.1\r\n\r\n");
    runFor(200);
    EXPECT_TRUE(late.readAll().isEmpty());
    clock.advance(standin.services().gate()->limits().acceptRetryMs + 1);
    EXPECT_TRUE(waitFor([&] { return late.bytesAvailable() > 0; })) << "the listener never accepted again";
    EXPECT_TRUE(late.readAll().startsWith("HTTP/1.1 200"));
    expectANormalRequestIsAnswered();
}

class WebHostileTest : public ::testing::Test {
protected:
    WebStandin standin{WebStandin::Options{.demo = true}};
    quint16 port() { return standin.services().port(); }
    int postRaw(const QString& path, const QByteArray& body, const QByteArray& type = "application/x-amf") {
        RawHttp h(port());
        h.send(post(path, body, type));
        return h.status(10'000);
    }
};

// Huge arguments and envelopes of references: what the logs keep stays bounded in bytes.
TEST_F(WebHostileTest, LogsStayBoundedInBytesWhateverTheCallsCarry) {
    GatewayServices& g = standin.gateways();
    const qint64 before = residentKiB();
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(postRaw(GatewayServices::GATEWAY_PATH,
                          envelope("LoggerService.Log", 1, amf0LongString(10 << 20))),
                  200);
    ASSERT_EQ(
        postRaw(GatewayServices::GATEWAY_PATH, envelope("LoggerService.Log", 1, amf3References(1'000'000))),
        200);
    ASSERT_EQ(g.calls().size(), 4);
    EXPECT_LE(g.calls().bytes(), 4 * gateways::CallLog::MAX_RECORD_BYTES);
    EXPECT_LE(g.logRecords().bytes(), 4 * gateways::LogRecords::MAX_RECORD_BYTES);
    for (qsizetype i = 0; i < g.calls().size(); ++i)
        EXPECT_TRUE(g.calls().at(i).truncated) << i;
    EXPECT_EQ(g.calls().at(0).arguments.value(0).toString().size(), gateways::kMaxKeptText);
    std::printf(
        "[ figures  ] call log %lld bytes, logger records %lld bytes; resident %lld KiB -> %lld KiB\n",
        qint64(g.calls().bytes()), qint64(g.logRecords().bytes()), qint64(before), qint64(residentKiB()));

    // The request log of the site services: bounded in bytes too.
    web::RequestLog log;
    for (int i = 0; i < 100; ++i)
        log.append({"POST", "/x", {}, {}, {}, QByteArray(web::RequestLog::MAX_BODY, 'b'), false});
    EXPECT_LE(log.bytes(), web::RequestLog::MAX_BYTES);
    EXPECT_LT(log.size(), 100);
}

// Uploads: only a room's own ticket stores, each room's share is bounded, and a room's file is
// not replaced by another caller.
TEST_F(WebHostileTest, UploadsNeedTheRoomsOwnTicketAndAreBoundedPerRoom) {
    GatewayServices& g = standin.gateways();
    g.addRoom(QStringLiteral("boardroom"), QStringLiteral("boardroom-secret"));
    const QString path = GatewayServices::UPLOAD_PATH;
    ASSERT_EQ(postRaw(path, multipart({{"ticket", "boardroom-secret"}}, "minutes.txt", "the real minutes"),
                      kMultipart),
              200);
    struct Case {
        const char* what;
        QByteArray ticket;
        int status;
    };
    const Case refused[] = {
        {"the room's name", "boardroom", 403},
        {"any other text", "junk-room-123", 403},
        {"another room's ticket stores in that room, not here", WebStandin::UPLOAD_TICKET.toUtf8(), 200},
    };
    for (const Case& c : refused)
        EXPECT_EQ(postRaw(path, multipart({{"ticket", c.ticket}}, "minutes.txt", "forged"), kMultipart),
                  c.status)
            << c.what;
    const gateways::FileAsset* kept =
        g.assets().file(QStringLiteral("boardroom"), QStringLiteral("minutes.txt"));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->bytes, QByteArray("the real minutes"));
    EXPECT_EQ(g.assets().room(QStringLiteral("junk-room-123")), nullptr);

    // A room's uploads together stay under their bound.
    g.setMaxUploadBytes(GatewayServices::kMaxUploadBytesPerRoom);
    const QByteArray big(GatewayServices::kMaxUploadBytesPerRoom / 2 + 1, 'z');
    EXPECT_EQ(postRaw(path, multipart({{"ticket", "boardroom-secret"}}, "a.bin", big), kMultipart), 200);
    EXPECT_EQ(postRaw(path, multipart({{"ticket", "boardroom-secret"}}, "b.bin", big), kMultipart), 413);
    EXPECT_EQ(postRaw(path, multipart({{"ticket", "boardroom-secret"}}, "a.bin", big), kMultipart), 200)
        << "replacing a file counts its new size only";
}

// Hero posts: a site with a ticket changes only with it; new sites are bounded per address.
TEST_F(WebHostileTest, HeroChangesNeedTheSitesTicketAndNewSitesAreBounded) {
    const web::Site* site = standin.directory().siteByRoom(QStringLiteral("lounge"));
    ASSERT_NE(site, nullptr);
    ASSERT_FALSE(site->ticket.isEmpty());
    const QString owner = site->userId;
    const QString ticket = site->ticket;
    const QString oldName = site->siteName;
    const auto heroPost = [&](const QString& service, const QString& userId, const QString& room,
                              const QString& extra = {}) {
        QByteArray form =
            web::encodeForm({{"affiliateUserId", userId}, {"fbAppSuffix", room}, {"siteName", "Taken over"}});
        if (!extra.isEmpty())
            form += "&ticket=" + QUrl::toPercentEncoding(extra);
        return standin.post(service + QStringLiteral("?type=setHero&create=false"), form);
    };
    for (const QString& service : {WebServices::SITE_SERVICE_PATH, WebServices::ROOM_CREATION_PATH}) {
        const auto r = heroPost(service, owner, QStringLiteral("lounge"));
        EXPECT_TRUE(r.status == 403 || r.body.startsWith("error="))
            << service.toStdString() << r.body.toStdString();
        EXPECT_EQ(standin.directory().siteByUserId(owner)->siteName, oldName);
        EXPECT_EQ(heroPost(service, owner, QStringLiteral("lounge"), QStringLiteral("wrong")).status == 200 &&
                      standin.directory().siteByUserId(owner)->siteName != oldName,
                  false);
    }
    EXPECT_EQ(heroPost(WebServices::SITE_SERVICE_PATH, owner, QStringLiteral("lounge"), ticket).status, 200);
    EXPECT_EQ(standin.directory().siteByUserId(owner)->siteName, QStringLiteral("Taken over"));

    const qsizetype sites = standin.directory().sites().size();
    int made = 0;
    for (int i = 0; i < web::kMaxNewSitesPerClient + 5; ++i) {
        const auto r = heroPost(WebServices::ROOM_CREATION_PATH, QStringLiteral("9%1").arg(i),
                                QStringLiteral("r%1").arg(i));
        made += r.body.startsWith("action=set") ? 1 : 0;
    }
    EXPECT_EQ(made, web::kMaxNewSitesPerClient);
    EXPECT_EQ(standin.directory().sites().size(), sites + web::kMaxNewSitesPerClient);
}

// The client settings name the gateways and the upload on the web host; they answer there.
TEST_F(WebHostileTest, TheGatewaysAndTheSiteServicesShareOnePort) {
    EXPECT_EQ(standin.gateways().port(), standin.services().port());
    EXPECT_EQ(standin.gateways().gatewayUrl().toString(), standin.base() + GatewayServices::GATEWAY_PATH);
    EXPECT_EQ(postRaw(GatewayServices::GATEWAY_PATH,
                      envelope("LoggerService.Log", 1, QByteArray("\x02\x00\x02hi", 5))),
              200);
    EXPECT_EQ(standin.gateways().calls().size(), 1);
    EXPECT_EQ(standin.get(WebServices::SITE_SERVICE_PATH + QStringLiteral("?type=getActiveSites")).status,
              200);
    const auto mapped =
        platform::rtmp::AddressResolver::resolve(WebStandin::webHost(), WebStandin::webHostPort());
    EXPECT_EQ(mapped.port, standin.services().port());
}

} // namespace
} // namespace standin::hostile
