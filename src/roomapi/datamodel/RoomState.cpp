/*
 * Applies the server's row events to a set of tables and keeps a few rows at hand that are derived
 * from them. UpdateState finds the table through GetCollection and changes it; the change reports
 * of four tables then lead to updateDerivedRows, which picks rows by position. Me takes another
 * path: it is looked up by the owner's member ID, when that ID is reported and after events as
 * long as it is null. Both paths end in writeRow, which reports only real changes.
 */
#include "roomapi/datamodel/RoomState.h"

#include "platform/core/PropertyChangeEvent.h"
#include "roomapi/datamodel/RoomMember.h"
#include "roomapi/datamodel/SpeakersQueue.h"

namespace roomapi {

using platform::amf::Value;

RoomState::RoomState(RoomOwner* owner, std::shared_ptr<DataModelObjectBroker> broker, QObject* parent)
    : RoomStateTables(parent), m_owner(owner),
      m_broker(broker ? std::move(broker) : std::make_shared<DataModelObjectBroker>()) {
    CreateTables();
    RunOnTables([this](EntityCollection& table) { table.Setup(m_owner); });
    if (m_owner) {
        m_owner->addEventListener(platform::PropertyChangeEvent::PROPERTY_CHANGE, {this, "RoomMemberID"},
                                  [this](platform::Event& e) {
                                      if (static_cast<platform::PropertyChangeEvent&>(e).property ==
                                          QLatin1String("RoomMemberID"))
                                          OnRoomMemberIDSet(m_owner->RoomMemberID());
                                  });
        OnRoomMemberIDSet(m_owner->RoomMemberID());
    }
    followDerivedRows();
}

RoomState::~RoomState() {
    // The listener captures this, so it must be gone from an owner that lives longer; an owner
    // destroyed first has already turned m_owner null.
    if (m_owner)
        m_owner->removeListenersOf(this);
    // Children before parents, while the factory the tables call is still here.
    for (auto it = m_tables.rbegin(); it != m_tables.rend(); ++it)
        it->reset();
}

const QStringList& RoomState::TopDownTableList() {
    static const QStringList names = [] {
        QStringList list;
        for (const TableSchema* schema : roomTableSchemas())
            list.append(schema->name());
        return list;
    }();
    return names;
}

void RoomState::CreateTables() {
    for (const QString& name : TopDownTableList())
        CreateTable(name);
}

EntityCollection* RoomState::CreateTable(const QString& tableName) {
    const TableSchema* schema = tableSchema(tableName);
    if (!schema)
        return nullptr;
    std::unique_ptr<EntityCollection> table = m_broker->CreateTable(tableName);
    if (!table)
        return nullptr;
    // Gives the table its way to the others, through GetCollection. When the factory returns none,
    // the slot stays empty, which is why the walks over m_tables test each pointer.
    table->setDirectory(this);
    m_tables[std::size_t(schema->index())] = std::move(table);
    return m_tables[std::size_t(schema->index())].get();
}

void RoomState::RunOnTables(const std::function<void(EntityCollection&)>& action) {
    for (const auto& table : m_tables)
        if (table)
            action(*table);
}

void RoomState::RunOnTablesBackwards(const std::function<void(EntityCollection&)>& action) {
    for (auto it = m_tables.rbegin(); it != m_tables.rend(); ++it)
        if (*it)
            action(**it);
}

EntityCollection* RoomState::GetCollection(const QString& tableName) const {
    // The schema is remembered and the slot read afresh, so the answer follows m_tables. An
    // unknown name is not remembered: the last good entry stays in use.
    if (m_lastSchema && tableName == m_lastTableName)
        return m_tables[std::size_t(m_lastSchema->index())].get();
    const TableSchema* schema = tableSchema(tableName);
    if (schema) {
        m_lastTableName = tableName;
        m_lastSchema = schema;
    }
    return schema ? m_tables[std::size_t(schema->index())].get() : nullptr;
}

void RoomState::UpdateState(int, const QString& tableName, const Value& id, const Value& key,
                            const Value& value) {
    EntityCollection* table = GetCollection(tableName);
    if (!table)
        return;
    const bool hasID = !id.isNullOrUndefined();
    const bool hasKey = !key.isNullOrUndefined();
    const bool hasValue = !value.isNullOrUndefined();
    // Traced: ID 7 alone calls RemoveEntityByID(7); ID 7 with a value but no key adds the record;
    // ID 7, a key and a value set that one field. Patterns that fit no branch, such as a key
    // without an ID, leave the table as it is.
    if (!hasID && !hasKey && !hasValue)
        table->Clear();
    else if (hasID && !hasKey && hasValue)
        table->AddEntity(value); // the row's ID is the record's own
    else if (hasID && !hasKey)
        table->RemoveEntityByID(id.toInt());
    else if (hasID && hasValue)
        table->UpdateEntity(id.toInt(), key.toString(), value);
    // The member ID can be known before its row arrives, so each event for a known table retries
    // while Me is null. Once set, Me is not looked up again here, even if its row is removed.
    if (!m_me && m_owner)
        setMe(memberWithID(m_owner->RoomMemberID()));
}

void RoomState::Clear() {
    // Children first, so that every unlinking still finds its parent.
    RunOnTablesBackwards([this](EntityCollection& table) { table.Destroy(m_owner); });
    RunOnTables([this](EntityCollection& table) { table.Setup(m_owner); });
    setKeyFrameLoaded(false);
}

RoomMember* RoomState::GetMyRoomMember() const {
    return m_owner ? memberWithID(m_owner->RoomMemberID()).get() : nullptr;
}

std::shared_ptr<RoomMember> RoomState::memberWithID(int id) const {
    const EntityCollection* members = RoomMemberList();
    return members ? std::dynamic_pointer_cast<RoomMember>(members->entityByID(id)) : nullptr;
}

void RoomState::OnRoomMemberIDSet(int id) {
    setMe(memberWithID(id));
}

void RoomState::setMe(std::shared_ptr<RoomMember> me) {
    writeRow(m_me, std::move(me), "Me", &RoomState::MeChanged);
}

void RoomState::setKeyFrameLoaded(bool loaded) {
    writeProperty(this, m_keyFrameLoaded, loaded, "KeyFrameLoaded", &RoomState::KeyFrameLoadedChanged);
}

RoomState::BulkScope::BulkScope(RoomState& room) : m_room(&room) {
    ++room.m_bulkDepth;
}

RoomState::BulkScope::~BulkScope() {
    // A nested scope takes the depth from 1 to 2 and back to 1, and only the later step to 0
    // emits. The pointer is null if the room was destroyed meanwhile, and then nothing is touched.
    if (m_room && --m_room->m_bulkDepth == 0)
        emit m_room->bulkApplied();
}

void RoomState::followDerivedRows() {
    for (int index :
         {int(tables::SpeakersQueue), int(tables::Room), int(tables::ChatChannel), int(tables::Group)}) {
        if (EntityCollection* table = m_tables[std::size_t(index)].get())
            table->addEventListener(CollectionChangeEvent::COLLECTION_CHANGE,
                                    {this, QByteArray::number(index)},
                                    [this, index](platform::Event&) { updateDerivedRows(index); });
    }
}

namespace {

template <class T> std::shared_ptr<T> rowAt(const EntityCollection& table, int position) {
    // A position past the end gives null: with two rows in Group, positions 2 and 3 clear the last
    // two group properties.
    return position < table.count() ? std::dynamic_pointer_cast<T>(table.rows()[std::size_t(position)])
                                    : nullptr;
}

} // namespace

void RoomState::updateDerivedRows(int index) {
    // Needs no null test, because only a listener attached to an existing table passes its index
    // here.
    const EntityCollection& table = *m_tables[std::size_t(index)];
    switch (index) {
    case tables::SpeakersQueue:
        writeRow(m_defaultSpeakersQueue, rowAt<SpeakersQueue>(table, 0), "DefaultSpeakersQueue",
                 &RoomState::DefaultSpeakersQueueChanged);
        break;
    case tables::Room:
        writeRow(m_defaultRoom, rowAt<Room>(table, 0), "DefaultRoom", &RoomState::DefaultRoomChanged);
        break;
    case tables::ChatChannel:
        writeRow(m_defaultChatChannel, rowAt<ChatChannel>(table, 0), "DefaultChatChannel",
                 &RoomState::DefaultChatChannelChanged);
        break;
    case tables::Group: {
        static constexpr const char* names[] = {"AdministratorGroup", "ModeratorGroup", "ParticipantGroup",
                                                "ObserverGroup"};
        static constexpr void (RoomState::*notifiers[])() = {
            &RoomState::AdministratorGroupChanged, &RoomState::ModeratorGroupChanged,
            &RoomState::ParticipantGroupChanged, &RoomState::ObserverGroupChanged};
        // names, notifiers and m_groups share one order, which is also the row position, so a
        // change to one must be made in all.
        for (int i = 0; i < 4; ++i)
            writeRow(m_groups[std::size_t(i)], rowAt<Group>(table, i), names[i], notifiers[i]);
        break;
    }
    default:
        break;
    }
}

template <class T>
void RoomState::writeRow(std::shared_ptr<T>& field, std::shared_ptr<T> value, const char* name,
                         void (RoomState::*notify)()) {
    if (field == value)
        return;
    // The field holds the new row before either report goes out, so a listener that reads the
    // property back sees the new row.
    const std::shared_ptr<T> old = std::move(field); // alive through the reports
    field = std::move(value);
    (this->*notify)();
    notifyPropertyChange(this, name, toVariant(old.get()), toVariant(field.get()));
}

} // namespace roomapi
