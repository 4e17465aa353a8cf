#include "services/MySpeakersQueue.h"

#include "roomapi/datamodel/CollectionChangeEvent.h"
#include "roomapi/datamodel/EntityCollection.h"

namespace services {

using roomapi::CollectionChangeEvent;
using roomapi::EntityCollection;

MySpeakersQueue::MySpeakersQueue() {
    m_remaining = EntityCollection::makeListOf(QStringLiteral("Speaker"), {}).release();
    m_remaining->setParent(this);
    SpeakerList()->addEventListener(
        CollectionChangeEvent::COLLECTION_CHANGE, {this, "RemainingSpeakers"}, [this](platform::Event& e) {
            if (static_cast<CollectionChangeEvent&>(e).kind == CollectionChangeEvent::Kind::Refresh)
                onSpeakerListRefreshed();
        });
}

MySpeakersQueue::~MySpeakersQueue() = default;

void MySpeakersQueue::onSpeakerListRefreshed() {
    const EntityCollection::Rows& speakers = SpeakerList()->rows();
    // Positions 0 and 1 are the current and the next speaker.
    EntityCollection::Rows rest;
    if (speakers.size() > 2)
        rest.assign(speakers.begin() + 2, speakers.end());
    EntityCollection* list = EntityCollection::makeListOf(QStringLiteral("Speaker"), rest).release();
    list->setParent(this);
    // The old list may still be in a view's hands until the event loop comes back.
    EntityCollection* old = m_remaining;
    writeProperty(this, m_remaining, list, "RemainingSpeakersList",
                  &MySpeakersQueue::RemainingSpeakersListChanged);
    old->deleteLater();
}

} // namespace services
