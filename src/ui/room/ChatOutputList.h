#pragma once

#include "platform/core/ChainWatcher.h"
#include "ui/room/ControllerStart.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace platform {
class Event;
}
namespace roomapi {
class ChatChannel;
class EntityCollection;
class RoomState;
class TextMessage;
class EntityBase;
} // namespace roomapi

namespace ui::room {

// The lines of the room's default chat channel, as the chat view shows them: its own copy of the
// channel's messages, appended to as lines arrive, and changed in place when the server edits a name or a
// text. A line the server deletes leaves the view (the older behaviour kept deleted lines shown until the
// channel emptied). Rows carry "text": the name in bold, ": ", the message, both escaped, so a name or
// message never formats the line. The lines of a bulk (a key frame brings thousands) join the
// model together once the bulk is applied, as one insertion.
class ChatOutputList : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { TextRole = Qt::UserRole + 1, NameRole };

    explicit ChatOutputList(QObject* parent = nullptr);
    ~ChatOutputList() override;

    QObject* controller() const { return m_controller; }
    // Starts following the controller's session (once it is initialised); a screen sets it once.
    void setController(QObject* controller);
    int count() const { return int(m_lines.size()); }

    // The rich text of one line.
    static QString lineText(const QString& name, const QString& message);

    // Asks the view to show the newest line at the next screen update.
    Q_INVOKABLE void scrollToBottom();
    // The chat tab was shown.
    Q_INVOKABLE void subViewActivated() { scrollToBottom(); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void controllerChanged();
    void countChanged();
    // The view scrolls to its end when it gets this (emitted once per screen update).
    void scrollToBottomRequested();

private:
    void componentStart();
    void onChannel(const QVariant& value);
    void onRoom(const QVariant& value);
    void flushPending();
    void follow(roomapi::EntityCollection* list);
    void unfollow();
    void onListChange(platform::Event& e);
    void rebuild();

    QPointer<QObject> m_controller;
    ControllerStart m_start;
    std::unique_ptr<platform::ChainWatcher> m_channelWatch;
    std::unique_ptr<platform::ChainWatcher> m_roomWatch;
    QPointer<roomapi::RoomState> m_room;
    QMetaObject::Connection m_bulkDone;
    QPointer<roomapi::ChatChannel> m_channel;
    QPointer<roomapi::EntityCollection> m_followed;
    struct Line {
        const roomapi::TextMessage* message; // identity only; the texts are copied
        QString name;
        QString said; // the message as sent; escaped into the line's text when a row is shown
    };
    int indexOf(const roomapi::EntityBase* message) const;

    std::vector<Line> m_lines;
    std::vector<Line> m_pending; // added during the bulk being applied, after m_lines
    bool m_scrollPending = false;
};

} // namespace ui::room
