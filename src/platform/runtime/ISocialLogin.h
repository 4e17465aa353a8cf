#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace platform {

// The signed-in user as the social-login service gives it.
struct SocialLoginUser {
    QString id;
    QString name;
    QString firstName;
    QString lastName;

    // The record a screen is pushed with: the service's own field names.
    QVariantMap record() const {
        return {{QStringLiteral("id"), id},
                {QStringLiteral("name"), name},
                {QStringLiteral("first_name"), firstName},
                {QStringLiteral("last_name"), lastName}};
    }
};

// One outcome of the service: a user, or a failure with the service's error code.
struct SocialLoginOutcome {
    std::optional<SocialLoginUser> user;
    int errorCode = 0;
    QString message;

    bool succeeded() const { return user.has_value(); }
    static SocialLoginOutcome success(SocialLoginUser u) { return {std::move(u), 0, {}}; }
    static SocialLoginOutcome failure(int code, QString text = {}) {
        return {std::nullopt, code, std::move(text)};
    }
};

// The social-login SDK, as the app uses it. A platform that has none offers none; nothing in the
// app needs one until a control starts the social login.
class ISocialLogin {
public:
    using Handler = std::function<void(const SocialLoginOutcome&)>;

    virtual ~ISocialLogin() = default;
    // Ties the SDK to the app's identifier at the service; `callback` hears the session the SDK
    // already holds (a user) or that there is none (a failure).
    virtual void init(const QString& appId, Handler callback) = 0;
    // Opens the service's login page in a web view over the stage at `viewport`; `handler` hears
    // how it ended. `permissions` are asked beyond the basic profile.
    virtual void login(Handler handler, const QStringList& permissions, const QRect& viewport) = 0;
};

} // namespace platform
