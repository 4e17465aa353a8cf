#pragma once

#include "platform/core/Event.h"

namespace services::events {

// The server asks the older client to set the speaker's or the video's volume.
class VolumeEvent : public platform::Event {
public:
    static inline const QString SET_SPEAKER_VOLUME = QStringLiteral("setSpeakerVolume");
    static inline const QString SET_VIDEO_VOLUME = QStringLiteral("setVideoVolume");

    explicit VolumeEvent(QString type, double volumeLevel = 0, bool bubbles = false, bool cancelable = false)
        : platform::Event(std::move(type), bubbles, cancelable), VolumeLevel(volumeLevel) {}

    double VolumeLevel;
};

} // namespace services::events
