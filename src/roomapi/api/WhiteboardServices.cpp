#include "roomapi/api/WhiteboardServices.h"

#include "roomapi/api/DrawingEvent.h"
#include "roomapi/api/HalvexAPI.h"
#include "roomapi/datamodel/Entities.h"

namespace roomapi {

WhiteboardServices::WhiteboardServices(HalvexAPI& api) : m_api(api) {
    m_api.Room()->WhiteboardList()->addEventListener(CollectionChangeEvent::COLLECTION_CHANGE, this,
                                                     &WhiteboardServices::onWhiteboardChange);
}

WhiteboardServices::~WhiteboardServices() {
    if (RoomState* room = m_api.Room())
        room->WhiteboardList()->removeListenersOf(this);
}

void WhiteboardServices::onWhiteboardChange(platform::Event& event) {
    auto& change = static_cast<CollectionChangeEvent&>(event);
    // HXAPI is the row's link to its owner, set when the row joins: not a drawing.
    if (change.kind != CollectionChangeEvent::Kind::Update || change.items.empty() ||
        change.property == QLatin1String("HXAPI"))
        return;
    const auto* row = qobject_cast<const Whiteboard*>(change.items.front());
    if (!row)
        return;
    DrawingEvent e(DrawingEvent::DRAWING_UPDATE, row->X(), row->Y(), row->Color(), row->StartDrawing());
    dispatchEvent(e);
}

} // namespace roomapi
