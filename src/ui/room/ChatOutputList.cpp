/*
 * Keeps a list model of chat lines in step with the message list of the default channel.
 * componentStart() sets two watches: onRoom() listens for the end of a bulk, and onChannel() moves
 * the listener to the channel's list and rebuilds the lines. After that onListChange() applies the
 * changes. Lines added during a bulk wait in m_pending until flushPending() appends them in one
 * go; a later change that touches the lines flushes them first, which keeps the order of arrival.
 * New or edited lines end in scrollToBottom().
 */
#include "ui/room/ChatOutputList.h"

#include "platform/core/Deferred.h"
#include "roomapi/datamodel/Entities.h"
#include "roomapi/datamodel/RoomState.h"

namespace ui::room {

using roomapi::CollectionChangeEvent;

ChatOutputList::ChatOutputList(QObject* parent) : QAbstractListModel(parent) {}

ChatOutputList::~ChatOutputList() {
    unfollow();
}

void ChatOutputList::setController(QObject* controller) {
    if (controller == m_controller)
        return;
    m_controller = controller;
    emit controllerChanged();
    m_start.arm(controller, [this] { componentStart(); });
}

void ChatOutputList::componentStart() {
    m_roomWatch = platform::ChainWatcher::bindSetter(m_controller, QStringLiteral("session.API.Room"),
                                                     [this](const QVariant& v) { onRoom(v); });
    m_channelWatch = platform::ChainWatcher::bindSetter(m_controller,
                                                        QStringLiteral("session.API.Room.DefaultChatChannel"),
                                                        [this](const QVariant& v) { onChannel(v); });
}

QString ChatOutputList::lineText(const QString& name, const QString& message) {
    // Name and message are escaped before the tags are put around the name; escaping the joined
    // text would show the bold tags as letters.
    return QStringLiteral("<b>") + name.toHtmlEscaped() + QStringLiteral("</b>: ") + message.toHtmlEscaped();
}

void ChatOutputList::onChannel(const QVariant& value) {
    auto* channel = qobject_cast<roomapi::ChatChannel*>(value.value<QObject*>());
    m_channel = channel;
    // A missing channel leaves the lines shown.
    if (!channel)
        return;
    // rebuild() reads m_followed, so the list must be switched first. With a missing channel the
    // return above leaves the old list followed.
    follow(channel->TextMessageList());
    rebuild();
}

void ChatOutputList::onRoom(const QVariant& value) {
    auto* room = qobject_cast<roomapi::RoomState*>(value.value<QObject*>());
    if (room == m_room)
        return;
    // The old room's end of bulk is no longer heard after the disconnect, so its waiting lines go
    // in now.
    flushPending();
    disconnect(m_bulkDone);
    m_room = room;
    if (room)
        m_bulkDone = connect(room, &roomapi::RoomState::bulkApplied, this, &ChatOutputList::flushPending);
}

void ChatOutputList::flushPending() {
    if (m_pending.empty())
        return;
    const int first = int(m_lines.size());
    // Qt wants the first and last new row, both inclusive: 5 lines shown and 3 waiting give rows 5
    // to 7. An empty insertion has no such range, hence the early return.
    beginInsertRows({}, first, first + int(m_pending.size()) - 1);
    m_lines.insert(m_lines.end(), std::make_move_iterator(m_pending.begin()),
                   std::make_move_iterator(m_pending.end()));
    // Emptied before endInsertRows() tells the views, so a flush they set off finds nothing to
    // insert twice.
    m_pending.clear();
    endInsertRows();
    emit countChanged();
    scrollToBottom();
}

void ChatOutputList::follow(roomapi::EntityCollection* list) {
    if (list == m_followed)
        return;
    unfollow();
    m_followed = list;
    if (list)
        list->addEventListener(CollectionChangeEvent::COLLECTION_CHANGE, {this, "chat"},
                               [this](platform::Event& e) { onListChange(e); });
}

void ChatOutputList::unfollow() {
    // The key must equal the one given in follow(). If the list has been destroyed, the QPointer
    // is null and there is nothing to remove.
    if (m_followed)
        m_followed->removeEventListener(CollectionChangeEvent::COLLECTION_CHANGE, {this, "chat"});
    m_followed = nullptr;
}

void ChatOutputList::rebuild() {
    beginResetModel();
    m_lines.clear();
    m_pending.clear(); // the list's rows, read below, hold them
    if (m_followed) {
        m_lines.reserve(std::size_t(m_followed->count()));
        for (const auto& row : m_followed->rows()) {
            // The cast is unchecked, so the followed list must hold TextMessage rows;
            // onListChange() relies on the same.
            const auto* m = static_cast<const roomapi::TextMessage*>(row.get());
            m_lines.push_back({m, m->Name(), m->Message()});
        }
    }
    endResetModel();
    emit countChanged();
    scrollToBottom();
}

int ChatOutputList::indexOf(const roomapi::EntityBase* message) const {
    // Searched from the end, where the newest lines are. The pointer is compared and not read, so
    // it may outlive its message.
    for (int i = int(m_lines.size()) - 1; i >= 0; --i)
        if (m_lines[std::size_t(i)].message == message)
            return i;
    return -1;
}

void ChatOutputList::onListChange(platform::Event& e) {
    auto& change = static_cast<CollectionChangeEvent&>(e);
    switch (change.kind) {
    case CollectionChangeEvent::Kind::Add: {
        if (change.items.empty())
            return;
        if (m_room && m_room->applyingBulk()) {
            for (roomapi::EntityBase* row : change.items) {
                const auto* m = static_cast<const roomapi::TextMessage*>(row);
                m_pending.push_back({m, m->Name(), m->Message()});
            }
            return;
        }
        flushPending();
        const int first = int(m_lines.size());
        beginInsertRows({}, first, first + int(change.items.size()) - 1);
        for (roomapi::EntityBase* row : change.items) {
            const auto* m = static_cast<const roomapi::TextMessage*>(row);
            m_lines.push_back({m, m->Name(), m->Message()});
        }
        endInsertRows();
        emit countChanged();
        scrollToBottom();
        return;
    }
    case CollectionChangeEvent::Kind::Update: {
        if (change.items.empty() ||
            (change.property != QLatin1String("Message") && change.property != QLatin1String("Name")))
            return;
        // The edited message may still be waiting in m_pending, where indexOf() does not look.
        flushPending();
        const int i = indexOf(change.items.front());
        if (i < 0)
            return;
        const auto* m = static_cast<const roomapi::TextMessage*>(change.items.front());
        m_lines[std::size_t(i)] = {m, m->Name(), m->Message()};
        const QModelIndex at = index(i);
        emit dataChanged(at, at);
        scrollToBottom();
        return;
    }
    case CollectionChangeEvent::Kind::Remove: {
        flushPending();
        bool removed = false;
        for (roomapi::EntityBase* row : change.items) {
            // Looked up anew for each row, as an erase shifts those after it: with A B C D,
            // removing B and D erases row 1 and then row 2.
            const int i = indexOf(row);
            if (i < 0)
                continue;
            beginRemoveRows({}, i, i);
            m_lines.erase(m_lines.begin() + i);
            endRemoveRows();
            removed = true;
        }
        if (removed)
            emit countChanged();
        return;
    }
    case CollectionChangeEvent::Kind::Move:
    case CollectionChangeEvent::Kind::Refresh:
        return;
    }
}

void ChatOutputList::scrollToBottom() {
    if (m_scrollPending)
        return;
    m_scrollPending = true;
    platform::callLater(this, [this] {
        // Cleared before the signal, so a request made by its receiver is scheduled and not
        // swallowed.
        m_scrollPending = false;
        emit scrollToBottomRequested();
    });
}

int ChatOutputList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant ChatOutputList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(m_lines.size()))
        return {};
    const Line& line = m_lines[std::size_t(index.row())];
    switch (role) {
    case TextRole:
    case Qt::DisplayRole:
        return lineText(line.name, line.said);
    case NameRole:
        return line.name;
    default:
        return {};
    }
}

QHash<int, QByteArray> ChatOutputList::roleNames() const {
    return {{TextRole, "text"}, {NameRole, "name"}};
}

} // namespace ui::room
