/*
 * Runs the controller and its web-service client against a demo web server and checks what is
 * sent, what becomes of the replies and what the user is told. A test usually loads the site list,
 * selects a site by its room and requests its hero, whose reply leads on to the blog feed. The
 * fixture gathers the controller's events in one list, and tests clear it before a step so that a
 * wait sees only that step's events. Time-outs and delayed answers follow the virtual clock, while
 * waitFor lets the real network traffic run.
 */
#include "FakeAlertPresenter.h"
#include "app/DataRetreivedEvent.h"
#include "app/MainController.h"
#include "app/RESTService.h"
#include "app/SitesInitializedEvent.h"
#include "platform/core/TestClock.h"
#include "platform/resources/ResourceManager.h"
#include "standin/web/DemoData.h"
#include "standin/web/testing/WebStandin.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

using namespace app;
using standin::web::WebServices;
using standin::web::testing::WebStandin;
using testsupport::waitFor;

namespace {

// The demo directory on a free port, the controller and the web-service client made afresh on it,
// alerts recorded, virtual time for the controller's time-out and the stand-in's delayed answers.
class SiteServiceTest : public ::testing::Test {
protected:
    SiteServiceTest() {
        MainController::release();
        for (const QString& type : {SitesInitializedEvent::INITIALIZED, DataRetreivedEvent::RETREIVED,
                                    MainController::FORCE_SHUTDOWN})
            controller().addEventListener(type, {this, type.toUtf8()},
                                          [this](platform::Event& e) { events << e.type; });
    }
    // Releases the controller while the members its listeners write to still exist.
    ~SiteServiceTest() override { MainController::release(); }

    static MainController& controller() { return MainController::instance(); }
    static RESTService& rest() { return RESTService::getRESTService(); }
    // Empty means that no alert has been raised so far. Closing an alert does not remove it from
    // the recorder, so its text is still returned until a newer one follows.
    QString alertText() const { return alerts.last() ? alerts.last()->text() : QString(); }
    // Does nothing when there is no alert or the last one is closed already, so a loop can call it
    // before its first case.
    void closeAlert() {
        if (alerts.last() && !alerts.last()->isClosed())
            alerts.last()->close(foundation::util::Alert::OK);
    }
    static QString alertBundle(const char* key) {
        return platform::ResourceManager::instance().text("Alert", QString::fromLatin1(key));
    }
    // Leaves the events list empty, so that a later wait for RETREIVED cannot be met by this load.
    // A failed assertion here returns from this helper only; the calling test goes on.
    void loadSites() {
        controller().requestActiveSites();
        ASSERT_TRUE(waitFor([&] { return events.contains(DataRetreivedEvent::RETREIVED); }));
        events.clear();
    }
    // Needs a loaded site list. An unknown room records a failure and gives null, because a fatal
    // assertion cannot be used in a function that returns a value; callers that go on to use the
    // site should check it.
    std::shared_ptr<Site> selectRoom(const QString& room) {
        for (const auto& s : controller().allSites()->sites())
            if (s->room() == room) {
                controller().setSelectedSite(s);
                return s;
            }
        ADD_FAILURE() << "no site " << room.toStdString();
        return nullptr;
    }
    int blogRequests() const {
        return int(standin.requests().size()) -
               int(standin.requests().matching(WebServices::SITE_SERVICE_PATH).size());
    }

    platform::TestClock clock;
    platform::TestClock::Scope scope{clock};
    WebStandin standin{WebStandin::Options{.demo = true}};
    FakeAlertPresenter alerts;
    QStringList events;
};

} // namespace

