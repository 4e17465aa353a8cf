/*
 * Runs the social login flow against a scripted SDK and the real controller. A test starts the
 * flow, then hands over the service's answers one at a time; an answer can make the flow open a
 * login page, end the attempt or open a screen, and signal spies record the screens. The fixture
 * gives each test a temporary store and a new controller, both set up before the flow is built.
 * The failure rules are a table of answer sequences; the other tests cover new attempts, users
 * with and without a site, login events and a late answer.
 */
#include "ui/lobby/SitesSocialLogin.h"
#include "app/FacebookLoginEvent.h"
#include "app/MRUSites.h"
#include "app/MainController.h"
#include "app/Site.h"
#include "app/Sites.h"
#include "app/SocialLoginAppId.h"
#include "platform/runtime/StandinSocialLogin.h"
#include "platform/store/StoreLocation.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using app::MainController;
using platform::SocialLoginOutcome;
using platform::SocialLoginUser;
using platform::StandinSocialLogin;
using ui::lobby::SitesSocialLogin;

namespace {

const SocialLoginUser kAnn{"fb-ann", "Ann Lee", "Ann", "Lee"};

// The real controller with the active sites of a small directory (the first site has no owner,
// Ann owns the second), a store of its own, and the scripted social-login SDK.
class SocialLoginTest : public ::testing::Test {
protected:
    // The flow goes before the controller it was built on, and the store location is cleared after
    // the controller is released. This body runs before the members are destroyed, so the
    // temporary directory still exists meanwhile.
    ~SocialLoginTest() override {
        flow.reset();
        MainController::release();
        platform::setStoreLocation(QString());
    }

    // Called by the tests, not by the fixture's setup, so that a test can also start without a
    // site list.
    void giveSites() {
        controller().setCurrentSites(app::Sites::fromJson(R"([
            {"id": "1", "room": "lounge", "userId": "", "siteName": "The Lounge"},
            {"id": "2", "room": "annsroom", "userId": "fb-ann", "siteName": "Ann's Room"},
            {"id": "3", "room": "annsother", "userId": "fb-ann", "siteName": "Ann's Other Room"}
        ])"));
    }
    static MainController& controller() { return MainController::instance(); }
    qsizetype logins() const {
        return std::count_if(sdk.calls().begin(), sdk.calls().end(),
                             [](const auto& c) { return c.kind == StandinSocialLogin::Call::Kind::Login; });
    }

    // Before the members below take the controller: a store of the test's own, a new controller.
    struct Fresh {
        // A struct, so that its constructor runs between two member initialisers. Setting the
        // store first makes the next controller start on the new location.
        explicit Fresh(const QString& store) {
            platform::setStoreLocation(store);
            MainController::release();
        }
    };

