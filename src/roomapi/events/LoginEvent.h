#pragma once

#include "platform/core/Event.h"
#include "platform/rtmp/NetStatusEvent.h"

#include <memory>

namespace roomapi {

// The outcome of a connect attempt of the room API object, or the loss of its connection. `Event`
// is the connection's status report that caused it (its code tells a refusal from a failure).
class LoginEvent : public platform::Event {
public:
    static inline const QString LOGIN_SUCCESS = QStringLiteral("loginSuccess");
    // Never dispatched: a playback connect reports LOGIN_SUCCESS with IsPlayback set.
    static inline const QString PLAYBACK_LOGIN_SUCCESS = QStringLiteral("playbackLoginSuccess");
    static inline const QString LOGIN_FAIL = QStringLiteral("loginFail");
    static inline const QString CONNECTION_CLOSED = QStringLiteral("connectionClosed");

    explicit LoginEvent(QString type, bool isPlayback = false,
                        std::shared_ptr<const platform::rtmp::NetStatusEvent> event = nullptr,
                        bool bubbles = false, bool cancelable = false)
        : platform::Event(std::move(type), bubbles, cancelable), IsPlayback(isPlayback),
          Event(std::move(event)) {}

    bool IsPlayback;
    std::shared_ptr<const platform::rtmp::NetStatusEvent> Event;

    // The report's code, or empty without a report.
    QString code() const { return Event ? Event->code() : QString(); }
};

} // namespace roomapi