TEST_F(SiteServiceTest, TheServiceSeesTheExactQueries) {
    int answers = 0;
    // Success and fault both count, because this test is about what was sent: a request that is
    // answered with a fault must still bring the total to five.
    RestHandlers count{[&](const RestReply&) { ++answers; }, [&](const RestFault&) { ++answers; }};
    rest().requestActiveSites(count);
    rest().requestHero("1002", count);
    // The space and the percent sign must be escaped in the path, giving my%20feed%25.xml.
    rest().requestBlog(standin.base() + "/blog/my feed%.xml", count);
    rest().createNewSite(false, {{"affiliateUserId", "1002"}, {"siteName", "A & B"}}, count);
    rest().requestHero("1001", count); // after the POST: a GET again
    ASSERT_TRUE(waitFor([&] { return answers == 5; }));
    const auto& log = standin.requests();
    ASSERT_EQ(log.size(), 5);
    struct Expected {
        QByteArray method, rawPath, query;
    } expected[] = {
        {"GET", "/SiteService.axd", "type=getActiveSites"},
        {"GET", "/SiteService.axd", "affiliateUserId=1002&type=getHeroById"},
        {"GET", "/blog/my%20feed%25.xml", ""},
        {"POST", "/SiteService.axd", "type=setHero&create=false"},
        {"GET", "/SiteService.axd", "affiliateUserId=1001&type=getHeroById"},
    };
    // Outstanding together, the requests may arrive in any order: match by content.
    for (const Expected& e : expected) {
        // Method, path and query must agree in the same log entry; a match spread over two
        // requests does not count.
        bool found = false;
        for (qsizetype i = 0; i < log.size(); ++i)
            found |=
                log.at(i).method == e.method && log.at(i).rawPath == e.rawPath && log.at(i).query == e.query;
        EXPECT_TRUE(found) << e.method.constData() << " " << e.rawPath.constData() << "?"
                           << e.query.constData();
    }
    for (qsizetype i = 0; i < log.size(); ++i) {
        if (log.at(i).method == "POST") {
            // The ampersand inside the value is sent as %26. Left bare, it would end siteName
            // after "A " and start another form item.
            EXPECT_EQ(log.at(i).body, QByteArray("affiliateUserId=1002&siteName=A%20%26%20B"));
        }
    }
}

TEST_F(SiteServiceTest, HeroAnswersOutOfOrderReachTheirOwnHandlers) {
    // Holds back the first hero answer by 5000 ms of virtual time. The second request is answered
    // without waiting for the clock.
    standin.services().scripts().set(WebServices::SITE_SERVICE_PATH,
                                     {std::nullopt, standin::web::ReplyScript::Timing::Delayed, 5000, true},
                                     "getHeroById");
    QString first, second;
    QStringList order;
    rest().requestHero("1001", {[&](const RestReply& r) {
                                    first = r.text;
                                    order << "1001";
                                },
                                {}});
    // The first request must have reached the server before the second is sent, or the second
    // could take the delay meant for it.
    ASSERT_TRUE(standin.waitForRequests(1));
    rest().requestHero("1005", {[&](const RestReply& r) {
                                    second = r.text;
                                    order << "1005";
                                },
                                {}});
    ASSERT_TRUE(waitFor([&] { return !second.isEmpty(); }));
    // The clock has not moved yet, so the answer for 1001 is still held back.
    EXPECT_TRUE(first.isEmpty());
    clock.advance(5000);
    ASSERT_TRUE(waitFor([&] { return !first.isEmpty(); }));
    // The order is the reverse of the sending order, and the two checks below show that the
    // replies were not swapped between the handlers.
    EXPECT_EQ(order, QStringList({"1005", "1001"}));
    EXPECT_TRUE(first.contains("affiliateUserId=1001"));
    EXPECT_TRUE(second.contains("affiliateUserId=1005"));
}

