/*
 * Fills a list model from the member collection of one room group and keeps rows, texts and
 * selection in step with change events. Setting the controller arms a start that runs
 * componentStart() once; this binds the group's list, onList() builds the rows and follows the
 * collection, and makeRow() has a row listen to its own member. Rows are found through rowOf() by
 * the identity of their group entity, since row numbers shift as members come and go. The
 * listeners capture raw pointers to this object or to a row, so they have to be removed before
 * either is destroyed.
 */
#include "ui/room/MemberList.h"

#include "platform/core/PropertyChangeEvent.h"
#include "roomapi/datamodel/Entities.h"
#include "services/IRoomServices.h"
#include "services/ISession.h"
#include "services/events/RoomMemberEvent.h"
#include "ui/room/RoomText.h"

#include <algorithm>

namespace ui::room {

using platform::PropertyChangeEvent;
using roomapi::CollectionChangeEvent;

namespace {

// The viewer (the member's own room's Me) is an administrator or a moderator.
bool viewerPrivileged(const roomapi::RoomMember& member) {
    // The room is read as a property of the member's API object; if the API, the room or its Me is
    // missing, the viewer counts as not privileged.
    QObject* owner = member.HXAPI();
    auto* room =
        owner ? qobject_cast<roomapi::RoomState*>(owner->property("Room").value<QObject*>()) : nullptr;
    const roomapi::RoomMember* me = room ? room->Me() : nullptr;
    return me && (me->Type() == QLatin1String("Administrator") || me->Type() == QLatin1String("Moderator"));
}

// Names the state fields that can alter a row's text. It has to stay in step with rowText(): a
// state added there but not here would not refresh its row.
bool shownField(const QString& field, bool administratorRow) {
    static const QStringList admin{QStringLiteral("IsSpeaking"), QStringLiteral("RoomStatus"),
                                   QStringLiteral("HandRaised")};
    static const QStringList participant{QStringLiteral("Muted"), QStringLiteral("IsSpeaking"),
                                         QStringLiteral("RoomStatus"), QStringLiteral("NeedsLiveSupport"),
                                         QStringLiteral("HandRaised")};
    return (administratorRow ? admin : participant).contains(field);
}

} // namespace

// Held by unique_ptr so that its address stays the same when m_rows grows or shifts. That address
// is both the key of the member's listener and a pointer captured by it.
struct MemberList::Row {
    const roomapi::EntityBase* groupMember = nullptr; // identity only
    QPointer<roomapi::RoomMember> member;
    QString text;
};

MemberList::MemberList(QObject* parent) : QAbstractListModel(parent) {}

MemberList::~MemberList() {
    // The collection, the selection service and the members can outlive this model, and their
    // listeners point back into it.
    unfollow();
    if (auto* selection = dynamic_cast<services::IRoomServices*>(m_selection.data()))
        selection->removeListenersOf(this);
    for (auto& row : m_rows)
        if (row->member)
            row->member->removeListenersOf(row.get());
}

void MemberList::setController(QObject* controller) {
    if (controller == m_controller)
        return;
    m_controller = controller;
    emit controllerChanged();
    // Arming comes last because an initialised controller runs componentStart() at once, and that
    // reads m_controller.
    m_start.arm(controller, [this] { componentStart(); });
}

void MemberList::setGroup(Group group) {
    if (group == m_group)
        return;
    // Nothing is bound again here: the group is read when componentStart() builds the property
    // chain.
    m_group = group;
    emit groupChanged();
}

// For a muted participant Ann with a raised hand the text is "Ann | Muted | Hand Raised"; as an
// administrator row it is "Ann | Hand Raised".
QString MemberList::rowText(const roomapi::RoomMember& member, bool administratorRow) {
    QString text = member.Name();
    const auto part = [&text](const QString& s) { text += QStringLiteral(" | ") + s; };
    if (member.IsSpeaking())
        part(roomText("roomStatusSpeaking"));
    const bool away = member.RoomStatus() == QLatin1String("Away");
    const bool vacant = member.RoomStatus() == QLatin1String("Vacant");
    // Away and vacant are shown to privileged viewers alone, so the same member can have different
    // texts for different viewers.
    if ((away || vacant) && viewerPrivileged(member))
        part(roomText(away ? "roomStatusAway" : "roomStatusVacant"));
    if (!administratorRow && member.NeedsLiveSupport())
        part(roomText("roomStatusNeedsHelp"));
    if (!administratorRow && member.Muted())
        part(QStringLiteral("Muted"));
    if (member.HandRaised())
        part(QStringLiteral("Hand Raised"));
    return text;
}

void MemberList::componentStart() {
    // Indexed by the Group value, so the order must match the enum: Participants is 2 and gives
    // "session.API.Room.ParticipantGroup.Group_RoomMemberList".
    static const char* groups[] = {"AdministratorGroup", "ModeratorGroup", "ParticipantGroup"};
    const QString chain =
        QStringLiteral("session.API.Room.%1.Group_RoomMemberList").arg(QLatin1String(groups[int(m_group)]));
    m_listWatch =
        platform::ChainWatcher::bindSetter(m_controller, chain, [this](const QVariant& v) { onList(v); });
    if (m_group == Group::Participants)
        followSelection();
}

void MemberList::followSelection() {
    services::ISession* session = currentSession(m_controller);
    services::IRoomServices* selection = session ? session->RoomServices() : nullptr;
    // The service is held as a QObject so that the QPointer turns null when it is destroyed; the
    // destructor casts it back to remove the listener.
    m_selection = dynamic_cast<QObject*>(selection);
    if (!m_selection)
        return;
    selection->addEventListener(services::events::RoomMemberEvent::CLEAR_SELECTED_ROOMMEMBER, {this, "clear"},
                                [this](platform::Event&) { clearSelection(); });
}

void MemberList::select(int row) {
    // The choice is kept as an entity, not a number, so that it survives rows moving. A row out of
    // range gives null, which clears the selection.
    const roomapi::EntityBase* picked =
        row >= 0 && row < int(m_rows.size()) ? m_rows[std::size_t(row)]->groupMember : nullptr;
    if (picked == m_selected)
        return;
    m_selected = picked;
    updateSelectedRow();
    if (m_group != Group::Participants)
        return;
    services::ISession* session = currentSession(m_controller);
    // With nothing selected m_selectedRow is -1, memberAt() returns null, and that null is what
    // the service receives.
    if (services::IRoomServices* selection = session ? session->RoomServices() : nullptr)
        selection->SetSelectedRoomMember(memberAt(m_selectedRow));
}

// The service has cleared its selection already: nothing goes back to it.
void MemberList::clearSelection() {
    m_selected = nullptr;
    updateSelectedRow();
}

// Finds the selected entity's row again after the rows have changed and reports the number only if
// it differs.
void MemberList::updateSelectedRow() {
    // Looked for from where it was, so that it does not move the search's place in a run of rows.
    qsizetype near = m_selectedRow;
    const auto it = m_selected ? rowOf(m_selected, near) : m_rows.end();
    const int row = it == m_rows.end() ? -1 : int(it - m_rows.begin());
    // Forgetting an entity that has no row keeps a stale address from matching a later entity that
    // happens to be placed there.
    if (row < 0)
        m_selected = nullptr;
    if (row == m_selectedRow)
        return;
    m_selectedRow = row;
    emit selectedRowChanged();
}

void MemberList::onList(const QVariant& value) {
    auto* list = qobject_cast<roomapi::EntityCollection*>(value.value<QObject*>());
    // A missing group leaves the rows shown.
    if (!list || list == m_followed)
        return;
    follow(list);
    beginResetModel();
    // The listeners go before the rows are cleared, as they hold pointers to the rows.
    for (auto& row : m_rows)
        if (row->member)
            row->member->removeListenersOf(row.get());
    m_rows.clear();
    m_rows.reserve(std::size_t(list->count()));
    for (const auto& entity : list->rows())
        m_rows.push_back(makeRow(entity.get()));
    endResetModel();
    emit countChanged();
    // The selection lasts through a change of list if the new one holds the same entity, otherwise
    // it becomes -1.
    updateSelectedRow();
}

void MemberList::follow(roomapi::EntityCollection* list) {
    // The old collection is let go first, so changes from one list at a time reach m_rows.
    unfollow();
    m_followed = list;
    list->addEventListener(CollectionChangeEvent::COLLECTION_CHANGE, {this, "members"},
                           [this](platform::Event& e) { onListChange(e); });
}

void MemberList::unfollow() {
    if (m_followed)
        m_followed->removeEventListener(CollectionChangeEvent::COLLECTION_CHANGE, {this, "members"});
    m_followed = nullptr;
}

// An entity without a member yet still gets a row, with empty text and no listener, so that it
// keeps its place. The "RoomMember" update in onListChange() binds it later.
std::unique_ptr<MemberList::Row> MemberList::makeRow(roomapi::EntityBase* groupMember) {
    auto row = std::make_unique<Row>();
    row->groupMember = groupMember;
    auto* gm = qobject_cast<roomapi::Group_RoomMember*>(groupMember);
    if (gm && gm->RoomMember()) {
        row->member = gm->RoomMember();
        row->text = rowText(*gm->RoomMember(), administratorRows());
        Row* raw = row.get();
        // One listener per row, keyed by the row, so a row never holds more than its own member's.
        gm->RoomMember()->addEventListener(PropertyChangeEvent::PROPERTY_CHANGE, {raw, "member"},
                                           [this, raw](platform::Event& e) { onMemberChange(raw, e); });
    }
    return row;
}

void MemberList::onMemberChange(Row* row, platform::Event& e) {
    const auto& change = static_cast<PropertyChangeEvent&>(e);
    if (!row->member || !shownField(change.property, administratorRows()))
        return;
    const QString text = rowText(*row->member, administratorRows());
    // A change may leave the text as it was, for instance a RoomStatus of "Away" seen by a viewer
    // who is not privileged; views are then not told.
    if (text == row->text)
        return;
    row->text = text;
    const auto it = rowOf(row->groupMember);
    // The search goes by entity, so this checks that the row found is the very one that reported
    // the change before its index is used.
    if (it == m_rows.end() || it->get() != row)
        return;
    const QModelIndex at = index(int(it - m_rows.begin()));
    emit dataChanged(at, at, {TextRole, Qt::DisplayRole});
}

void MemberList::onListChange(platform::Event& e) {
    auto& change = static_cast<CollectionChangeEvent&>(e);
    switch (change.kind) {
    case CollectionChangeEvent::Kind::Add: {
        if (change.items.empty())
            return;
        // The location is forced into the range of rows: with 5 rows, 9 appends at 5 and -1
        // inserts at 0.
        const int at = std::clamp(change.location, 0, int(m_rows.size()));
        // The last index is inclusive: 3 items at row 2 are announced as rows 2 to 4.
        beginInsertRows({}, at, at + int(change.items.size()) - 1);
        int i = at;
        for (roomapi::EntityBase* entity : change.items)
            m_rows.insert(m_rows.begin() + i++, makeRow(entity));
        endInsertRows();
        emit countChanged();
        // The selected member's row moves down by the rows put before it; no search (a key frame
        // brings its thousands of rows one by one).
        if (m_selected && m_selectedRow >= at) {
            // With row 4 selected, 3 items inserted at row 2 make it row 7. An insert at the
            // selected row itself also pushes it down.
            m_selectedRow += int(change.items.size());
            emit selectedRowChanged();
        }
        return;
    }
    case CollectionChangeEvent::Kind::Remove: {
        bool removed = false;
        // Items need not be neighbours, so each found row is announced and erased by itself, with
        // its index looked up after the earlier removals. Entities without a row are skipped.
        for (roomapi::EntityBase* entity : change.items) {
            const auto it = rowOf(entity);
            if (it == m_rows.end())
                continue;
            const int i = int(it - m_rows.begin());
            beginRemoveRows({}, i, i);
            // Erasing destroys the Row that the member's listener points to, so the listener goes
            // first.
            if ((*it)->member)
                (*it)->member->removeListenersOf(it->get());
            m_rows.erase(it);
            endRemoveRows();
            removed = true;
        }
        if (removed) {
            emit countChanged();
            updateSelectedRow();
        }
        return;
    }
    case CollectionChangeEvent::Kind::Update: {
        // A row that is moved to another member (its RoomMemberID changed) binds to the new one.
        if (change.items.empty() || change.property != QLatin1String("RoomMember"))
            return;
        const auto it = rowOf(change.items.front());
        if (it == m_rows.end())
            return;
        auto* gm = qobject_cast<roomapi::Group_RoomMember*>(change.items.front());
        if ((*it)->member && gm && (*it)->member == gm->RoomMember())
            return; // bound to that member already
        if ((*it)->member)
            (*it)->member->removeListenersOf(it->get());
        *it = makeRow(change.items.front());
        const QModelIndex at = index(int(it - m_rows.begin()));
        // No roles are given, which tells views that all of them changed: the name and the member
        // are new as well as the text.
        emit dataChanged(at, at);
        return;
    }
    case CollectionChangeEvent::Kind::Move:
    case CollectionChangeEvent::Kind::Refresh:
        // These kinds leave the rows and their order as they are.
        return;
    }
}

std::vector<std::unique_ptr<MemberList::Row>>::iterator
MemberList::rowOf(const roomapi::EntityBase* groupMember, qsizetype& near) {
    // Rows are looked for in runs (a key frame binds each row just after adding it; a cleared room
    // lets go of its members from the last one on), so the search starts at `near` and widens from
    // there; `near` becomes where the row is.
    const qsizetype n = qsizetype(m_rows.size());
    // Removals can leave `near` past the end, so it is clamped; the upper bound of at least 0
    // keeps the clamp valid for an empty list.
    const qsizetype from = std::clamp<qsizetype>(near, 0, std::max<qsizetype>(n - 1, 0));
    // With 8 rows and a start of 5 the order is 5, 4, 6, 3, 7, 2, 1, 0. The loop ends once both
    // directions have run out, so a miss costs a full pass and leaves `near` unchanged.
    for (qsizetype d = 0; from + d < n || from - d - 1 >= 0; ++d) {
        for (const qsizetype i : {from + d, from - d - 1})
            if (i >= 0 && i < n && m_rows[std::size_t(i)]->groupMember == groupMember) {
                near = i;
                return m_rows.begin() + i;
            }
    }
    return m_rows.end();
}

// Null for a row out of range, for a row not bound to a member, and for one whose member has been
// destroyed.
roomapi::RoomMember* MemberList::memberAt(int row) const {
    return row >= 0 && row < int(m_rows.size()) ? m_rows[std::size_t(row)]->member.data() : nullptr;
}

int MemberList::rowCount(const QModelIndex& parent) const {
    // A flat list: rows have no children, so a valid parent has none to count.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant MemberList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const Row& row = *m_rows[std::size_t(index.row())];
    switch (role) {
    case TextRole:
    case Qt::DisplayRole:
        // The text is the copy stored by makeRow() or onMemberChange(), whereas the name below is
        // read from the member at each call.
        return row.text;
    case NameRole:
        return row.member ? row.member->Name() : QString();
    case MemberRole:
        return QVariant::fromValue(static_cast<QObject*>(row.member.data()));
    default:
        return {};
    }
}

QHash<int, QByteArray> MemberList::roleNames() const {
    return {{TextRole, "text"}, {NameRole, "name"}, {MemberRole, "member"}};
}

} // namespace ui::room
