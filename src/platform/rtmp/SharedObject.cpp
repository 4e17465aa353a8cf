/*
 * Keeps a local copy of a server-held set of slots and turns server messages into sync, status and
 * client calls. getRemote hands out shared instances through a registry of weak references;
 * connect attaches one to a NetConnection and asks for use of the object. Local writes go into
 * m_data at once and into m_pending until the server confirms or overrides them. handleMessage
 * applies the answers event by event and reports the slot changes in one SyncEvent at the end.
 * Outgoing traffic goes through sendEvents, which needs m_connection to be set.
 */
#include "platform/rtmp/SharedObject.h"

#include "platform/core/Error.h"
#include "platform/core/UncaughtErrors.h"
#include "platform/rtmp/NetConnection.h"
#include "platform/rtmp/NetStatusEvent.h"

#include <QHash>

namespace platform::rtmp {

using amf::Value;
using E = SharedObjectEventType;

namespace {
// Holds weak references, so being registered does not keep an object alive. The map is built on
// first use.
QHash<QString, std::weak_ptr<SharedObject>>& registry() {
    static QHash<QString, std::weak_ptr<SharedObject>> r;
    return r;
}
} // namespace

std::shared_ptr<SharedObject> SharedObject::getRemote(const QString& name, const QString& remotePath,
                                                      bool persistence) {
    if (name.isEmpty())
        throw ArgumentError(QStringLiteral("Shared object name cannot be empty"));
    // The line breaks keep the parts apart: without them path "a" with name "bc" and path "ab"
    // with name "c" would both start with "abc". Persistence is part of the key, so the same name
    // gives two separate objects for true and false.
    const QString key =
        remotePath + QLatin1Char('\n') + name + QLatin1Char('\n') + QLatin1Char(persistence ? '1' : '0');
    auto& r = registry();
    // A missing key yields an empty weak_ptr and a dead object an expired one; lock() gives null
    // for both, and a new instance is then made.
    if (auto existing = r.value(key).lock())
        return existing;
    // The constructor is private, so std::make_shared cannot reach it.
    std::shared_ptr<SharedObject> so(new SharedObject(name, remotePath, persistence));
    r.insert(key, so);
    // Forget the entries of objects nobody holds any more.
    for (auto it = r.begin(); it != r.end();)
        it = it->expired() ? r.erase(it) : std::next(it);
    return so;
}

SharedObject::SharedObject(QString name, QString path, bool persistent)
    : m_name(std::move(name)), m_path(std::move(path)), m_persistent(persistent) {}

SharedObject::~SharedObject() {
    m_client = nullptr;
    if (m_connection) {
        if (m_connected)
            close();
        // close() has already reset m_connection if it ran. This covers an object that was
        // attached but whose use the server has not confirmed, so the connection does not keep a
        // pointer to it.
        if (m_connection)
            m_connection->detachSharedObject(this);
    }
}

// Attaches first and then asks for use. m_connected does not change here; it turns true when
// handleMessage sees UseSuccess.
void SharedObject::connect(NetConnection* connection) {
    if (!connection || !connection->isServerConnection())
        throw IllegalOperationError(QStringLiteral("NetConnection object must be connected."));
    if (m_connection && m_connection != connection)
        m_connection->detachSharedObject(this);
    m_connection = connection;
    connection->attachSharedObject(this);
    sendEvents({SharedObjectEvent::simple(E::Use)});
}

void SharedObject::close() {
    if (!m_connection)
        return;
    // Must come before m_connection is reset, because sendEvents drops events when there is no
    // connection.
    sendEvents({SharedObjectEvent::simple(E::Release)});
    m_connection->detachSharedObject(this);
    m_connection = nullptr;
    // No confirmation is expected after the release. m_data is left alone, so the last known slots
    // stay readable.
    m_pending.clear();
    setConnected(false);
}

void SharedObject::setProperty(const QString& name, const Value& value) {
    if (value.isNullOrUndefined()) {
        m_data.remove(name);
        // A removed slot no longer waits for an answer, so a later Change for it is reported as
        // "change" and not as "reject".
        m_pending.remove(name);
        sendEvents({SharedObjectEvent::named(E::RequestRemove, name)});
        return;
    }
    m_data.set(name, value);
    // Without a connection the value stays local and is not marked as pending, since no server
    // will answer it.
    if (!m_connection)
        return;
    // Marked before sending, so that the answer finds the slot in m_pending.
    m_pending.insert(name);
    sendEvents({SharedObjectEvent::change(E::RequestChange, {{name, value}})});
}

void SharedObject::send(const QString& handlerName, const QList<Value>& args) {
    sendEvents({SharedObjectEvent::sendMessage(handlerName, args)});
}

void SharedObject::clear() {
    // keys() is taken once before the loop, so removing members does not disturb the iteration.
    for (const QString& key : m_data.keys())
        m_data.remove(key);
    m_pending.clear();
}

// Wraps the events in one message with the object's name and the version last received from the
// server. Without a server connection the events are dropped, not queued.
void SharedObject::sendEvents(const QList<SharedObjectEvent>& events) {
    if (!m_connection || !m_connection->isServerConnection())
        return;
    SharedObjectMessage m{m_name, m_version, m_persistent ? SharedObjectMessage::kPersistentFlag : 0u,
                          events};
    // The bytes depend on the connection's encoding, so the message is encoded at the moment of
    // sending.
    m_connection->sendMessage(m.encode(m_connection->encoding()));
}

void SharedObject::setConnected(bool v) {
    writeProperty(this, m_connected, v, "connected", &SharedObject::connectedChanged);
}

// Works through the events in order, because later ones build on earlier ones: a Clear followed by
// Changes replaces the whole copy. Status events and client calls go out during the loop, the
// collected slot changes only after it.
void SharedObject::handleMessage(const SharedObjectMessage& m) {
    m_version = m.version;
    QList<SyncChange> changes;
    // Client operations and event listeners may destroy this object. The guard is tested after
    // such calls, before members are touched again.
    QPointer<SharedObject> self(this);
    for (const SharedObjectEvent& e : m.events) {
        switch (e.eventType()) {
        case E::UseSuccess:
            setConnected(true);
            break;
        case E::Clear:
            // Also empties m_pending, so Changes after it in the same message count as "change".
            clear();
            changes.append(SyncChange{QStringLiteral("clear"), {}, {}});
            break;
        case E::Change:
            for (const auto& [name, value] : e.properties) {
                // Read before the overwrite, as the sync entry carries the previous value. After
                // setProperty("x", 1), a Change with x = 5 stores 5 and adds "reject", "x", 1.
                const Value old = m_data.get(name);
                m_data.set(name, value);
                // A Change for a slot we set ourselves is the server overriding us.
                const bool rejected = m_pending.remove(name);
                changes.append(
                    SyncChange{rejected ? QStringLiteral("reject") : QStringLiteral("change"), name, old});
            }
            break;
        case E::Success:
            for (const auto& p : e.properties) {
                m_pending.remove(p.first);
                // setProperty already stored the value, so only the pending mark goes away and the
                // entry carries the current local value.
                changes.append(SyncChange{QStringLiteral("success"), p.first, m_data.get(p.first)});
            }
            break;
        case E::Remove:
            for (const auto& p : e.properties) {
                const Value old = m_data.get(p.first);
                m_data.remove(p.first);
                m_pending.remove(p.first);
                changes.append(SyncChange{QStringLiteral("delete"), p.first, old});
            }
            break;
        case E::SendMessage:
            if (m_client && m_client->hasOperation(e.handler)) {
                try {
                    // An exception from the client is reported here, so the remaining events of
                    // the message are still handled.
                    m_client->invoke(e.handler, e.args);
                } catch (...) {
                    reportUncaught(std::current_exception(), "SharedObject message");
                }
                if (!self)
                    return;
            }
            break;
        case E::Status: {
            NetStatusEvent status(statusObject(e.level, e.code));
            dispatchEvent(status);
            if (!self)
                return;
            break;
        }
        default:
            break; // unknown events were skipped by their length
        }
    }
    if (!changes.isEmpty()) {
        SyncEvent sync(std::move(changes));
        dispatchEvent(sync);
    }
}

// Here the connection is already gone, so unlike close() this sends no Release and does not
// detach. The local slots are kept.
void SharedObject::connectionClosed() {
    m_connection = nullptr;
    m_pending.clear();
    setConnected(false);
}

} // namespace platform::rtmp
