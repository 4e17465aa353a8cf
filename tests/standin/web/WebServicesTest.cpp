#include "FeedReading.h"

#include "standin/web/SiteFormats.h"
#include "standin/web/testing/WebStandin.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTcpSocket>
#include <QTemporaryDir>

using namespace standin::web;
using namespace standin::web::testing;

namespace {

const QString SITE = WebServices::SITE_SERVICE_PATH;

// The feed address follows from the room: lounge gives /blog/lounge.xml. No logo is set, which the
// site list test needs in order to see the default logo.
Hero heroFor(const QString& userId, const QString& room) {
    Hero h;
    h.affiliateUserId = userId;
    h.fbAppSuffix = room;
    h.siteName = QStringLiteral("Site ") + room;
    h.siteDescription = QStringLiteral("About ") + room;
    h.welcomeText = QStringLiteral("Welcome to ") + room;
    h.backgroundColor = 0x7990AE;
    h.textColor = 16777215;
    h.rssFeedUrl = QStringLiteral("/blog/%1.xml").arg(room);
    h.active = true;
    h.completed = true;
    return h;
}

// Starts each test with three sites, the second of them inactive. The order of the saves matters:
// the list test expects lounge first with id 1, and the next site created is expected to get id 4.
class SiteServiceTest : public WebStandinTest {
protected:
    void SetUp() override {
        directory().saveHero(heroFor("1001", "lounge"));
        Hero hidden = heroFor("1002", "hidden");
        // Has to be stored but switched off: the site list must leave it out, while getHeroById
        // must still answer for it.
        hidden.active = false;
        directory().saveHero(hidden);
        directory().saveHero(heroFor("1003", "chess"));
    }
    // Gives a reference to the directory the service answers from, so what a test stores is there
    // for the next request.
    SiteDirectory& directory() { return standin.directory(); }
};

} // namespace

TEST_F(SiteServiceTest, ActiveSitesAnswerAJsonArrayOfTheActiveSitesInOrder) {
    const HttpResult r = standin.get(SITE + "?type=getActiveSites");
    ASSERT_EQ(r.status, 200);
    EXPECT_TRUE(r.contentType.startsWith("application/json"));
    const QJsonArray list = QJsonDocument::fromJson(r.body).array();
    // Three sites are stored and the inactive one is left out, so chess moves up to index 1.
    ASSERT_EQ(list.size(), 2);
    const QJsonObject first = list[0].toObject();
    // Kept in a variable because begin() and end() must belong to the same list; two calls of
    // keys() would give two separate temporaries.
    const QStringList keys = first.keys();
    // Compared as sets, this fails on a missing key and on an extra one, but not on their order.
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()),
              (QSet<QString>{"id", "userId", "room", "siteName", "siteDescription", "logoUrl"}));
    EXPECT_EQ(first.value("id"), QJsonValue(1)); // database ids go out as numbers
    EXPECT_EQ(first.value("userId"), QJsonValue("1001"));
    EXPECT_EQ(first.value("room"), QJsonValue("lounge"));
    EXPECT_EQ(first.value("logoUrl"), QJsonValue(SiteDirectory::SERVER_DEFAULT_LOGO)); // no logo chosen
    EXPECT_EQ(list[1].toObject().value("room"), QJsonValue("chess"));
}

TEST_F(SiteServiceTest, HeroByIdAnswersTheHeroFormOrNothingForAnUnknownAffiliate) {
    const HttpResult r = standin.get(SITE + "?affiliateUserId=1002&type=getHeroById");
    ASSERT_EQ(r.status, 200);
    // Relies on SetUp having saved 1002, since the pointer from the lookup is dereferenced at
    // once.
    EXPECT_EQ(r.body, heroForm(*directory().siteByUserId("1002")->hero, standin.base())); // inactive too
    const FormPairs v = decodeForm(r.body);
    EXPECT_EQ(formValue(v, "welcomeText"), QStringLiteral("Welcome to hidden"));
    EXPECT_EQ(formValue(v, "textColor"), QStringLiteral("16777215"));
    EXPECT_EQ(formValue(v, "RSSFeedUrl"), standin.base() + "/blog/hidden.xml");

    // An unknown affiliate is no HTTP error: the status is still 200, and only the empty body
    // tells a client that there is no such site.
    const HttpResult unknown = standin.get(SITE + "?affiliateUserId=9999&type=getHeroById");
    EXPECT_EQ(unknown.status, 200);
    EXPECT_TRUE(unknown.body.isEmpty());
}

