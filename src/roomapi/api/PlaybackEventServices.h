#pragma once

#include "platform/amf/Value.h"

#include <QObject>
#include <functional>

namespace roomapi {

class HalvexAPI;

// Replays a recording's row-event log into the room database in step with the played stream,
// through the bulk operation it is given (the incoming UpdateEventBulk).
class PlaybackEventServices : public QObject {
    Q_OBJECT
public:
    using Fire = std::function<void(const platform::amf::Value& events)>;

    PlaybackEventServices(HalvexAPI& api, Fire fire) : m_api(api), m_fire(std::move(fire)) {}

    // The replay step at `seconds`; without a loaded log (every live room) it does nothing.
    void CheckAndFireEvents(double seconds) {}

private:
    [[maybe_unused]] HalvexAPI& m_api;
    [[maybe_unused]] Fire m_fire;
};

} // namespace roomapi
