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
// shows, so a raised hand changes that one row. The participants' list hands the member of the row
// the user selects to the session's member selection, and drops its selection when that service
// clears it.
class MemberList : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(Group group READ group WRITE setGroup NOTIFY groupChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int selectedRow READ selectedRow NOTIFY selectedRowChanged)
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

    // The selected row (-1: none); it follows its member as rows come and go.
    int selectedRow() const { return m_selectedRow; }
    // The user selects a row (-1 or a row out of range: none).
    Q_INVOKABLE void select(int row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void controllerChanged();
    void groupChanged();
    void countChanged();
    void selectedRowChanged();

private:
    struct Row;
    void componentStart();
    void onList(const QVariant& value);
    void follow(roomapi::EntityCollection* list);
    void unfollow();
    void onListChange(platform::Event& e);
    std::unique_ptr<Row> makeRow(roomapi::EntityBase* groupMember);
    std::vector<std::unique_ptr<Row>>::iterator rowOf(const roomapi::EntityBase* groupMember,
                                                      qsizetype& near);
    std::vector<std::unique_ptr<Row>>::iterator rowOf(const roomapi::EntityBase* groupMember) {
        return rowOf(groupMember, m_lastFound);
    }
    void onMemberChange(Row* row, platform::Event& e);
    bool administratorRows() const { return m_group == Group::Administrators; }
    void followSelection();
    void clearSelection();
    void updateSelectedRow();

    QPointer<QObject> m_controller;
    Group m_group = Group::Participants;
    ControllerStart m_start;
    std::unique_ptr<platform::ChainWatcher> m_listWatch;
    QPointer<roomapi::EntityCollection> m_followed;
    std::vector<std::unique_ptr<Row>> m_rows;
    const roomapi::EntityBase* m_selected = nullptr; // identity of the selected row's entity
    int m_selectedRow = -1;
    qsizetype m_lastFound = 0;     // where rowOf() found the last row it looked for
    QPointer<QObject> m_selection; // the session's member selection, listened to by the participants
};

} // namespace ui::room