TEST_F(SiteServiceTest, DemoSiteTable) {
    loadSites();
    Sites* sites = controller().currentSites();
    ASSERT_TRUE(sites);
    ASSERT_EQ(sites->sites().size(), 5);
    QStringList names;
    for (Site* s : sites->view())
        names << s->siteName();
    // Compared as an ordered list, so this also fixes that the view is sorted by site name.
    EXPECT_EQ(names, QStringList({"Chess Corner", "Garden Exchange", "Harbour Book Circle",
                                  "Night Sky Watchers", "The Lounge"}));
    ASSERT_TRUE(sites->loungeSite());
    EXPECT_EQ(sites->loungeSite()->room(), QString("lounge"));
    int owned = 0;
    for (const auto& s : sites->sites()) {
        // The service names its own default logo for a site without one; the app shows its own then.
        const QString served = standin.directory().siteByRoom(s->room())->logoUrl;
        const bool own = !served.isEmpty() && served != standin::web::SiteDirectory::SERVER_DEFAULT_LOGO;
        // A logo of the site's own is served as a path and must come out with the server's base in
        // front of it.
        EXPECT_EQ(s->logoUrl(), own ? standin.base() + served : QString("images/defaultLogo.png"))
            << s->room().toStdString();
        owned += own;
        EXPECT_FALSE(s->userId().isEmpty());
    }
    // Together these two show that the table has sites of both kinds, so neither branch of the
    // logo check above went untested.
    EXPECT_GT(owned, 0);
    EXPECT_LT(owned, 5);
    // The text takes effect on the view through filterList. Of the five names only Garden Exchange
    // matches "Ga".
    sites->setSearchText("Ga");
    sites->filterList();
    ASSERT_EQ(sites->view().size(), 1);
    EXPECT_EQ(sites->view().at(0)->room(), QString("garden"));
    // The filter still hides the lounge from the view here, yet it can be selected, since
    // loungeSite does not depend on the view.
    controller().selectTheLounge();
    EXPECT_EQ(controller().selectedSite(), sites->loungeSite());
}

TEST_F(SiteServiceTest, HeroRepliesBecomeTheSitePageAndItsBlog) {
    loadSites();
    struct Case {
        QString room;
        quint32 background, text;
        int entries; // blog entries, from the site's own feed or the default one
        bool defaultFeed;
    } cases[] = {
        {"lounge", 0x7990AE, 0xFFFFFF, 3, false},
        {"bookcircle", 0x2E4A62, 0xF5E6C8, 4, false}, // colours written as 0x...
        {"nightsky", 0x101830, 0xE0E8FF, 3, false},   // Atom with prefixed names
        {"chess", 0x5A1E1E, 0xFFF4E0, 3, true},
    };
    for (const Case& c : cases) {
        auto site = selectRoom(c.room);
        ASSERT_TRUE(site);
        // Drops the events of the previous case, so that the count below is for this hero alone.
        events.clear();
        controller().requestHero();
        // The feed is the last thing to arrive: the hero's reply gives the address from which the
        // blog is then requested. Until that is answered the optional has no value.
        ASSERT_TRUE(waitFor([&] { return site->rssFeeds().has_value(); })) << c.room.toStdString();
        EXPECT_EQ(events.count(DataRetreivedEvent::RETREIVED), 1);
        Hero* h = site->hero();
        ASSERT_TRUE(h);
        EXPECT_EQ(h->backgroundColor(), c.background) << c.room.toStdString();
        EXPECT_EQ(h->textColor(), c.text);
        EXPECT_EQ(h->photoSource(), standin.base() + "/images/portraits/" + c.room + ".png");
        // Compares two truth values, so a site with a feed of its own fails if it gets the default
        // address, and chess fails if it does not.
        EXPECT_EQ(h->rssFeedUrl() == standin.base() + standin::web::DEFAULT_FEED_PATH, c.defaultFeed);
        ASSERT_EQ(site->rssFeeds()->size(), c.entries) << c.room.toStdString();
        EXPECT_TRUE(site->rssFeeds()->at(0)->link().startsWith("http://"));
        EXPECT_FALSE(site->rssFeeds()->at(0)->title().isEmpty());
    }
    // Checked after the loop, so it covers the four sites together.
    EXPECT_EQ(alertText(), QString());
}

