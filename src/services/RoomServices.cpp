/*
 * Keeps one shared selection and reports its changes in two ways. Both the property setter and the
 * guarded calls go through select, which swaps the row and raises the property notifications. The
 * guarded calls then also dispatch a RoomMemberEvent, which the plain property setter does not.
 */
#include "services/RoomServices.h"

#include "roomapi/datamodel/RoomMember.h"
#include "services/ErrorServices.h"
#include "services/ISession.h"
#include "services/events/RoomMemberEvent.h"

namespace services {

using events::RoomMemberEvent;

RoomServices::RoomServices(QObject* parent) : QObject(parent) {}
RoomServices::~RoomServices() = default;

void RoomServices::Initialize(ISession& session) {
    ErrorServices::guard([&] {
        m_session = &session;
        // Read once, so the session must already hold its server API; one set there later is not
        // picked up here.
        m_serverAPI = session.ServerAPI();
    });
}

void RoomServices::setSelectedRoomMember(roomapi::RoomMember* member) {
    select(member);
}

void RoomServices::select(roomapi::RoomMember* member) {
    std::shared_ptr<roomapi::RoomMember> row = member ? member->shared<roomapi::RoomMember>() : nullptr;
    // Selecting the same row again, or clearing an empty selection, raises no property
    // notification.
    if (row == m_selected)
        return;
    roomapi::RoomMember* old = m_selected.get();
    // The old row lives until its change report has been made.
    const std::shared_ptr<roomapi::RoomMember> keep = std::exchange(m_selected, std::move(row));
    emit SelectedRoomMemberChanged();
    notifyPropertyChange(this, "SelectedRoomMember", toVariant(old), toVariant(m_selected.get()));
}

void RoomServices::SetSelectedRoomMember(roomapi::RoomMember* member) {
    ErrorServices::guard([&] {
        // Only a field spelled "roomStatus" counts; the room's own RoomStatus is not looked at.
        if (member && member->field(QStringLiteral("roomStatus")).toString() == QLatin1String("vacant"))
            member = nullptr;
        select(member);
        // Dispatched even when select found nothing to change; after a vacant member it carries
        // null.
        RoomMemberEvent event(RoomMemberEvent::SELECTED_ROOMMEMBER_CHANGE, SelectedRoomMember());
        dispatchEvent(event);
    });
}

void RoomServices::ClearRoomMemberSelection() {
    ErrorServices::guard([&] {
        select(nullptr);
        RoomMemberEvent event(RoomMemberEvent::CLEAR_SELECTED_ROOMMEMBER, nullptr);
        dispatchEvent(event);
    });
}

} // namespace services
