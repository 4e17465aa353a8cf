/*
 * Carries the recording state as a flag, so one event type serves both the start and the stop.
 */
#pragma once

#include "platform/core/Event.h"

namespace services::events {

// Whether the older room application records the session.
class RecordingEvent : public platform::Event {
public:
    static inline const QString RECORDING_SESSION_CHANGED = QStringLiteral("RecordingSessionChanged");

    // Built from the type alone, the event reports that recording is off.
    explicit RecordingEvent(QString type, bool recordingSession = false, bool bubbles = false,
                            bool cancelable = false)
        : platform::Event(std::move(type), bubbles, cancelable), RecordingSession(recordingSession) {}

    bool RecordingSession;
};

} // namespace services::events
