#pragma once

#include "services/IRoomServices.h"

#include <QObject>
#include <memory>

namespace roomapi {
class RoomMember;
}

namespace services {

namespace boundary {
class IServerAPI;
}

// The member selected in the participant list. The selection keeps its row alive: it survives the
// row's removal from the room until the next selection or clearing.
class RoomServices : public QObject, public IRoomServices {
    Q_OBJECT
    Q_PROPERTY(roomapi::RoomMember* SelectedRoomMember READ SelectedRoomMember WRITE setSelectedRoomMember
                   NOTIFY SelectedRoomMemberChanged)
public:
    explicit RoomServices(QObject* parent = nullptr);
    ~RoomServices() override;

    void Initialize(ISession& session) override;
    // A member whose record carries "roomStatus" "vacant" is taken as no selection.
    void SetSelectedRoomMember(roomapi::RoomMember* member) override;
    void ClearRoomMemberSelection() override;
    roomapi::RoomMember* SelectedRoomMember() const override { return m_selected.get(); }
    void setSelectedRoomMember(roomapi::RoomMember* member) override;

    ISession* session() const { return m_session; }
    boundary::IServerAPI* serverAPI() const { return m_serverAPI; }

signals:
    void SelectedRoomMemberChanged();

private:
    void select(roomapi::RoomMember* member);

    ISession* m_session = nullptr;
    boundary::IServerAPI* m_serverAPI = nullptr;
    std::shared_ptr<roomapi::RoomMember> m_selected;
};

} // namespace services
