#pragma once

#include "platform/core/Event.h"

namespace services::events {

// The reconnect policy reached one of its limits. The library only reports it; what leaving the
// room means (see exitRoomActionFor) is the application's decision.
class ReconnectEvent : public platform::Event {
public:
    static inline const QString GIVE_UP = QStringLiteral("reconnectGiveUp");

    explicit ReconnectEvent(QString type, QString exitRoomUrl = QString(), bool bubbles = false,
                            bool cancelable = false)
        : platform::Event(std::move(type), bubbles, cancelable), ExitRoomUrl(std::move(exitRoomUrl)) {}

    // The exit address of the client settings at the moment of giving up.
    QString ExitRoomUrl;
};

} // namespace services::events
