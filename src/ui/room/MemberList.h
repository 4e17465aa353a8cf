#pragma once

#include "platform/core/ChainWatcher.h"
#include "ui/room/ControllerStart.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <vector>

namespace platform {
class Event;
}
namespace roomapi {
class EntityBase;
class EntityCollection;
class RoomMember;
} // namespace roomapi

namespace ui::room {

// The members of one group of the room (administrators, moderators or participants), one row per
// member with the member's status text. The rows follow the group's member list in place (a member
// who joins adds one row, one who leaves removes one) and each row follows the fields its text
// shows, so a raised hand changes that one row.
class MemberList : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(Group group READ group WRITE setGroup NOTIFY groupChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum class Group { Administrators, Moderators, Participants };
    Q_ENUM(Group)
    enum Role { TextRole = Qt::UserRole + 1, NameRole, MemberRole };

    explicit MemberList(QObject* parent = nullptr);
    ~MemberList() override;

    QObject* controller() const { return m_controller; }
    void setController(QObject* controller);
    Group group() const { return m_group; }
    // Set before the controller.
    void setGroup(Group group);
    int count() const { return int(m_rows.size()); }

    // The row text of a member: the name, then its states, each after " | ". The administrators'
    // rows leave out "needs help" and "Muted".
    static QString rowText(const roomapi::RoomMember& member, bool administratorRow);

    roomapi::RoomMember* memberAt(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void controllerChanged();
    void groupChanged();
    void countChanged();

private:
    struct Row;
    void componentStart();
    void onList(const QVariant& value);
    void follow(roomapi::EntityCollection* list);
    void unfollow();
    void onListChange(platform::Event& e);
    std::unique_ptr<Row> makeRow(roomapi::EntityBase* groupMember);
    void onMemberChange(Row* row, platform::Event& e);
    bool administratorRows() const { return m_group == Group::Administrators; }

    QPointer<QObject> m_controller;
    Group m_group = Group::Participants;
    ControllerStart m_start;
    std::unique_ptr<platform::ChainWatcher> m_listWatch;
    QPointer<roomapi::EntityCollection> m_followed;
    std::vector<std::unique_ptr<Row>> m_rows;
};

} // namespace ui::room
