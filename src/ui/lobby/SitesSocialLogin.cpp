/*
 * Turns the outcome of a social login into a site choice and tells the screen which page comes
 * next. start() and login() give the SDK the same kind of handler, so both answers reach
 * onLogin(), which splits them into success and failure. A failure may call login() again, and two
 * counters bound how often. Success looks for the user's site in the controller's current list.
 */
#include "ui/lobby/SitesSocialLogin.h"

#include "app/FacebookLoginEvent.h"
#include "app/IMainController.h"
#include "app/MRUSites.h"
#include "app/Site.h"
#include "app/Sites.h"
#include "platform/core/Logging.h"

namespace ui::lobby {

SitesSocialLogin::SitesSocialLogin(app::IMainController& controller, platform::ISocialLogin& sdk,
                                   QString appId, QObject* parent)
    : QObject(parent), m_controller(controller), m_sdk(sdk), m_appId(std::move(appId)) {}

SitesSocialLogin::~SitesSocialLogin() = default;

platform::ISocialLogin::Handler SitesSocialLogin::handler() {
    // The weak pointer expires with m_alive, so an answer that arrives after destruction is
    // dropped before the captured this is used.
    return [this, alive = std::weak_ptr<int>(m_alive)](const platform::SocialLoginOutcome& outcome) {
        if (!alive.expired())
            onLogin(outcome);
    };
}

void SitesSocialLogin::start() {
    m_sdk.init(m_appId, handler());
}

void SitesSocialLogin::login() {
    if (m_errorCode > 1) {
        endAttempt();
        return;
    }
    m_sdk.login(handler(), {}, WEB_VIEWPORT);
}

void SitesSocialLogin::onLogin(const platform::SocialLoginOutcome& outcome) {
    // A "user" without an id would match every site that has no owner: no user at all.
    if (outcome.succeeded() && !outcome.user->id.isEmpty())
        onSuccess(*outcome.user);
    else
        onFailure(outcome);
}

void SitesSocialLogin::onSuccess(const platform::SocialLoginUser& user) {
    endAttempt();
    if (std::shared_ptr<app::Site> site = copyOfUsersSite(user.id)) {
        qCInfo(lcLobby) << "social login: the user's own room" << site->room();
        // The room is read while site still holds the record; the move into setSelectedSite() may
        // empty it.
        const QString room = site->room();
        m_controller.setSelectedSite(std::move(site));
        m_controller.setStandalone(room, ENTRY_ROLE);
        emit openRoom(user.name);
        return;
    }
    qCInfo(lcLobby) << "social login: no site of the user yet, create one";
    emit openCreateRoom(user.record());
}

void SitesSocialLogin::onFailure(const platform::SocialLoginOutcome& outcome) {
    qCInfo(lcLobby) << "social login failed with code" << outcome.errorCode << outcome.message;
    // The first such code makes m_errorCode 1 and login() reopens the page; the second makes it 2,
    // and login() resets both counters and stops. Other failures reopen it at counts 1, 2 and 3,
    // and the fourth ends the attempt.
    if (outcome.errorCode == RELOGIN_ERROR_CODE) {
        m_errorCode += 1;
    } else if (++m_otherFailures > OTHER_FAILURE_RETRIES) {
        endAttempt();
        return;
    }
    login();
}

void SitesSocialLogin::endAttempt() {
    m_errorCode = 0;
    m_otherFailures = 0;
}

void SitesSocialLogin::onFacebookLoginSuccess(platform::Event& event) {
    auto* login = dynamic_cast<app::FacebookLoginEvent*>(&event);
    if (!login || login->FBUserId.isEmpty())
        return;
    std::shared_ptr<app::Site> site = copyOfUsersSite(login->FBUserId);
    if (!site)
        return;
    m_controller.setSelectedSite(site);
    app::MRUSites::instance().addMRUSite(*site);
    emit openSitePage();
}

// Gives a copyRecord() of the first match, or null when there is no list or no owner fits. Callers
// must rule out an empty id first, as both do here.
std::shared_ptr<app::Site> SitesSocialLogin::copyOfUsersSite(const QString& userId) const {
    const app::Sites* sites = m_controller.currentSites();
    if (!sites)
        return nullptr;
    for (const std::shared_ptr<app::Site>& site : sites->sites())
        if (site->userId() == userId)
            return site->copyRecord();
    return nullptr;
}

} // namespace ui::lobby
