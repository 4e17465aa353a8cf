#include "ui/room/ChatOutputList.h"

#include "platform/core/Deferred.h"
#include "roomapi/datamodel/Entities.h"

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
    m_channelWatch = platform::ChainWatcher::bindSetter(m_controller,
                                                        QStringLiteral("session.API.Room.DefaultChatChannel"),
                                                        [this](const QVariant& v) { onChannel(v); });
}

QString ChatOutputList::lineText(const QString& name, const QString& message) {
    return QStringLiteral("<b>") + name.toHtmlEscaped() + QStringLiteral("</b>: ") + message.toHtmlEscaped();
}

void ChatOutputList::onChannel(const QVariant& value) {
    auto* channel = qobject_cast<roomapi::ChatChannel*>(value.value<QObject*>());
    m_channel = channel;
    // A missing channel leaves the lines shown.
    if (!channel)
        return;
    follow(channel->TextMessageList());
    rebuild();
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
    if (m_followed)
        m_followed->removeEventListener(CollectionChangeEvent::COLLECTION_CHANGE, {this, "chat"});
    m_followed = nullptr;
}

void ChatOutputList::rebuild() {
    beginResetModel();
    m_lines.clear();
    if (m_followed) {
        m_lines.reserve(std::size_t(m_followed->count()));
        for (const auto& row : m_followed->rows()) {
            const auto* m = static_cast<const roomapi::TextMessage*>(row.get());
            m_lines.push_back({m, m->Name(), m->Message()});
        }
    }
    endResetModel();
    emit countChanged();
    scrollToBottom();
}

int ChatOutputList::indexOf(const roomapi::EntityBase* message) const {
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
        bool removed = false;
        for (roomapi::EntityBase* row : change.items) {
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