TEST_F(SiteServiceTest, PostedHeroCreatesAndUpdatesASite) {
    Hero h = heroFor("2001", "newroom");
    h.siteName = QStringLiteral("New + shiny");
    h.logoUrl = QStringLiteral("/images/logos/new.png");
    // Taken as pairs, not as encoded text, so that one more can be appended. The list already
    // holds an empty portraitURL, as h has no portrait, and the PortraitURL added next must win
    // over it.
    FormPairs form = heroVariables(h, standin.base());
    // The clients' spelling of the portrait variable, and resolved picture addresses.
    form.append({"PortraitURL", standin.base() + "/images/portraits/new.png"});
    const HttpResult created = standin.post(SITE + "?type=setHero&create=true", encodeForm(form));
    ASSERT_EQ(created.status, 200);
    EXPECT_EQ(created.body, QByteArray("action=set"));

    const Site* site = directory().siteByUserId("2001");
    // An ASSERT, not an EXPECT, so that the test ends here instead of going on to use a null
    // pointer.
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->id, QStringLiteral("4"));
    // The room is not posted under that name; it comes from fbAppSuffix.
    EXPECT_EQ(site->room, QStringLiteral("newroom"));
    EXPECT_EQ(site->logoUrl, QStringLiteral("/images/logos/new.png"));
    EXPECT_EQ(site->hero->siteName, QStringLiteral("New + shiny"));
    // Posted with the host in front, stored without it.
    EXPECT_EQ(site->hero->portraitUrl, QStringLiteral("/images/portraits/new.png"));
    // The two active sites from SetUp and the new one. The hidden site is not listed but does
    // count in the directory, hence the 4 at the end of this test.
    EXPECT_EQ(QJsonDocument::fromJson(standin.get(SITE + "?type=getActiveSites").body).array().size(), 3);

    // create=false updates the same site (the room-creation form never sends true).
    h.welcomeText = QStringLiteral("Changed");
    // The affiliate id selects the site to update; the unchanged total below shows that no second
    // one was added.
    EXPECT_EQ(standin.post(SITE + "?type=setHero&create=false", heroForm(h, standin.base())).status, 200);
    EXPECT_EQ(directory().siteByUserId("2001")->hero->welcomeText, QStringLiteral("Changed"));
    EXPECT_EQ(directory().sites().size(), 4);
}

TEST_F(SiteServiceTest, RefusedHeroPostsAndUnknownTypesAreHttpErrors) {
    // A post without an owner, an empty body and a missing or unknown type give 400; a room that
    // belongs to another affiliate gives 409. LOUNGE clashes with the stored lounge, so rooms are
    // compared without regard to case.
    const struct {
        QString query;
        QByteArray body;
        int status;
    } cases[] = {
        {"?type=setHero&create=true", "siteName=No+owner", 400},
        {"?type=setHero&create=false", "affiliateUserId=2001&fbAppSuffix=LOUNGE", 409}, // another's room
        {"?type=setHero&create=true", "", 400},
        {"?type=getSomethingElse", "", 400},
        {"", "", 400},
    };
    for (const auto& c : cases) {
        const HttpResult r = standin.post(SITE + c.query, c.body);
        EXPECT_EQ(r.status, c.status) << c.query.toStdString();
        EXPECT_TRUE(r.body.startsWith("error")) << r.body.toStdString();
    }
    // A refused post must leave nothing behind: only the three sites from SetUp remain.
    EXPECT_EQ(directory().sites().size(), 3);
}

