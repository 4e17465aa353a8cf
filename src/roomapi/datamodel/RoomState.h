#pragma once

#include "platform/amf/Value.h"
#include "roomapi/datamodel/DataModelObjectBroker.h"
#include "roomapi/datamodel/EntityCollection.h"
#include "roomapi/datamodel/RoomStateTables.h"

#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

namespace roomapi {

class RoomMember;
class SpeakersQueue;

// The client's replica of one room: the 18 tables, written only by the server's row events, with
// the member's own row (Me) and the rows that the screens start from (the first queue, room and
// chat channel, and the four groups by their position in the Group table).
class RoomState : public RoomStateTables, public TableDirectory {
    Q_OBJECT
    Q_PROPERTY(QStringList TopDownTableList READ TopDownTableList CONSTANT)
    Q_PROPERTY(roomapi::RoomMember* Me READ Me NOTIFY MeChanged)
    Q_PROPERTY(bool KeyFrameLoaded READ KeyFrameLoaded NOTIFY KeyFrameLoadedChanged)
    Q_PROPERTY(roomapi::SpeakersQueue* DefaultSpeakersQueue READ DefaultSpeakersQueue NOTIFY
                   DefaultSpeakersQueueChanged)
    Q_PROPERTY(roomapi::Room* DefaultRoom READ DefaultRoom NOTIFY DefaultRoomChanged)
    Q_PROPERTY(
        roomapi::ChatChannel* DefaultChatChannel READ DefaultChatChannel NOTIFY DefaultChatChannelChanged)
    Q_PROPERTY(roomapi::Group* AdministratorGroup READ AdministratorGroup NOTIFY AdministratorGroupChanged)
    Q_PROPERTY(roomapi::Group* ModeratorGroup READ ModeratorGroup NOTIFY ModeratorGroupChanged)
    Q_PROPERTY(roomapi::Group* ParticipantGroup READ ParticipantGroup NOTIFY ParticipantGroupChanged)
    Q_PROPERTY(roomapi::Group* ObserverGroup READ ObserverGroup NOTIFY ObserverGroupChanged)
public:
    // Makes the 18 tables (through the factory, a plain one when none is given), sets them up with
    // the owner and follows the owner's RoomMemberID.
    explicit RoomState(RoomOwner* owner, std::shared_ptr<DataModelObjectBroker> broker = nullptr,
                       QObject* parent = nullptr);
    ~RoomState() override;

    // One row event. The null pattern of id, key and value decides: all null clears the table; id
    // and value add the row that value describes; id alone removes; all three set one field. A
    // table name outside the 18 does nothing at all. Errors reach the caller.
    void UpdateState(int eventID, const QString& tableName, const platform::amf::Value& id,
                     const platform::amf::Value& key, const platform::amf::Value& value);
    // Empties every table, children first, and sets KeyFrameLoaded false. Me stays.
    void Clear();
    EntityCollection* GetCollection(const QString& tableName) const override;
    // The RoomMember row whose ID is the owner's RoomMemberID now, or null.
    RoomMember* GetMyRoomMember() const;

    static const QStringList& TopDownTableList();
    DataModelObjectBroker* ObjectBroker() const { return m_broker.get(); }
    RoomOwner* owner() const { return m_owner.data(); }

    RoomMember* Me() const { return m_me.get(); }
    const std::shared_ptr<RoomMember>& sharedMe() const { return m_me; }
    bool KeyFrameLoaded() const { return m_keyFrameLoaded; }
    void setKeyFrameLoaded(bool loaded);

    // Marks a run of row events that arrive together (a bulk from the server), so that a view can
    // hold back its own updates while it runs and catch up once at bulkApplied(). The tables and
    // their events are the same as without it. Runs nest; bulkApplied() comes when the outermost ends,
    // also when it ends by an error (so what is connected to it must not throw).
    class BulkScope {
    public:
        explicit BulkScope(RoomState& room);
        ~BulkScope();
        BulkScope(const BulkScope&) = delete;
        BulkScope& operator=(const BulkScope&) = delete;

    private:
        QPointer<RoomState> m_room;
    };
    bool applyingBulk() const { return m_bulkDepth > 0; }

    SpeakersQueue* DefaultSpeakersQueue() const { return m_defaultSpeakersQueue.get(); }
    Room* DefaultRoom() const { return m_defaultRoom.get(); }
    ChatChannel* DefaultChatChannel() const { return m_defaultChatChannel.get(); }
    Group* AdministratorGroup() const { return m_groups[0].get(); }
    Group* ModeratorGroup() const { return m_groups[1].get(); }
    Group* ParticipantGroup() const { return m_groups[2].get(); }
    Group* ObserverGroup() const { return m_groups[3].get(); }

signals:
    void bulkApplied();
    void MeChanged();
    void KeyFrameLoadedChanged();
    void DefaultSpeakersQueueChanged();
    void DefaultRoomChanged();
    void DefaultChatChannelChanged();
    void AdministratorGroupChanged();
    void ModeratorGroupChanged();
    void ParticipantGroupChanged();
    void ObserverGroupChanged();

protected:
    // The 18 tables in top-down order, each through CreateTable.
    void CreateTables();
    // The factory's table for one of the 18 names, stored in its property; null for other names.
    EntityCollection* CreateTable(const QString& tableName);
    void RunOnTables(const std::function<void(EntityCollection&)>& action);
    void RunOnTablesBackwards(const std::function<void(EntityCollection&)>& action);
    // Me becomes the RoomMember row with that ID, or null.
    virtual void OnRoomMemberIDSet(int id);

private:
    std::shared_ptr<RoomMember> memberWithID(int id) const;
    void setMe(std::shared_ptr<RoomMember> me);
    void followDerivedRows();
    void updateDerivedRows(int table);
    template <class T>
    void writeRow(std::shared_ptr<T>& field, std::shared_ptr<T> value, const char* name,
                  void (RoomState::*notify)());

    QPointer<RoomOwner> m_owner;
    std::shared_ptr<DataModelObjectBroker> m_broker;
    std::shared_ptr<RoomMember> m_me;
    bool m_keyFrameLoaded = false;
    int m_bulkDepth = 0;
    std::shared_ptr<SpeakersQueue> m_defaultSpeakersQueue;
    std::shared_ptr<Room> m_defaultRoom;
    std::shared_ptr<ChatChannel> m_defaultChatChannel;
    std::array<std::shared_ptr<Group>, 4> m_groups;
    // The table of the last event's name: a key frame sends each table's rows together.
    mutable QString m_lastTableName;
    mutable const TableSchema* m_lastSchema = nullptr;
};

} // namespace roomapi
