#pragma once

#include "platform/core/Event.h"

namespace services::events {

// A login of the older media-server client, or the loss of its connection. Not the room API's
// event of the same name: this one carries only whether the login was a playback.
class LoginEvent : public platform::Event {
public:
    static inline const QString LOGIN_SUCCESS = QStringLiteral("loginSuccess");
    static inline const QString PLAYBACK_LOGIN_SUCCESS = QStringLiteral("playbackLoginSuccess");
    static inline const QString LOGIN_FAIL = QStringLiteral("loginFail");
    static inline const QString CONNECTION_CLOSED = QStringLiteral("connectionClosed");

    explicit LoginEvent(QString type, bool isPlayback = false, bool bubbles = false, bool cancelable = false)
        : platform::Event(std::move(type), bubbles, cancelable), IsPlayback(isPlayback) {}

    bool IsPlayback;
};

} // namespace services::events