TEST_F(SiteServiceTest, RequestHeroWithoutASiteSendsNothing) {
    controller().requestHero();
    // That nothing is sent cannot be waited for, so a stray request gets 50 ms to show itself. The
    // site list was not loaded in this test, hence a count of 0 below.
    testsupport::runFor(50);
    EXPECT_EQ(standin.requests().size(), 0);
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(SiteServiceTest, LateHeroAfterTheTimeOutIsStillApplied) {
    loadSites();
    auto site = selectRoom("lounge");
    // The answer is to come at 25000 ms, which is 5000 ms after the controller's time-out of 20000
    // ms.
    standin.services().scripts().set(WebServices::SITE_SERVICE_PATH,
                                     {std::nullopt, standin::web::ReplyScript::Timing::Delayed, 25000, true},
                                     "getHeroById");
    controller().requestHero();
    // The site list was the first request and the hero is the second. It has to be at the server
    // before the clock moves, or its delay would start from a later time.
    ASSERT_TRUE(standin.waitForRequests(2));
    // Tests the limit to the millisecond: at 19999 there is no alert yet, and one more raises it.
    clock.advance(19999);
    EXPECT_EQ(alertText(), QString());
    clock.advance(1);
    EXPECT_EQ(alertText(), MainController::TIMEOUT_TEXT);
    EXPECT_EQ(alerts.last()->title(), QString("Error"));
    closeAlert();
    EXPECT_TRUE(events.contains(MainController::FORCE_SHUTDOWN));
    // 19999 + 1 + 5000 makes 25000 ms, when the delayed answer is due.
    clock.advance(5000);
    ASSERT_TRUE(waitFor([&] { return site->rssFeeds().has_value(); }));
    EXPECT_TRUE(site->hero());
    // loadSites cleared the list and nothing has cleared it since, so this event comes from the
    // late hero.
    EXPECT_TRUE(events.contains(DataRetreivedEvent::RETREIVED));
}

TEST_F(SiteServiceTest, TheTimeOutIsSharedAndRestartedByEachRequest) {
    loadSites();
    selectRoom("lounge");
    // Neither request below gets an answer, so only the time-out can end the wait.
    standin.services().stallReplies(WebServices::SITE_SERVICE_PATH);
    controller().requestActiveSites();
    clock.advance(15000);
    controller().requestHero(); // a fresh 20 s
    // Now 30 s after the first request but 15 s after the second. Had the time-out not been
    // restarted, or had the first request kept one of its own, the alert would have come at 20 s.
    clock.advance(15000);
    EXPECT_EQ(alertText(), QString());
    // Completes the 20 s counted from the hero request.
    clock.advance(5000);
    EXPECT_EQ(alertText(), MainController::TIMEOUT_TEXT);
}

TEST_F(SiteServiceTest, BlogServerErrorRetriesTheDefaultFeedOnce) {
    loadSites();
    auto site = selectRoom("lounge");
    // Both feeds are dereferenced just below, so the test has to stop here if either is missing
    // from the demo data.
    ASSERT_TRUE(standin.directory().feed("/blog/lounge.xml") &&
                standin.directory().feed(standin::web::DEFAULT_FEED_PATH));
    // Copies, which are changed and then put back under the same path; the directory's feed stays
    // as it was until addFeed.
    standin::web::Feed own = *standin.directory().feed("/blog/lounge.xml");
    standin::web::Feed fallback = *standin.directory().feed(standin::web::DEFAULT_FEED_PATH);

    // The own feed fails, the default answers: no alert, the default's entries.
    own.serverError = "Feed down";
    standin.directory().addFeed("/blog/lounge.xml", own);
    controller().requestHero();
    // An empty list would also have a value, so the wait asks for entries, which here can only
    // come from the default feed.
    ASSERT_TRUE(waitFor([&] { return site->rssFeeds() && !site->rssFeeds()->isEmpty(); }));
    EXPECT_EQ(site->rssFeeds()->size(), fallback.entries.size());
    EXPECT_EQ(alertText(), QString());

    // Both fail: the alert names the second failure. The earlier success gave this page its own retry.
    fallback.serverError = "XY";
    standin.directory().addFeed(standin::web::DEFAULT_FEED_PATH, fallback);
    // Without this the entries of the first part would still be there, and the check for an empty
    // list could not show that the failure wrote one.
    site->setRssFeeds(std::nullopt);
    controller().requestHero();
    ASSERT_TRUE(waitFor([&] { return !alertText().isEmpty(); }));
    EXPECT_EQ(alertText(), QString("The blog could not be loaded: XY"));
    EXPECT_TRUE(site->rssFeeds() && site->rssFeeds()->isEmpty());
    // One request for each of the two page loads. A third would mean that the failing default feed
    // had been retried as well.
    EXPECT_EQ(standin.requests().matching("/blog/default.xml").size(), 2);
}

TEST_F(SiteServiceTest, ShortErrorTextsAreNoServerError) {
    loadSites();
    auto site = selectRoom("lounge");
    // Both bodies arrive with status 200 as plain text. They must count as a blog without entries:
    // no alert and no turn to the default feed.
    for (const char* body : {"error", "error1"}) {
        standin.services().replaceReply("/blog/lounge.xml", 200, "text/plain", body, {}, true);
        // Clears the result of the previous pass, or the wait below would end before the new reply
        // is in.
        site->setRssFeeds(std::nullopt);
        controller().requestHero();
        ASSERT_TRUE(waitFor([&] { return site->rssFeeds().has_value(); }));
        EXPECT_TRUE(site->rssFeeds()->isEmpty()) << body;
        EXPECT_EQ(alertText(), QString()) << body;
    }
    EXPECT_EQ(standin.requests().matching("/blog/default.xml").size(), 0);
}

TEST_F(SiteServiceTest, ServiceFaultsAndEmptyReplies) {
    struct Case {
        const char* type;
        int status;
        QByteArray body;
        const char* alertKey;
    } cases[] = {
        {"getActiveSites", 500, "oops", "activeSitesListError"},
        {"getActiveSites", 200, "", "activeSitesEmptyResult"},
        {"getHeroById", 503, "busy", "heroRetreivalError"},
        {"getHeroById", 200, "", "heroRetreivalEmptyResult"},
    };
    // Loaded before a reply is replaced, so that there is a site list which the failures could
    // wrongly overwrite.
    loadSites();
    Sites* before = controller().currentSites();
    auto site = selectRoom("lounge");
    for (const Case& c : cases) {
        // alertText reads the last alert, closed or not, so the comparison below depends on this
        // case raising one with its own text.
        closeAlert();
        events.clear();
        standin.services().replaceReply(WebServices::SITE_SERVICE_PATH, c.status, "text/plain", c.body,
                                        c.type, true);
        if (QByteArray(c.type) == "getActiveSites")
            controller().requestActiveSites();
        else
            controller().requestHero();
        // RETREIVED is raised for failures too: it tells that the request is over, not that data
        // came.
        ASSERT_TRUE(waitFor([&] { return events.contains(DataRetreivedEvent::RETREIVED); })) << c.type;
        EXPECT_EQ(alertText(), alertBundle(c.alertKey)) << c.type << " " << c.status;
        EXPECT_FALSE(events.contains(SitesInitializedEvent::INITIALIZED));
        // A failed request must also stop the time-out, or a second alert would follow the first.
        EXPECT_FALSE(controller().isTimeoutRunning());
    }
    // The same object as before: a failed reload neither replaces nor drops the list. The hero was
    // not loaded successfully in this test, so the site still has none.
    EXPECT_EQ(controller().currentSites(), before);
    EXPECT_FALSE(site->hero());
}

TEST_F(SiteServiceTest, MalformedRepliesAlertAndKeepTheEarlierData) {
    loadSites();
    Sites* before = controller().currentSites();
    auto site = selectRoom("lounge");
    controller().requestHero();
    ASSERT_TRUE(waitFor([&] { return site->rssFeeds().has_value(); }));
    // The hero is kept as an address and the feeds as a copy. The later checks thus tell whether
    // the hero was replaced and whether the feed list's contents changed.
    Hero* hero = site->hero();
    const auto feeds = *site->rssFeeds();
    events.clear();

    standin.services().setMalformed(WebServices::Malformed::Json);
    controller().requestActiveSites();
    ASSERT_TRUE(waitFor([&] { return events.contains(DataRetreivedEvent::RETREIVED); }));
    // Only the start is compared, because the reason for the parse failure follows the bundle's
    // text.
    EXPECT_TRUE(alertText().startsWith(alertBundle("activeSitesListError"))) << alertText().toStdString();
    EXPECT_TRUE(alertText().contains("not JSON"));
    EXPECT_EQ(controller().currentSites(), before);
    // Each kind of malformed reply is switched off again before the next step, so that a step
    // fails for its own reason only.
    standin.services().setMalformed(WebServices::Malformed::Json, false);

    closeAlert();
    events.clear();
    standin.services().setMalformed(WebServices::Malformed::Form);
    controller().requestHero();
    ASSERT_TRUE(waitFor([&] { return events.contains(DataRetreivedEvent::RETREIVED); }));
    EXPECT_TRUE(alertText().startsWith(alertBundle("heroRetreivalError"))) << alertText().toStdString();
    EXPECT_EQ(site->hero(), hero);
    standin.services().setMalformed(WebServices::Malformed::Form, false);

    // The wait below takes an open alert as a sign of the new failure, so the one before must be
    // closed first.
    closeAlert();
    standin.services().setMalformed(WebServices::Malformed::Feed);
    // The feed was fetched earlier in this test, so the wait looks for growth over this count and
    // not for a first request.
    const qsizetype feedRequests = standin.requests().matching("/blog/lounge.xml").size();
    controller().requestHero();
    ASSERT_TRUE(waitFor([&] {
        return standin.requests().matching("/blog/lounge.xml").size() > feedRequests && alerts.last() &&
               !alerts.last()->isClosed();
    }));
    EXPECT_TRUE(alertText().startsWith("The blog could not be loaded: The feed could not be read"))
        << alertText().toStdString();
    // An unreadable feed leaves the earlier entries in place, unlike a server error on both feeds,
    // which leaves an empty list.
    EXPECT_EQ(*site->rssFeeds(), feeds);
}

TEST_F(SiteServiceTest, CreateNewSiteFailsOnAnHttpErrorPage) {
    // The service refuses a form without an owner with an HTTP error whose body is text: no success.
    Hero orphan;
    controller().createNewSite(true, orphan);
    // The event ends the wait here as well, although the creation failed; the alert tells the
    // difference.
    ASSERT_TRUE(waitFor([&] { return events.contains(DataRetreivedEvent::RETREIVED); }));
    EXPECT_EQ(alertText(), alertBundle("createNewSiteError"));
    EXPECT_FALSE(controller().isTimeoutRunning());

    closeAlert();
    events.clear();
    // The shared pointer takes over the object that fromReply returns. In the form text a plus
    // sign stands for a space, so link1Title is read as "Your custom link".
    auto hero = std::shared_ptr<Hero>(Hero::fromReply("affiliateUserId=7777&fbAppSuffix=newroom&siteName=New"
                                                      "&link1Title=Your+custom+link&version=4"));
    controller().createNewSite(true, *hero);
    ASSERT_TRUE(waitFor([&] { return events.contains(DataRetreivedEvent::RETREIVED); }));
    EXPECT_TRUE(alerts.last()->isClosed()); // no new alert
    // Holds the refused post and the accepted one, so last() is the one for this hero.
    const auto posts = standin.requests().matching(WebServices::SITE_SERVICE_PATH, "setHero");
    ASSERT_EQ(posts.size(), 2);
    EXPECT_EQ(posts.last().query, QByteArray("type=setHero&create=true"));
    EXPECT_EQ(posts.last().formItem("completed"), QString("true"));
    EXPECT_EQ(posts.last().formItem("active"), QString("true"));
    EXPECT_EQ(posts.last().formItem("version"), QString("4"));
    // "Your custom link" is not sent on as a title; the item goes out empty, while version keeps
    // the value it was read with.
    EXPECT_EQ(posts.last().formItem("link1Title"), QString(""));
    // The suffix newroom from the form has become the room of the new site.
    EXPECT_TRUE(standin.directory().siteByRoom("newroom"));
}
