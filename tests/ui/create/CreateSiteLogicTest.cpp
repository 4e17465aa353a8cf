/*
 * Drives room creation from the typed text to the saved room. suggest() only fills the address
 * input, while save() checks the text, asks validateUniqueFbAppSuffix whether the address is free
 * and posts setHero only after that. While a request is out, both busy() and the shared
 * ViewUtils::busyCount() are raised, and the tests see to it that both drop again after a taken
 * address, a save, a failure and a way back. The popped spy tells whether the user was sent back
 * to the first view.
 */
#include "FakeAlertPresenter.h"

#include "app/Hero.h"
#include "app/RemoteService.h"
#include "app/SimpleCreateRoom.h"
#include "foundation/utils/ViewUtils.h"
#include "foundation/view/Alert.h"
#include "platform/core/TestClock.h"
#include "standin/web/FormCodec.h"
#include "standin/web/testing/WebStandin.h"
#include "support/Wait.h"
#include "ui/create/CreateSiteLogic.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using foundation::utils::ViewUtils;
using standin::web::WebServices;
using standin::web::testing::WebStandin;
using testsupport::runFor;
using testsupport::waitFor;
using ui::create::CreateSiteLogic;

namespace {

// The screen's logic against the stand-in's room-creation service, with the alerts it shows
// recorded and the busy count watched.
class CreateSite : public ::testing::Test {
protected:
    CreateSite() {
        app::SimpleCreateRoom::resetForTests();
        ViewUtils::resetForTests();
        logic.activate(
            {{"id", "9999"}, {"name", "Ann Smith"}, {"first_name", "Ann"}, {"last_name", "Smith"}});
    }
    // Runs before the members are destroyed. A busy count left over here would make the next
    // test's counts wrong.
    ~CreateSite() override {
        app::SimpleCreateRoom::resetForTests();
        ViewUtils::resetForTests();
    }
    // Empty when no alert was shown, which is what the rows without a title expect.
    QString lastAlertTitle() const { return alerts.last() ? alerts.last()->title() : QString(); }
    // Counts requests for the path whatever their action, so 0 means that neither the address
    // check nor the save went out.
    qsizetype creationRequests() const {
        return standin.requests().matching(WebServices::ROOM_CREATION_PATH).size();
    }

    platform::TestClock clock;
    platform::TestClock::Scope scope{clock};
    WebStandin standin{WebStandin::Options{.demo = true}};
    FakeAlertPresenter alerts;
    CreateSiteLogic logic;
    // Has to stay below logic, because the spy connects to it while being built.
    QSignalSpy popped{&logic, &CreateSiteLogic::popToFirstView};
};

TEST_F(CreateSite, ActivationBuildsANewHeroForTheUser) {
    app::Hero* hero = logic.hero();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->affiliateUserId(), QStringLiteral("9999"));
    EXPECT_EQ(hero->firstName(), QStringLiteral("Ann"));
    EXPECT_EQ(hero->welcomeText(), QStringLiteral("Welcome!"));
    EXPECT_EQ(hero->version(), QStringLiteral("free"));
    EXPECT_EQ(logic.savedScreenName(), QStringLiteral("Ann Smith"));
    EXPECT_TRUE(logic.creating());
    // Only the two ends of the text are fixed, so the wording between them can change without
    // breaking the test.
    EXPECT_TRUE(logic.intro().startsWith(QStringLiteral("The first step in creating your own Brevant room")));
    EXPECT_TRUE(logic.intro().endsWith(QStringLiteral(" from a laptop and make further modifications")));
}

