#pragma once

#include "platform/core/Event.h"

namespace services::events {

// The older room application's speaker timer; not the platform's timer tick.
class TimerEvent : public platform::Event {
public:
    static inline const QString TIMER_UPDATE = QStringLiteral("TimerUpdate");

    explicit TimerEvent(QString type, QString speakerName = {}, int secondsLeft = 0, bool bubbles = false,
                        bool cancelable = false)
        : platform::Event(std::move(type), bubbles, cancelable), SpeakerName(std::move(speakerName)),
          SecondsLeft(secondsLeft) {}

    QString SpeakerName;
    int SecondsLeft;
};

} // namespace services::events
