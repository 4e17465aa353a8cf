#pragma once

#include "platform/core/Event.h"

#include <QVariant>
#include <vector>

namespace roomapi {

class EntityBase;

// A change of a table or child list, reported to its observers while the operation runs.
class CollectionChangeEvent : public platform::Event {
public:
    static inline const QString COLLECTION_CHANGE = QStringLiteral("collectionChange");

    enum class Kind {
        Add,     // items joined at location
        Remove,  // items left from location
        Update,  // a field of items[0] changed: property, oldValue, newValue; location is -1
        Move,    // items[0] moved from oldLocation to location (its sort field changed)
        Refresh, // the list was re-sorted after a row joined or left it
    };

    CollectionChangeEvent(Kind kind, int location = -1, int oldLocation = -1)
        : Event(COLLECTION_CHANGE), kind(kind), location(location), oldLocation(oldLocation) {}

    Kind kind;
    int location;
    int oldLocation;
    std::vector<EntityBase*> items; // alive for the length of the dispatch
    QString property;
    QVariant oldValue;
    QVariant newValue;
};

inline const char* kindName(CollectionChangeEvent::Kind kind) {
    switch (kind) {
    case CollectionChangeEvent::Kind::Add:
        return "add";
    case CollectionChangeEvent::Kind::Remove:
        return "remove";
    case CollectionChangeEvent::Kind::Update:
        return "update";
    case CollectionChangeEvent::Kind::Move:
        return "move";
    case CollectionChangeEvent::Kind::Refresh:
        return "refresh";
    }
    return "?";
}

} // namespace roomapi
