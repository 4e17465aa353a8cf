/*
 * Counts down the remaining time of each queue's current speaker between server updates. A timer
 * refreshes them all, and a listener on the speaker table refreshes a speaker in position 0 at
 * once when it is added or its start time changes. Both paths compute from the server's clock, not
 * from the number of ticks, so late ticks cause no drift.
 */
#include "roomapi/api/SpeakersQueueServices.h"

#include "roomapi/api/HalvexAPI.h"
#include "roomapi/datamodel/Entities.h"

#include <cmath>
#include <limits>

namespace roomapi {

SpeakersQueueServices::SpeakersQueueServices(HalvexAPI& api) : m_api(api), m_timer(kTickMs) {
    m_api.Room()->SpeakerList()->addEventListener(CollectionChangeEvent::COLLECTION_CHANGE, this,
                                                  &SpeakersQueueServices::onSpeakerChange);
    m_timer.onTimeout([this] { tick(); });
    m_timer.start();
}

SpeakersQueueServices::~SpeakersQueueServices() {
    m_timer.stop();
    if (RoomState* room = m_api.Room())
        room->SpeakerList()->removeListenersOf(this);
}

int SpeakersQueueServices::localTimeRemaining(int timeRemaining, double started, double now) {
    // With 60 remaining, started at 1000 and now 1012.7, 47.3 is left and 47 returned. Overtime
    // goes negative: -5.5 becomes -5.
    const double left = double(timeRemaining) - (now - started);
    // std::clamp would let NaN through, and converting NaN to int is undefined.
    if (std::isnan(left))
        return 0;
    // Toward zero, kept inside int so a wild server time cannot overflow the conversion.
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    return int(std::trunc(std::clamp(left, lo, hi)));
}

void SpeakersQueueServices::update(Speaker& speaker) {
    // A negative time is not counted down; LocalTimeRemaining keeps its value.
    if (speaker.TimeRemaining() < 0)
        return;
    const double now = m_api.InAPI()->GetCurrentServerTime();
    speaker.setLocalTimeRemaining(
        localTimeRemaining(speaker.TimeRemaining(), speaker.StartedSpeakingTime(), now));
}

void SpeakersQueueServices::tick() {
    const EntityCollection* queues = m_api.Room()->SpeakersQueueList();
    // Copies: a write may reach observers that change the table.
    const EntityCollection::Rows rows = queues->rows();
    for (const auto& row : rows) {
        const auto* queue = static_cast<const SpeakersQueue*>(row.get());
        if (const auto speaker = queue->sharedCurrentSpeaker())
            update(*speaker);
    }
}

void SpeakersQueueServices::onSpeakerChange(platform::Event& event) {
    auto& change = static_cast<CollectionChangeEvent&>(event);
    if (change.items.empty())
        return;
    auto* speaker = qobject_cast<Speaker*>(change.items.front());
    if (!speaker || speaker->SpeakerPosition() != 0)
        return;
    // Other property changes are ignored, among them the LocalTimeRemaining that update itself
    // writes, so a write cannot set off another update.
    if (change.kind == CollectionChangeEvent::Kind::Add ||
        (change.kind == CollectionChangeEvent::Kind::Update &&
         change.property == QLatin1String("StartedSpeakingTime")))
        update(*speaker);
}

} // namespace roomapi
