#pragma once

#include "platform/core/Timer.h"

#include <QObject>

namespace platform {
class Event;
}

namespace roomapi {

class HalvexAPI;
class Speaker;

// The speaker clock: every second, each queue's current speaker's LocalTimeRemaining becomes its
// TimeRemaining less the server seconds since it started speaking, cut toward zero (0 before the
// server's first time stamp). A new first speaker, or a new start time of one, is worked out at once.
// A TimeRemaining below 0 means no limit and is left alone.
class SpeakersQueueServices : public QObject {
    Q_OBJECT
public:
    static constexpr int kTickMs = 1000;

    explicit SpeakersQueueServices(HalvexAPI& api);
    ~SpeakersQueueServices() override;

    // One tick of the clock (the timer's work).
    void tick();
    // LocalTimeRemaining for a TimeRemaining started at `started`, at server time `now` (seconds).
    static int localTimeRemaining(int timeRemaining, double started, double now);

private:
    void onSpeakerChange(platform::Event& event);
    void update(Speaker& speaker);

    HalvexAPI& m_api;
    platform::Timer m_timer;
};

} // namespace roomapi
