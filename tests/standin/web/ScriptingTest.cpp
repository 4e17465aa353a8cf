#include "FeedReading.h"

#include "platform/core/Error.h"
#include "platform/core/TestClock.h"
#include "standin/web/SiteFormats.h"
#include "standin/web/testing/WebStandin.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace standin::web;
using namespace standin::web::testing;

namespace {

const QString SITE = WebServices::SITE_SERVICE_PATH;
const QString ROOMS = WebServices::ROOM_CREATION_PATH;

class ScriptingTest : public WebStandinTest {
protected:
    void SetUp() override {
        Hero h;
        h.affiliateUserId = QStringLiteral("1001");
        h.fbAppSuffix = QStringLiteral("lounge");
        h.active = true;
        // The hero's feed address and the feed's path below match, and the single entry gives the
        // delayed reply a known count.
        h.rssFeedUrl = QStringLiteral("/blog/lounge.xml");
        standin.directory().saveHero(h);
        Feed feed;
        feed.entries = {{QStringLiteral("One"), QStringLiteral("/1.html"), {}, {}}};
        standin.directory().addFeed("/blog/lounge.xml", feed);
    }
};

} // namespace

TEST_F(ScriptingTest, ReplacedReplyAppliesToItsTypeOnlyAndOnceWhenAsked) {
    // Limited to getHeroById: the same path with getActiveSites still gets its normal answer. This
    // script stays in force, while the next one, whose last argument is true, serves one request.
    standin.services().replaceReply(SITE, 503, "text/plain", "busy", "getHeroById");
    standin.services().replaceReply("/anything/else", 200, "text/plain", "made up", {}, true);

    EXPECT_EQ(standin.get(SITE + "?affiliateUserId=1001&type=getHeroById").status, 503);
    EXPECT_EQ(standin.get(SITE + "?affiliateUserId=1001&type=getHeroById").status, 503);
    EXPECT_EQ(standin.get(SITE + "?type=getActiveSites").status, 200);
    EXPECT_EQ(standin.get("/anything/else").body, QByteArray("made up"));
    EXPECT_EQ(standin.get("/anything/else").status, 404); // used up
    EXPECT_EQ(standin.requests().size(), 5);              // scripted requests are logged as well

    // Scripts without the once flag last until they are cleared, so the hero is served again only
    // after this.
    standin.services().scripts().clear();
    EXPECT_EQ(standin.get(SITE + "?affiliateUserId=1001&type=getHeroById").status, 200);
}

TEST_F(ScriptingTest, StatusesTheServerCannotWriteAreRefused) {
    // The range is not the whole rule: 299 lies between 100 and 599 and is refused too.
    for (const int status : {0, 99, 600, 999, 299})
        EXPECT_THROW(standin.services().replaceReply(SITE, status, "text/plain", "x"),
                     platform::ArgumentError);
    EXPECT_NO_THROW(standin.services().replaceReply(SITE, 500, "text/plain", "x"));
}

TEST_F(ScriptingTest, MalformedSwitchesBreakJsonFormsAndFeeds) {
    // Form appears twice because one switch breaks the form replies of both services.
    const struct {
        WebServices::Malformed kind;
        QString request;
        QByteArray body;
    } cases[] = {
        {WebServices::Malformed::Json, SITE + "?type=getActiveSites", malformedJson()},
        {WebServices::Malformed::Form, SITE + "?affiliateUserId=1001&type=getHeroById", malformedForm()},
        {WebServices::Malformed::Form, ROOMS + "?type=validateUniqueFbAppSuffix&fbAppSuffix=x",
         malformedForm()},
        {WebServices::Malformed::Feed, "/blog/lounge.xml", malformedFeed()},
    };
    for (const auto& c : cases) {
        standin.services().setMalformed(c.kind, true);
        const HttpResult r = standin.get(c.request);
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.body, c.body) << c.request.toStdString();
        standin.services().setMalformed(c.kind, false);
        // The same request must give another body once the switch is off, which shows that nothing
        // broken was stored.
        EXPECT_NE(standin.get(c.request).body, c.body) << c.request.toStdString();
    }
    // The other replies stay sound while one kind is broken.
    standin.services().setMalformed(WebServices::Malformed::Feed, true);
    QJsonParseError error;
    QJsonDocument::fromJson(standin.get(SITE + "?type=getActiveSites").body, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError);
}

TEST_F(ScriptingTest, StalledReplyStaysUnansweredUntilReleased) {
    standin.services().stallReplies(SITE, "getActiveSites");
    // get() returns a finished result and would wait here for a reply that does not come, so the
    // request is only started.
    std::unique_ptr<QNetworkReply> reply(standin.startGet(SITE + "?type=getActiveSites"));
    // Until the request has arrived there is nothing to hold, and the count below could still be
    // 0.
    ASSERT_TRUE(standin.waitForRequests(1));
    runFor(300);
    EXPECT_FALSE(reply->isFinished());
    EXPECT_EQ(standin.services().heldCount(), 1);
    EXPECT_EQ(standin.get(SITE + "?affiliateUserId=1001&type=getHeroById").status,
              200); // others still answer

    standin.services().releaseHeld();
    ASSERT_TRUE(waitFor([&] { return reply->isFinished(); }));
    const HttpResult r = WebStandin::resultOf(reply.get());
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(QJsonDocument::fromJson(r.body).array().size(), 1);
    EXPECT_EQ(standin.services().heldCount(), 0);
}

TEST_F(ScriptingTest, DelayedReplyComesWhenTheClockReachesIt) {
    platform::TestClock clock;
    platform::TestClock::Scope scope(clock);
    standin.services().delayReplies("/blog/lounge.xml", 25000);
    std::unique_ptr<QNetworkReply> reply(standin.startGet("/blog/lounge.xml"));
    // The request has to be in before the clock moves, so that the delay is measured from a known
    // point.
    ASSERT_TRUE(standin.waitForRequests(1));

    // One millisecond short of the 25000 set above. The short run that follows gives a reply sent
    // too early the chance to show itself.
    clock.advance(24999);
    runFor(50);
    EXPECT_FALSE(reply->isFinished());
    clock.advance(1);
    ASSERT_TRUE(waitFor([&] { return reply->isFinished(); }));
    EXPECT_EQ(readFeedEntries(WebStandin::resultOf(reply.get()).body).size(), 1);
    EXPECT_EQ(standin.services().heldCount(), 0);
}

TEST_F(ScriptingTest, HeldReplyOfAClientThatLeftIsDroppedQuietly) {
    standin.services().stallReplies("/blog/lounge.xml");
    std::unique_ptr<QNetworkReply> reply(standin.startGet("/blog/lounge.xml"));
    ASSERT_TRUE(standin.waitForRequests(1));
    // Closes the connection while the server still holds the reply, which leaves the held entry
    // without a receiver.
    reply->abort();
    reply.reset();
    // The server side notices the closed connection and frees its socket.
    runFor(100);
    standin.services().releaseHeld(); // must not write to the freed socket
    // The stall is still set for this path, and without clearing it the next request would be held
    // as well.
    standin.services().scripts().clear();
    EXPECT_EQ(standin.get("/blog/lounge.xml").status, 200);
}