    // Members are built in this order: the directory, then Fresh with its path, then the SDK, and
    // after them the flow, whose initialiser asks for the controller. Moving Fresh below the flow
    // would release the controller that the flow was given.
    QTemporaryDir store;
    Fresh fresh{store.path()};
    StandinSocialLogin sdk;
    std::unique_ptr<SitesSocialLogin> flow =
        std::make_unique<SitesSocialLogin>(controller(), sdk, app::socialLoginAppId());
    QSignalSpy rooms{flow.get(), &SitesSocialLogin::openRoom};
    QSignalSpy creates{flow.get(), &SitesSocialLogin::openCreateRoom};
    QSignalSpy pages{flow.get(), &SitesSocialLogin::openSitePage};
};

// What the service answers, one outcome after another, from the SDK's init on.
struct FailureCase {
    const char* name;
    QList<SocialLoginOutcome> answers;
    qsizetype logins;  // login pages opened
    bool stillWaiting; // a login page is open at the end
    // Counts the 2500s of the current attempt: 1 after the first, back to 0 when a second ends it.
    // Other failures leave it at 0.
    double errorCode;
};

class SocialLoginFailures : public SocialLoginTest, public ::testing::WithParamInterface<FailureCase> {};

// Given as the answer to init: there is no session, so the first login page opens.
const SocialLoginOutcome kNoSession = SocialLoginOutcome::failure(0, "no session");
const SocialLoginOutcome kRelogin = SocialLoginOutcome::failure(SitesSocialLogin::RELOGIN_ERROR_CODE);
// Three of these in a row use up three login pages: each page gets its answer, and the third
// failure opens no more.
const SocialLoginOutcome kUnreachable = SocialLoginOutcome::failure(-1, "host unreachable");

INSTANTIATE_TEST_SUITE_P(
    Rules, SocialLoginFailures,
    ::testing::Values(FailureCase{"noSessionOpensTheLogin", {kNoSession}, 1, true, 0},
                      FailureCase{"one2500OpensItAgain", {kNoSession, kRelogin}, 2, true, 1},
                      // The second 2500 ends the attempt, and the count is back at 0 for the next one.
                      FailureCase{"two2500sEndTheAttempt", {kNoSession, kRelogin, kRelogin}, 2, false, 0},
                      // Other failures reopen the login a bounded number of times, not for ever.
                      FailureCase{"otherFailuresAreBounded",
                                  {kNoSession, kUnreachable, kUnreachable, kUnreachable},
                                  SitesSocialLogin::OTHER_FAILURE_RETRIES,
                                  false,
                                  0},
                      // A success without a user id is no user: it counts as a failure.
                      FailureCase{"successWithoutIdIsAFailure",
                                  {kNoSession, SocialLoginOutcome::success({"", "Nobody", "", ""})},
                                  2,
                                  true,
                                  0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(SocialLoginFailures, LoginOpensAgainByTheRules) {
    giveSites();
    flow->start();
    // Starting asks for init alone; no login page opens until init is answered.
    ASSERT_EQ(sdk.calls().size(), 1);
    EXPECT_EQ(sdk.calls().constFirst().kind, StandinSocialLogin::Call::Kind::Init);
    EXPECT_EQ(sdk.calls().constFirst().appId, app::socialLoginAppId());
    // An answer is refused when nothing waits for it, so this also fails if the flow gives up too
    // early in the sequence.
    for (const SocialLoginOutcome& answer : GetParam().answers)
        ASSERT_TRUE(sdk.answer(answer)) << "nothing waited for an answer";

    EXPECT_EQ(logins(), GetParam().logins);
    EXPECT_EQ(sdk.waiting(), GetParam().stillWaiting);
    EXPECT_EQ(flow->errorCode(), GetParam().errorCode);
    for (const auto& call : sdk.calls())
        if (call.kind == StandinSocialLogin::Call::Kind::Login) {
            EXPECT_EQ(call.viewport, QRect(70, 100, 400, 500));
            EXPECT_TRUE(call.permissions.isEmpty());
        }
    EXPECT_EQ(rooms.count() + creates.count() + pages.count(), 0) << "a failure opens no screen";
}

TEST_F(SocialLoginTest, EndedAttemptStartsAfreshNextTime) {
    giveSites();
    flow->start();
    for (const SocialLoginOutcome& answer : {kNoSession, kRelogin, kRelogin})
        sdk.answer(answer);
    ASSERT_FALSE(sdk.waiting());
    flow->start();
    // If the count of the first attempt carried over, this attempt's first 2500 would end it and
    // nothing would wait.
    sdk.answer(kNoSession);
    sdk.answer(kRelogin);
    EXPECT_TRUE(sdk.waiting()) << "one 2500 of a new attempt opens the login again";
}

TEST_F(SocialLoginTest, UsersOwnSiteOpensItsRoomUnderTheUsersName) {
    giveSites();
    // Kept to compare addresses later: the selected site must be another object with the same
    // room.
    app::Site* owned = controller().currentSites()->sites().at(1).get();
    flow->start();
    sdk.answer(kNoSession);
    sdk.answer(kRelogin); // a success after one 2500 still enters
    sdk.answer(SocialLoginOutcome::success(kAnn));

    ASSERT_EQ(rooms.count(), 1);
    EXPECT_EQ(rooms.at(0).at(0).toString(), "Ann Lee");
    EXPECT_EQ(creates.count(), 0);
    EXPECT_TRUE(controller().isStandalone());
    EXPECT_EQ(controller().loginRole(), MainController::ADMIN_ROLE);
    ASSERT_NE(controller().selectedSite(), nullptr);
    EXPECT_EQ(controller().selectedSite()->room(), "annsroom") << "the first site the user owns";
    EXPECT_NE(controller().selectedSite(), owned) << "a copy, not the directory's own row";
    EXPECT_EQ(flow->errorCode(), 0);
}

TEST_F(SocialLoginTest, UserWithoutSiteGoesToCreateYourRoom) {
    // First before any site list came, then with sites none of which is the user's.
    for (const bool withSites : {false, true}) {
        SCOPED_TRACE(withSites ? "sites, none the user's" : "no site list yet");
        if (withSites)
            giveSites();
        creates.clear();
        flow->start();
        // Init itself succeeds here, so the user is known without a login page.
        sdk.answer(SocialLoginOutcome::success({"fb-bob", "Bob Ray", "Bob", "Ray"}));
        ASSERT_EQ(creates.count(), 1);
        const QVariantMap user = creates.at(0).at(0).toMap();
        EXPECT_EQ(user.value("id"), "fb-bob");
        EXPECT_EQ(user.value("name"), "Bob Ray");
        EXPECT_EQ(user.value("first_name"), "Bob");
        EXPECT_EQ(user.value("last_name"), "Ray");
        EXPECT_EQ(rooms.count(), 0);
        EXPECT_FALSE(controller().isStandalone());
    }
}

TEST_F(SocialLoginTest, LoginSuccessEventOpensTheUsersSitePage) {
    giveSites();
    app::FacebookLoginEvent stranger(app::FacebookLoginEvent::LOGIN_SUCCESS, "fb-nobody");
    flow->onFacebookLoginSuccess(stranger);
    // The Lounge has an empty owner, so an empty user id would match it in a plain comparison; it
    // must count as no user.
    app::FacebookLoginEvent unnamed(app::FacebookLoginEvent::LOGIN_SUCCESS, "");
    flow->onFacebookLoginSuccess(unnamed);
    EXPECT_EQ(pages.count(), 0) << "no site of the user, or no user: nothing opens";
    EXPECT_EQ(controller().selectedSite(), nullptr);

    app::FacebookLoginEvent ann(app::FacebookLoginEvent::LOGIN_SUCCESS, "fb-ann");
    flow->onFacebookLoginSuccess(ann);
    ASSERT_EQ(pages.count(), 1);
    ASSERT_NE(controller().selectedSite(), nullptr);
    EXPECT_EQ(controller().selectedSite()->room(), "annsroom");
    EXPECT_NE(controller().selectedSite(), controller().currentSites()->sites().at(1).get());
    EXPECT_FALSE(controller().isStandalone()) << "a site page, not a room";
    const auto recent = app::MRUSites::instance().getMRUSites();
    ASSERT_FALSE(recent->sites().isEmpty());
    EXPECT_EQ(recent->sites().constFirst()->room(), "annsroom") << "recorded among the recent sites";
}

TEST_F(SocialLoginTest, AnswerAfterTheScreenIsGoneReachesNothing) {
    giveSites();
    flow->start();
    flow.reset();
    // The SDK still has the call waiting and takes the answer, but the flow that made the call is
    // gone, so the answer must neither reach it nor change the controller.
    EXPECT_TRUE(sdk.answer(SocialLoginOutcome::success(kAnn)));
    EXPECT_FALSE(controller().isStandalone());
}

} // namespace
