#pragma once

#include "platform/core/Event.h"

#include <QVariantList>

namespace services::events {

// The older room application's speakers queue, as its callback sent it.
class SpeakersQueueEvent : public platform::Event {
public:
    static inline const QString UPDATE_SPEAKERS_QUEUE = QStringLiteral("UpdateSpeakersQueue");

    explicit SpeakersQueueEvent(QString type, QVariantList speakers = {}, bool isChanged = false,
                                bool bubbles = false, bool cancelable = false)
        : platform::Event(std::move(type), bubbles, cancelable), Speakers(std::move(speakers)),
          IsChanged(isChanged) {}

    QVariantList Speakers;
    bool IsChanged;
};

} // namespace services::events