TEST_F(SiteServiceTest, FeedsAreServedAtTheirPathsAndAServerErrorAsText) {
    Feed atom;
    atom.format = Feed::Format::Atom;
    atom.title = QStringLiteral("Lounge");
    atom.entries = {{QStringLiteral("One"), QStringLiteral("/blog/1.html"), {}, {}}};
    directory().addFeed("/blog/lounge.xml", atom);
    // A copy, so the RSS feed starts with the same title and first entry, and the entry appended
    // to it does not reach the Atom feed.
    Feed rss = atom;
    rss.format = Feed::Format::Rss;
    rss.entries.append({QStringLiteral("Two"), QStringLiteral("https://example.org/2"), {}, {}});
    // Registered with a plain blank, since the feed is found by the decoded path: the request for
    // my%20feed.xml has to reach it.
    directory().addFeed("/blog/my feed.xml", rss);
    Feed failing;
    // Begins with a colon because the reply puts the word error directly in front of this text.
    failing.serverError = QStringLiteral(": feed host is down");
    directory().addFeed("/blog/down.xml", failing);

    const HttpResult a = standin.get("/blog/lounge.xml");
    EXPECT_EQ(a.status, 200);
    EXPECT_TRUE(a.contentType.startsWith("application/atom+xml"));
    EXPECT_EQ(readFeedEntries(a.body),
              (QList<QPair<QString, QString>>{{standin.base() + "/blog/1.html", "One"}}));

    // The app requests an address with a blank as %20.
    const HttpResult r = standin.get("/blog/my%20feed.xml");
    EXPECT_TRUE(r.contentType.startsWith("application/rss+xml"));
    EXPECT_EQ(readFeedEntries(r.body).size(), 2);
    // The log keeps both forms of the path: rawPath as it was sent and path after decoding.
    EXPECT_EQ(standin.requests().last().rawPath, QByteArray("/blog/my%20feed.xml"));
    EXPECT_EQ(standin.requests().last().path, QStringLiteral("/blog/my feed.xml"));

    // A feed with a server error still answers 200, so a client can see the failure only in the
    // text. A path with no feed at all is a 404.
    const HttpResult down = standin.get("/blog/down.xml");
    EXPECT_EQ(down.status, 200);
    EXPECT_EQ(down.body, QByteArray("error: feed host is down"));
    EXPECT_EQ(standin.get("/blog/none.xml").status, 404);
}

TEST_F(WebStandinTest, RequestLogKeepsMethodPathQueryHeadersAndBody) {
    // Built by hand so that it can carry a header of its own for the log to keep.
    QNetworkRequest get(standin.siteServiceUrl("affiliateUserId=1001&type=getHeroById"));
    get.setRawHeader("X-Probe", "one");
    std::unique_ptr<QNetworkReply> reply(standin.network().get(get));
    // get() only starts the request. Without this wait the POST could reach the log first, and the
    // entries below are told apart by their position.
    ASSERT_TRUE(standin.waitForRequests(1));
    standin.post(WebServices::SITE_SERVICE_PATH + "?type=setHero&create=false",
                 "affiliateUserId=7&siteName=a+b");

    ASSERT_EQ(standin.requests().size(), 2);
    const LoggedRequest& first = standin.requests().at(0);
    EXPECT_EQ(first.method, QByteArray("GET"));
    EXPECT_EQ(first.path, WebServices::SITE_SERVICE_PATH);
    EXPECT_EQ(first.query, QByteArray("affiliateUserId=1001&type=getHeroById"));
    // Sent as X-Probe and asked for in lower case: header names are matched without regard to
    // case.
    EXPECT_EQ(first.header("x-probe"), QByteArray("one"));
    EXPECT_EQ(first.queryItem("affiliateUserId"), QStringLiteral("1001"));
    const LoggedRequest& second = standin.requests().at(1);
    EXPECT_EQ(second.method, QByteArray("POST"));
    EXPECT_EQ(second.query, QByteArray("type=setHero&create=false"));
    EXPECT_EQ(second.body, QByteArray("affiliateUserId=7&siteName=a+b"));
    // The log keeps the body as it was sent, a+b; formItem decodes it, so the plus becomes a
    // blank.
    EXPECT_EQ(second.formItem("siteName"), QStringLiteral("a b"));
    // Both requests have the same path, so only the type given as second argument tells them
    // apart.
    EXPECT_EQ(standin.requests().matching(WebServices::SITE_SERVICE_PATH, "setHero").size(), 1);
    standin.services().clearRequests();
    EXPECT_EQ(standin.requests().size(), 0);
}

