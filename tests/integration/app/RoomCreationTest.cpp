#include "app/Hero.h"
#include "app/SimpleCreateRoom.h"
#include "platform/core/TestClock.h"
#include "standin/web/FormCodec.h"
#include "standin/web/testing/WebStandin.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

using namespace app;
using standin::web::WebServices;
using standin::web::testing::WebStandin;
using testsupport::waitFor;

namespace {

// The room-creation client against the stand-in, each outcome recorded as the form sees it.
class RoomCreationTest : public ::testing::Test {
protected:
    RoomCreationTest() {
        SimpleCreateRoom::resetForTests();
        for (const QString& type : {RemoteEvent::SUCCESS, RemoteEvent::ERROR})
            client().addEventListener(type, {this, type.toUtf8()}, [this](platform::Event& e) {
                auto& r = static_cast<RemoteEvent&>(e);
                // A success is recorded as "success", an error as title and message joined by a
                // bar, such as "Server Error|The room is taken".
                outcomes << (r.type == RemoteEvent::SUCCESS
                                 ? QStringLiteral("success")
                                 : r.errorTitle + QStringLiteral("|") + r.errorMessage);
            });
    }
    ~RoomCreationTest() override { SimpleCreateRoom::resetForTests(); }
    static SimpleCreateRoom& client() { return SimpleCreateRoom::instance(); }
    bool waitForOutcome() {
        return waitFor([&] { return !outcomes.isEmpty(); });
    }

    // Must be declared before the scope, which takes it by reference; destruction in reverse order
    // then ends the scope first.
    platform::TestClock clock;
    platform::TestClock::Scope scope{clock};
    WebStandin standin{WebStandin::Options{.demo = true}};
    QStringList outcomes;
};

} // namespace

// Maps a reply's status and body to the outcome. A filled error variable gives its own text, an
// empty one counts as no error, and a body without any usable variable counts as no data. The
// status outranks the body: with 500 even "action=set" is an error.
TEST_F(RoomCreationTest, OutcomeTable) {
    struct Case {
        int status;
        QByteArray body;
        QString outcome;
    } cases[] = {
        {200, "error=The+room+is+taken", "Server Error|The room is taken"},
        {200, "error=&result=true", "success"},
        {200, "result=false", "success"}, // the form tells the user; the request itself went well
        {200, "", "Server Error|Data could not be retrieved."},
        {200, "noEqualsSign&%ZZ", "Server Error|Data could not be retrieved."},
        // An HTTP error page is a failure, also when its body reads like an answer.
        {500, "action=set",
         "Server Error|An I/O error occured while trying to communicate with the Brevant server. "
         "HTTP status 500"},
    };
    for (const Case& c : cases) {
        // An outcome left from the previous row would end the wait at once and be compared with
        // the wrong case.
        outcomes.clear();
        // The reply has to be in place before the request goes out.
        standin.services().replaceReply(WebServices::ROOM_CREATION_PATH, c.status,
                                        "application/x-www-form-urlencoded", c.body,
                                        "validateUniqueFbAppSuffix", true);
        client().validateUniqueFbAppSuffix("my room", "42");
        ASSERT_TRUE(waitForOutcome()) << c.body.constData();
        // The list must hold exactly one entry, so an event reported twice fails too.
        EXPECT_EQ(outcomes, QStringList{c.outcome}) << c.body.constData();
    }
    // Every row sends the same request, so checking the last one is enough. In the query the space
    // of "my room" is written as %20.
    const auto& last = standin.requests().last();
    EXPECT_EQ(last.method, QByteArray("GET"));
    EXPECT_EQ(last.query,
              QByteArray("type=validateUniqueFbAppSuffix&fbAppSuffix=my%20room&affiliateUserId=42"));
}

TEST_F(RoomCreationTest, AnUnansweredRequestEndsWithTheTimeOutError) {
    standin.services().stallReplies(WebServices::ROOM_CREATION_PATH);
    client().validateUniqueFbAppSuffix("garden", "1");
    // The request must have reached the server before the clock moves; otherwise the time might
    // pass before there is anything to time out.
    ASSERT_TRUE(standin.waitForRequests(1));
    // Moves the clock by exactly the limit, so the time-out must fire on reaching it and the test
    // need not wait in real time.
    clock.advance(RemoteService::REQUEST_TIMEOUT_MS);
    ASSERT_TRUE(waitForOutcome());
    EXPECT_EQ(outcomes, QStringList{"Server Error|" + RemoteService::TIMEOUT_TEXT});
}

