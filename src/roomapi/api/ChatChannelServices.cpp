/*
 * Keeps each supportee's InLiveSupportChat flag in step with the room's member-to-channel links.
 * The constructor subscribes to the link table, and every add or remove then recomputes the flag
 * from the other links of the same channel. Nothing is cached between events, so the channel's own
 * list decides the outcome.
 */
#include "roomapi/api/ChatChannelServices.h"

#include "roomapi/api/HalvexAPI.h"
#include "roomapi/datamodel/Entities.h"

namespace roomapi {

namespace {
const QString kSupporter = QStringLiteral("Supporter");
const QString kSupportee = QStringLiteral("Supportee");
} // namespace

ChatChannelServices::ChatChannelServices(HalvexAPI& api) : m_api(api) {
    m_api.Room()->RoomMember_ChatChannelList()->addEventListener(CollectionChangeEvent::COLLECTION_CHANGE,
                                                                 this, &ChatChannelServices::onLinkChange);
}

ChatChannelServices::~ChatChannelServices() {
    // The owner resets its room before its services are destroyed, so Room() can already be null
    // here and there is no list left to unsubscribe from.
    if (RoomState* room = m_api.Room())
        room->RoomMember_ChatChannelList()->removeListenersOf(this);
}

void ChatChannelServices::onLinkChange(platform::Event& event) {
    auto& change = static_cast<CollectionChangeEvent&>(event);
    const bool added = change.kind == CollectionChangeEvent::Kind::Add;
    if (!added && change.kind != CollectionChangeEvent::Kind::Remove)
        return;
    for (EntityBase* item : change.items) {
        auto* link = qobject_cast<RoomMember_ChatChannel*>(item);
        if (!link || link->Type() != kSupporter || !link->ChatChannel())
            continue;
        const EntityCollection* links = link->ChatChannel()->RoomMember_ChatChannelList();
        RoomMember* supportee = nullptr;
        int supporters = 0;
        // One pass finds the first supportee and counts supporters. When a supporter leaves, a
        // count of 2 keeps the flag set and a count of 1 clears it.
        for (const auto& row : links->rows()) {
            const auto* other = static_cast<const RoomMember_ChatChannel*>(row.get());
            if (!supportee && other->Type() == kSupportee)
                supportee = other->RoomMember();
            if (other->Type() == kSupporter)
                ++supporters;
        }
        if (!supportee)
            continue;
        // A leaving link is still in the channel's list here, so "another stays" means more than one.
        supportee->setInLiveSupportChat(added || supporters > 1);
    }
}

} // namespace roomapi