TEST(RequestLog, StaysBoundedAndCutsLongBodies) {
    RequestLog log;
    // The numbered paths show which entries go: after five more than the limit, 0 to 4 are gone
    // and 5 is the oldest left.
    for (qsizetype i = 0; i < RequestLog::MAX_ENTRIES + 5; ++i)
        log.append({"GET", QString::number(i), {}, {}, {}, {}, false});
    EXPECT_EQ(log.size(), RequestLog::MAX_ENTRIES);
    EXPECT_EQ(log.dropped(), 5);
    EXPECT_EQ(log.at(0).path, QStringLiteral("5"));
    // One byte over the limit is the smallest body that has to be cut. The log is already full, so
    // this entry must also push out an older one and still come last.
    log.append({"POST", "/big", {}, {}, {}, QByteArray(RequestLog::MAX_BODY + 1, 'x'), false});
    EXPECT_EQ(log.last().body.size(), RequestLog::MAX_BODY);
    EXPECT_TRUE(log.last().bodyTruncated);
}

TEST_F(WebStandinTest, PicturesAndDataFilesAreServedButNothingOutsideTheDataFolder) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QDir(root.path()).mkpath("data/images");
    QDir(root.path()).mkpath("outside");
    QImage red(3, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(root.filePath("data/images/red.png")));
    // The file really exists next to the data folder, so a 404 further down means the path was
    // refused and not that nothing was there.
    QFile secret(root.filePath("outside/secret.txt"));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("secret");
    secret.close();
    // The target comes first, then the place of the link. The link itself lies inside the data
    // folder, so checking the requested path alone would not reveal where it leads.
    QFile::link(root.filePath("outside/secret.txt"), root.filePath("data/link.txt"));
    standin.services().setDataDir(root.filePath("data"));
    // Drawn in memory by a lambda that is called on the spot. Its size of 4 x 5 differs from the 3
    // x 2 of the picture on disk, so the size tells which of the two was served.
    standin.directory().addFile("/images/blue.png", {"image/png", [] {
                                                         QImage i(4, 5, QImage::Format_RGB32);
                                                         i.fill(Qt::blue);
                                                         QByteArray b;
                                                         QBuffer buf(&b);
                                                         buf.open(QIODevice::WriteOnly);
                                                         i.save(&buf, "PNG");
                                                         return b;
                                                     }()});

    const HttpResult blue = standin.get("/images/blue.png");
    EXPECT_EQ(blue.contentType, QByteArray("image/png"));
    EXPECT_EQ(QImage::fromData(blue.body).size(), QSize(4, 5));
    const HttpResult fromDisk = standin.get("/images/red.png");
    EXPECT_EQ(fromDisk.contentType, QByteArray("image/png"));
    EXPECT_EQ(QImage::fromData(fromDisk.body).size(), QSize(3, 2));
    EXPECT_EQ(standin.get("/link.txt").status, 404); // a link leading out of the folder

    // Raw requests, since an HTTP client would tidy the dots away itself.
    for (const QByteArray target :
         {"/../outside/secret.txt", "/images/../../outside/secret.txt", "/./link.txt"}) {
        // A new connection for each target, so that no answer can be mixed up with the one before.
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, standin.services().port());
        // connectToHost only starts connecting, so the request has to wait for the connected
        // state.
        ASSERT_TRUE(waitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
        socket.write("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        // TCP may deliver the answer in pieces, so this waits for the first line end, which
        // completes the status line. peek leaves the bytes in place for readAll.
        ASSERT_TRUE(waitFor([&] { return socket.bytesAvailable() > 0 && socket.peek(64).contains("\r\n"); }));
        const QByteArray answer = socket.readAll();
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 404"))
            << target.toStdString() << ": " << answer.toStdString();
    }
}
