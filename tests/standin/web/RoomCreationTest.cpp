/*
 * Drives the room creation service over HTTP as the create-your-room form does: first the checks
 * on a room address, then the saving of a page. Each test starts from a directory with one active
 * site, room "lounge" of user 1001, and the replies depend on who asks about that room. Saved
 * pages land in the same directory that the site web service reads, so the second test looks at
 * the result through both.
 */
#include "standin/web/SiteFormats.h"
#include "standin/web/testing/WebStandin.h"

using namespace standin::web;
using namespace standin::web::testing;

namespace {

const QString ROOMS = WebServices::ROOM_CREATION_PATH;

class RoomCreationTest : public WebStandinTest {
protected:
    void SetUp() override {
        Hero lounge;
        lounge.affiliateUserId = QStringLiteral("1001");
        lounge.fbAppSuffix = QStringLiteral("lounge");
        lounge.siteName = QStringLiteral("The Lounge");
        lounge.active = true;
        standin.directory().saveHero(lounge);
    }

    // The create-your-room form's hero form: "PortraitURL", completed/active from the record, no version.
    static QByteArray createForm(const QString& userId, const QString& room) {
        // backgroundColor and textColor are decimal, as the form sends them: 7966894 is 0x7990AE.
        // Both the user id and the room can be varied, since these two decide whether a page is
        // accepted.
        return encodeForm({{"affiliateUserId", userId},
                           {"fbAppSuffix", room},
                           {"fbAppSuffixCheckPoint", room},
                           {"siteName", "My room"},
                           {"welcomeText", "Hello there"},
                           {"iconURL", ""},
                           {"logoURL", ""},
                           {"PortraitURL", ""},
                           {"portraitWidth", "0"},
                           {"portraitHeight", "0"},
                           {"backgroundColor", "7966894"},
                           {"textColor", "16777215"},
                           {"link1", "http://example.org"},
                           {"link1Title", ""},
                           {"RSSFeedUrl", ""},
                           {"completed", "false"},
                           {"active", "true"}});
    }
};

} // namespace

TEST_F(RoomCreationTest, ChecksAnswerResultOrErrorVariables) {
    const struct {
        const char* query;
        QByteArray reply;
    } cases[] = {
        {"type=validateUniqueFbAppSuffix&fbAppSuffix=lounge&affiliateUserId=2000", "result=false"},
        {"type=validateUniqueFbAppSuffix&fbAppSuffix=LOUNGE&affiliateUserId=2000", "result=false"},
        {"type=validateUniqueFbAppSuffix&fbAppSuffix=lounge&affiliateUserId=1001", "result=true"}, // its own
        {"type=validateUniqueFbAppSuffix&fbAppSuffix=newroom&affiliateUserId=2000", "result=true"},
        {"type=validateUniqueFbAppSuffix&fbAppSuffix=&affiliateUserId=2000",
         "error=Please+choose+a+room+address."},
        {"type=isValidForActivation&fbAppSuffix=lounge&affiliateUserId=1001", "result=true"},
        {"type=isValidForActivation&fbAppSuffix=newroom&affiliateUserId=2000",
         "result=false"}, // nothing saved
        {"type=isValidForActivation&fbAppSuffix=lounge&affiliateUserId=2000", "result=false"},
        {"type=somethingElse", "error=Unknown+request+type."},
        {"", "error=Unknown+request+type."},
    };
    for (const auto& c : cases) {
        const HttpResult r = standin.get(ROOMS + "?" + c.query);
        // Errors also come with status 200 and as form variables, so a client has to read the body
        // to tell them from results.
        EXPECT_EQ(r.status, 200) << c.query;
        EXPECT_TRUE(r.contentType.startsWith("application/x-www-form-urlencoded"));
        EXPECT_EQ(r.body, c.reply) << c.query;
    }
}

TEST_F(RoomCreationTest, SetHeroSavesThePageAndAnswersActionSet) {
    const HttpResult saved =
        standin.post(ROOMS + "?type=setHero&create=false", createForm("2000", "newroom"));
    EXPECT_EQ(saved.body, QByteArray("action=set"));
    const Site* site = standin.directory().siteByUserId("2000");
    // ASSERT, because the lines below dereference the pointer.
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->room, QStringLiteral("newroom"));
    EXPECT_EQ(site->hero->welcomeText, QStringLiteral("Hello there"));
    EXPECT_EQ(site->hero->backgroundColor, 0x7990AEu);
    EXPECT_FALSE(site->hero->completed);
    // The same question got false in the checks above, where nothing was saved for user 2000.
    EXPECT_EQ(standin.get(ROOMS + "?type=isValidForActivation&fbAppSuffix=newroom&affiliateUserId=2000").body,
              QByteArray("result=true"));
    // The saved page is what the site web service now serves.
    const FormPairs hero = decodeForm(
        standin.get(WebServices::SITE_SERVICE_PATH + "?affiliateUserId=2000&type=getHeroById").body);
    EXPECT_EQ(formValue(hero, "siteName"), QStringLiteral("My room"));

    // "Lounge" collides with the fixture's room despite its capital letter. An empty body has no
    // affiliateUserId either, so it gets the same error as an empty one.
    const struct {
        QByteArray body;
        QByteArray reply;
    } refused[] = {
        {createForm("3000", "Lounge"), "error=The+room+address+is+already+taken."},
        {createForm("", "room3"), "error=The+page+has+no+owner+%28affiliateUserId%29."},
        {"", "error=The+page+has+no+owner+%28affiliateUserId%29."},
    };
    for (const auto& c : refused)
        EXPECT_EQ(standin.post(ROOMS + "?type=setHero&create=true", c.body).body, c.reply);
    // The fixture's site and the one saved above: none of the refused forms left a site behind.
    EXPECT_EQ(standin.directory().sites().size(), 2);
    // The last request is the last refused form, so the log keeps a request's query even when the
    // service turns it down.
    EXPECT_EQ(standin.requests().last().queryItem("create"), QStringLiteral("true"));
}