TEST_F(RoomCreationTest, TheServiceAnswersWhetherARoomIsFree) {
    client().validateUniqueFbAppSuffix("lounge", "9999");
    ASSERT_TRUE(waitForOutcome());
    EXPECT_EQ(outcomes, QStringList{"success"});
    // The success event says only that the request went well. The answer itself is in the result
    // variable: "false" for lounge, "true" for brandnew.
    EXPECT_EQ(client().urlVariable("result"), QString("false"));
    outcomes.clear();
    client().validateUniqueFbAppSuffix("brandnew", "9999");
    ASSERT_TRUE(waitForOutcome());
    EXPECT_EQ(client().urlVariable("result"), QString("true"));
}

// Loads a form from a reply, posts it, and checks the body field by field. A second save under
// another owner then shows how the service's refusal comes back.
TEST_F(RoomCreationTest, SaveDataPostsTheHeroFormInOrder) {
    // The values are picked for their conversions: a colour in hex, a link title that is posted as
    // empty, and many fields left out to see what is sent for them.
    auto hero = std::shared_ptr<Hero>(Hero::fromReply(
        "affiliateUserId=9999&fbAppSuffix=brandnew&siteName=New+Room&link1=http%3A%2F%2Fa&link1Title=Your+"
        "custom+link"
        "&link2Title=Mine&backgroundColor=0x203040&textColor=16777215&portraitWidth=120&completed=true"));
    ASSERT_TRUE(hero);
    client().setHeroDTO(hero);
    client().saveData();
    ASSERT_TRUE(waitForOutcome());
    EXPECT_EQ(outcomes, QStringList{"success"});
    EXPECT_EQ(client().urlVariable("action"), QString("set"));
    // Agrees with create=false in the query checked below.
    EXPECT_FALSE(client().isCreating());

    const auto posts = standin.requests().matching(WebServices::ROOM_CREATION_PATH, "setHero");
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts.at(0).method, QByteArray("POST"));
    EXPECT_EQ(posts.at(0).query, QByteArray("type=setHero&create=false"));
    const standin::web::FormPairs form = standin::web::decodeForm(posts.at(0).body);
    QStringList names;
    for (const auto& [name, value] : form)
        names << name;
    // Fixes the full set of names and their order. Fields that the reply above did not contain,
    // such as firstName, are posted as well.
    EXPECT_EQ(names, QStringList({"affiliateUserId",
                                  "fbAppSuffix",
                                  "fbAppSuffixCheckPoint",
                                  "appId",
                                  "firstName",
                                  "lastName",
                                  "companyName",
                                  "emailAddress",
                                  "title",
                                  "phone",
                                  "city",
                                  "state",
                                  "zip",
                                  "siteName",
                                  "welcomeText",
                                  "siteDescription",
                                  "publishFeedDescription",
                                  "iconURL",
                                  "logoURL",
                                  "PortraitURL",
                                  "portraitWidth",
                                  "portraitHeight",
                                  "backgroundColor",
                                  "textColor",
                                  "link1",
                                  "link2",
                                  "link3",
                                  "link4",
                                  "link1Title",
                                  "link2Title",
                                  "link3Title",
                                  "link4Title",
                                  "RSSFeedUrl",
                                  "completed",
                                  "active"}));
    // The title "Your custom link" goes out as an empty string, while "Mine" on the next link is
    // sent unchanged.
    EXPECT_EQ(standin::web::formValue(form, "link1Title"), QString(""));
    EXPECT_EQ(standin::web::formValue(form, "link2Title"), QString("Mine"));
    // Read as hex and posted in decimal: 0x203040 is sent as 2109504.
    EXPECT_EQ(standin::web::formValue(form, "backgroundColor"), QString::number(0x203040));
    EXPECT_EQ(standin::web::formValue(form, "portraitWidth"), QString("120"));
    EXPECT_EQ(standin::web::formValue(form, "completed"), QString("true"));
    // The reply did not mention active, and it is posted as false rather than left out.
    EXPECT_EQ(standin::web::formValue(form, "active"), QString("false"));
    // The refusal below depends on this entry, which ties brandnew to owner 9999.
    ASSERT_TRUE(standin.directory().siteByRoom("brandnew")); // the service stored it

    // The same address for another owner is refused by the service with its text.
    outcomes.clear();
    // The client is not handed the form again: it shares this object, so the next save already
    // posts the new owner.
    hero->setAffiliateUserId("8888");
    client().saveData();
    ASSERT_TRUE(waitForOutcome());
    EXPECT_EQ(outcomes, QStringList{"Server Error|The room address is already taken."});
}