TEST_F(CreateSite, SuggestKeepsTheLettersOfTheSiteName) {
    struct Case {
        const char* siteName;
        const char* suggestion;
        const char* alertTitle; // nullptr: none
    } cases[] = {
        {"My Room 2024!", "myroom", nullptr},
        {"  Café Über ", "cafber", nullptr},
        {"A b.C", "abc", "Short Site Name"},
        {"   ", "", "Empty Site Name"},
        {"abcdefghijklmnopqrstuvwxyzabcdefghijklmn", "abcdefghijklmnopqrstuvwxyzabcd", nullptr},
    };
    // Only the letters a to z are kept, in lower case: "Café Über" loses é and Ü and becomes
    // "cafber". The 40 letters of the last row are cut to 30. Three letters are still put in the
    // input but bring the short-name alert.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.siteName);
        // The recorded dialogs and the alert state are shared by the rows, so an old title could
        // otherwise pass for this row's.
        alerts.dialogs.clear();
        foundation::util::Alert::resetForTests();
        // Emptied so that the suggestion of the row before cannot be taken for a new one.
        logic.setRoomNameText(QString());
        logic.setSiteNameText(QString::fromUtf8(c.siteName));
        logic.suggest();
        EXPECT_EQ(logic.roomNameText(), QString::fromLatin1(c.suggestion))
            << "the suggestion shows in the input";
        EXPECT_EQ(lastAlertTitle(), c.alertTitle ? QString::fromLatin1(c.alertTitle) : QString());
    }
}

TEST_F(CreateSite, SaveChecksWhatWasTypedBeforeSendingAnything) {
    struct Case {
        const char* siteName;
        const char* address;
        const char* alertTitle;
    } cases[] = {
        {"", "validname", "Empty Room Name"},
        {"Room", "abc", "Invalid Room Name"},
        {"Room", "room2024", "Invalid Room Name"},
        {"Room", "my room", "Invalid Room Name"},
        {"Room", "caféroom", "Invalid Room Name"},
        {"Room", "abcdefghijklmnopqrstuvwxyzabcde", "Invalid Room Name"},
    };
    // The missing room name is reported although the address beside it is valid. The other rows
    // fail on the address: 3 letters, digits, a space, an accented letter, and 31 letters, one
    // more than suggest() would leave.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        foundation::util::Alert::resetForTests();
        logic.setSiteNameText(QString::fromUtf8(c.siteName));
        logic.setRoomNameText(QString::fromUtf8(c.address));
        logic.save();
        EXPECT_EQ(lastAlertTitle(), QString::fromLatin1(c.alertTitle));
        EXPECT_FALSE(logic.busy());
    }
    // Requests travel in the background; counting straight away could miss one that had been sent.
    runFor(100);
    EXPECT_EQ(creationRequests(), 0);
}

TEST_F(CreateSite, ATakenAddressIsReportedAndNotSaved) {
    logic.setSiteNameText(QStringLiteral("The Lounge"));
    logic.setRoomNameText(QStringLiteral("Lounge")); // taken in the demo directory, typed with a capital
    logic.save();
    // Busy is set within save() itself, before any reply can have come in.
    EXPECT_TRUE(logic.busy());
    EXPECT_EQ(ViewUtils::busyCount(), 1);
    ASSERT_TRUE(waitFor([&] { return !logic.busy(); }));
    EXPECT_EQ(lastAlertTitle(), QStringLiteral("Duplicate Room Name"));
    EXPECT_EQ(ViewUtils::busyCount(), 0);
    const auto checks =
        standin.requests().matching(WebServices::ROOM_CREATION_PATH, "validateUniqueFbAppSuffix");
    ASSERT_EQ(checks.size(), 1);
    // "Lounge" is asked for as "lounge", since the check uses the lower-case form, together with
    // the user id given at activation.
    EXPECT_TRUE(checks.at(0).query.contains("fbAppSuffix=lounge&affiliateUserId=9999"));
    EXPECT_TRUE(standin.requests().matching(WebServices::ROOM_CREATION_PATH, "setHero").isEmpty());
    EXPECT_EQ(popped.count(), 0);
}

