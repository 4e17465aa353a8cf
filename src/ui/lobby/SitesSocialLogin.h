#pragma once

#include "platform/runtime/ISocialLogin.h"

#include <QObject>
#include <QRect>
#include <QVariantMap>
#include <memory>

namespace platform {
class Event;
}
namespace app {
class IMainController;
class Site;
} // namespace app

namespace ui::lobby {

// The site list's social login: sign in with the social-login service, then enter the user's own
// site's room, or make one on the create-your-room screen when the user has none. No control of
// the screen starts it; the screen follows the three requests it signals.
class SitesSocialLogin : public QObject {
    Q_OBJECT
public:
    // The service's code for a login that must be made again; two of them end the attempt.
    static constexpr int RELOGIN_ERROR_CODE = 2500;
    // Any other failure opens the login again at most this many times in one attempt, so an
    // unreachable service does not keep opening it.
    static constexpr int OTHER_FAILURE_RETRIES = 3;
    static constexpr int ENTRY_ROLE = 3; // the controller's ADMIN_ROLE: the server decides
    static constexpr QRect WEB_VIEWPORT{70, 100, 400, 500};

    SitesSocialLogin(app::IMainController& controller, platform::ISocialLogin& sdk, QString appId,
                     QObject* parent = nullptr);
    ~SitesSocialLogin() override;

    // The entry (a control for the user's own room would call it): the SDK with the app's
    // identifier, its answer going to the login handler.
    void start();
    // Opens the service's login page, unless two failures with RELOGIN_ERROR_CODE ended the attempt.
    void login();
    // The social-login success event ("loginSuccess", FBUserId): the user's site page opens.
    // Nothing registers it and nothing sends the event.
    void onFacebookLoginSuccess(platform::Event& event);

    double errorCode() const { return m_errorCode; }
    int otherFailures() const { return m_otherFailures; }

signals:
    // The room screen, entered under the user's name; the user's site is selected and standalone.
    void openRoom(const QString& screenName);
    // The create-your-room screen with the user record (id, name, first_name, last_name).
    void openCreateRoom(const QVariantMap& user);
    // The selected site's page (the site is recorded among the recent sites).
    void openSitePage();

private:
    void onLogin(const platform::SocialLoginOutcome& outcome);
    void onSuccess(const platform::SocialLoginUser& user);
    void onFailure(const platform::SocialLoginOutcome& outcome);
    void endAttempt();
    std::shared_ptr<app::Site> copyOfUsersSite(const QString& userId) const;
    platform::ISocialLogin::Handler handler();

    app::IMainController& m_controller;
    platform::ISocialLogin& m_sdk;
    QString m_appId;
    double m_errorCode = 0; // failures with RELOGIN_ERROR_CODE in this attempt
    int m_otherFailures = 0;
    // Answers that come after this object is gone reach nothing.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace ui::lobby
