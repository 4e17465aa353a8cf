#pragma once

#include "platform/core/Event.h"

namespace app {

// The outcome of a social login, with the user's id at the social-login service.
class FacebookLoginEvent : public platform::Event {
public:
    static inline const QString LOGIN_SUCCESS = QStringLiteral("loginSuccess");
    static inline const QString LOGIN_FAIL = QStringLiteral("loginFail");

    FacebookLoginEvent(const QString& type, QString userId, bool bubbles = false, bool cancelable = false)
        : Event(type, bubbles, cancelable), FBUserId(std::move(userId)) {}

    QString FBUserId;
};

} // namespace app