TEST_F(CreateSite, AFreeAddressSavesTheTypedNameAndGoesBack) {
    // Suggest fills the address from one name; the user then types another before saving.
    logic.setSiteNameText(QStringLiteral("My Room 2024!"));
    logic.suggest();
    // The saved name must be the one typed last, not the "My Room 2024!" that suggest() worked
    // from.
    logic.setSiteNameText(QStringLiteral("Ann's Garden"));
    logic.setRoomNameText(QStringLiteral("AnnsGarden"));
    logic.save();
    // Waits for the pop because it follows the second request; the check of the address alone does
    // not bring it.
    ASSERT_TRUE(waitFor([&] { return popped.count() == 1; }));
    EXPECT_FALSE(logic.busy());
    EXPECT_EQ(ViewUtils::busyCount(), 0);
    EXPECT_TRUE(alerts.dialogs.empty());
    const auto posts = standin.requests().matching(WebServices::ROOM_CREATION_PATH, "setHero");
    ASSERT_EQ(posts.size(), 1);
    const standin::web::FormPairs form = standin::web::decodeForm(posts.at(0).body);
    // A field missing from the form gives an empty string, so the comparison fails with a readable
    // message.
    auto value = [&form](const char* name) {
        for (const auto& [n, v] : form)
            if (n == QLatin1String(name))
                return v;
        return QString();
    };
    EXPECT_EQ(value("siteName"), QStringLiteral("Ann's Garden"));
    // Only the address is lowered, from "AnnsGarden" to "annsgarden"; the site name keeps its
    // capitals and its apostrophe.
    EXPECT_EQ(value("fbAppSuffix"), QStringLiteral("annsgarden"));
    EXPECT_EQ(logic.hero()->fbAppSuffixCheckPoint(), QStringLiteral("annsgarden"));
}

TEST_F(CreateSite, ServiceFailuresShowTheMessageAndKeepTheScreen) {
    // The replacement covers the whole path, so the address check, which is sent first, already
    // gets the 500.
    standin.services().replaceReply(WebServices::ROOM_CREATION_PATH, 500, "text/plain", "down");
    logic.setSiteNameText(QStringLiteral("Garden"));
    logic.setRoomNameText(QStringLiteral("gardenroom"));
    logic.save();
    ASSERT_TRUE(waitFor([&] { return !logic.busy(); }));
    ASSERT_EQ(alerts.messages.size(), 1u);
    EXPECT_EQ(alerts.messages.at(0)->titleText(), app::RemoteService::ERROR_TITLE);
    EXPECT_EQ(ViewUtils::busyCount(), 0);
    // The typed address stays in the input, so the user can try again without typing it anew.
    EXPECT_EQ(logic.roomNameText(), QStringLiteral("gardenroom"));
    EXPECT_EQ(popped.count(), 0);
}

TEST_F(CreateSite, GoingBackDuringASlowReplyLeavesNoBusyState) {
    // Holding the reply back makes sure that back() falls between the request and its answer.
    standin.services().stallReplies(WebServices::ROOM_CREATION_PATH);
    logic.setSiteNameText(QStringLiteral("Garden"));
    logic.setRoomNameText(QStringLiteral("gardenroom"));
    logic.save();
    // Leaving before the request has arrived would not test a late reply at all.
    ASSERT_TRUE(standin.waitForRequests(1));
    EXPECT_EQ(ViewUtils::busyCount(), 1);
    // Going back gives up the busy state by itself, without waiting for the held reply.
    logic.back();
    EXPECT_EQ(popped.count(), 1);
    EXPECT_FALSE(logic.busy());
    EXPECT_EQ(ViewUtils::busyCount(), 0);
    // If the reply were still acted on, it could lower the busy count a second time, post setHero
    // or pop again; the checks below rule out all three.
    standin.services().releaseHeld();
    runFor(300);
    EXPECT_EQ(ViewUtils::busyCount(), 0) << "the late reply changes nothing";
    EXPECT_TRUE(standin.requests().matching(WebServices::ROOM_CREATION_PATH, "setHero").isEmpty());
    EXPECT_EQ(popped.count(), 1);
}

} // namespace
