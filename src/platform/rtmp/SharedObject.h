#pragma once

#include "platform/amf/Value.h"
#include "platform/core/Event.h"
#include "platform/core/Observable.h"
#include "platform/rtmp/ClientObject.h"
#include "platform/rtmp/protocol/SharedObjectMessage.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <memory>

namespace platform::rtmp {

class NetConnection;

// One entry of a synchronisation: code "clear", "change", "success", "reject" or "delete"; the
// slot's name (empty for clear) and its value before the change.
struct SyncChange {
    QString code;
    QString name;
    amf::Value oldValue;
    bool operator==(const SyncChange&) const = default;
};

// "sync": what one server message changed in the local copy, in order.
class SyncEvent : public Event {
public:
    static inline const QString SYNC = QStringLiteral("sync");
    explicit SyncEvent(QList<SyncChange> changes) : Event(SYNC), changeList(std::move(changes)) {}
    QList<SyncChange> changeList;
};

// A remote shared object: a named set of slots the server keeps and replicates to every user.
//
//   auto so = SharedObject::getRemote("users_so", nc->uri(), false);
//   so->setClient(&myClient);      // "send" messages call its operations by name
//   so->addEventListener(SyncEvent::SYNC, this, &X::onSync);
//   so->connect(nc);               // Use; the first sync brings clear + every slot
//   so->setProperty("x", 1);       // applied locally; "success" or "reject" follows
//   so->send("hello", {"a"});      // to every user, the sender included
//
// Status reports of the server (SharedObject.BadPersistence ...) come as "netStatus" events.
class SharedObject : public QObject, public Observable {
    Q_OBJECT
    Q_PROPERTY(bool connected READ isConnected NOTIFY connectedChanged)
public:
    // The one instance per (name, address, persistence) while anyone holds it, as classic clients
    // hand out. Throws ArgumentError for an empty name.
    static std::shared_ptr<SharedObject> getRemote(const QString& name, const QString& remotePath,
                                                   bool persistence = false);
    ~SharedObject() override;

    // Throws IllegalOperationError when the connection is not connected to a server.
    void connect(NetConnection* connection);
    // Release; the local copy is kept.
    void close();

    // Applied at once to the local copy and sent to the server. A null or undefined value deletes
    // the slot.
    void setProperty(const QString& name, const amf::Value& value);
    void send(const QString& handlerName, const QList<amf::Value>& args = {});
    // Discards the local copy (nothing is sent).
    void clear();

    // The local copy: an anonymous object with one member per slot.
    const amf::Value& data() const { return m_data; }
    amf::Value get(const QString& name) const { return m_data.get(name); }
    const QString& name() const { return m_name; }
    const QString& remotePath() const { return m_path; }
    bool isPersistent() const { return m_persistent; }
    bool isConnected() const { return m_connected; }
    quint32 version() const { return m_version; }

    // Receiver of "send" messages (not owned).
    void setClient(ClientObject* client) { m_client = client; }
    ClientObject* client() const { return m_client; }

    // For NetConnection.
    void handleMessage(const SharedObjectMessage& m);
    void connectionClosed();

signals:
    void connectedChanged();

private:
    SharedObject(QString name, QString path, bool persistent);
    void sendEvents(const QList<SharedObjectEvent>& events);
    void setConnected(bool v);

    QString m_name;
    QString m_path;
    bool m_persistent;
    QPointer<NetConnection> m_connection;
    bool m_connected = false;
    quint32 m_version = 0;
    amf::Value m_data = amf::Value::object();
    QSet<QString> m_pending; // slots changed here and not yet confirmed
    ClientObject* m_client = nullptr;
};

} // namespace platform::rtmp
