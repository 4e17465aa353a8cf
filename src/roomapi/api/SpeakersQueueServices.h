#pragma once

#include <QObject>

namespace roomapi {

class HalvexAPI;

// The speaker clock: works out each queue's current speaker's LocalTimeRemaining.
class SpeakersQueueServices : public QObject {
    Q_OBJECT
public:
    explicit SpeakersQueueServices(HalvexAPI& api) : m_api(api) {}

private:
    [[maybe_unused]] HalvexAPI& m_api;
};

} // namespace roomapi
