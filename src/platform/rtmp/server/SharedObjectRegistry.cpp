/*
 * Applies clients' shared object events to the server's copies and sends the results to each
 * object's users. handle() finds or makes the object, then runs the events in order. Slot writes,
 * from a client or from setProperty(), go through set(), a version step and broadcast(). The
 * version must go up before sending, since sendTo() writes the object's current version into the
 * message. Objects hold plain client pointers, so removeClient() has to run before a client is
 * destroyed.
 */
#include "SharedObjectRegistry.h"

#include "Server.h"
#include "ServerClient.h"

#include <algorithm>

namespace platform::rtmp {

using Type = SharedObjectEventType;

namespace {
// The line break keeps pairs apart that would otherwise join to the same text: app "a" with name
// "bc" gives "a\nbc", app "ab" with name "c" gives "ab\nc".
QString key(const QString& app, const QString& name) {
    return app + QLatin1Char('\n') + name;
}
} // namespace

SharedObjectRegistry::Object* SharedObjectRegistry::object(const QString& app, const QString& name,
                                                           bool create) {
    auto it = m_objects.find(key(app, name));
    if (it != m_objects.end())
        return it.value().get();
    if (!create)
        return nullptr;
    // Reached only for a new object, so an application at the limit keeps the use of those it has;
    // with 1,000 there, the next new name gets null.
    int count = 0;
    for (const auto& o : std::as_const(m_objects))
        count += o->app == app;
    if (count >= kMaxObjectsPerApp)
        return nullptr;
    auto o = std::make_shared<Object>();
    o->app = app;
    o->name = name;
    m_objects.insert(key(app, name), o);
    return o.get();
}

const SharedObjectRegistry::Object* SharedObjectRegistry::find(const QString& app,
                                                               const QString& name) const {
    auto it = m_objects.find(key(app, name));
    return it == m_objects.end() ? nullptr : it.value().get();
}

void SharedObjectRegistry::sendTo(ServerClient& c, const Object& o, const QList<SharedObjectEvent>& events) {
    SharedObjectMessage m;
    m.name = o.name;
    m.version = o.version;
    m.flags = o.persistent ? SharedObjectMessage::kPersistentFlag : 0;
    m.events = events;
    // Not droppable: a client that missed a change would keep a stale copy, as later changes carry
    // only their own slots.
    c.deliver(m.encode(c.objectEncoding() == 3 ? ObjectEncoding::Amf3 : ObjectEncoding::Amf0), false);
}

void SharedObjectRegistry::broadcast(Object& o, const QList<SharedObjectEvent>& events,
                                     ServerClient* except) {
    // Iterates a copy, because a delivery can end a client and removeClient() then edits the user
    // list.
    const auto users = o.users;
    for (ServerClient* u : users)
        if (u != except)
            sendTo(*u, o, events);
}

void SharedObjectRegistry::set(Object& o, const QString& slot, const amf::Value& value) {
    for (auto& [name, v] : o.values)
        if (name == slot) {
            v = value;
            return;
        }
    o.values.append({slot, value});
}

void SharedObjectRegistry::handle(ServerClient& client, const SharedObjectMessage& m) {
    const bool uses = m.events.size() == 1 && m.events[0].is(Type::Use);
    Object* o = object(client.app(), m.name, uses || !m.events.isEmpty());
    if (!o) {
        Object refused;
        refused.name = m.name;
        return sendTo(client, refused,
                      {SharedObjectEvent::status("SharedObject.ObjectCreationFailed", "error")});
    }
    // A delivery below may end a client, whose removal may drop the object: keep it meanwhile.
    const std::shared_ptr<Object> hold = m_objects.value(key(client.app(), m.name));
    for (const SharedObjectEvent& e : m.events) {
        // Looked up anew for each event, so a Use earlier in the same message already counts for a
        // change that follows it.
        const bool member = o->users.contains(&client);
        switch (e.eventType()) {
        case Type::Use:
            if (!member)
                o->users.append(&client);
            if (m.persistent())
                o->persistent = true;
            {
                QList<SharedObjectEvent> reply = {SharedObjectEvent::simple(Type::UseSuccess)};
                // A client whose version differs is told to clear its copy before the slots
                // arrive. One that sends version 0 for a new object, which starts at 1, gets Use
                // Success and Clear but no Change, as there are no values yet.
                if (m.version != o->version)
                    reply.append(SharedObjectEvent::simple(Type::Clear));
                if (!o->values.isEmpty())
                    reply.append(SharedObjectEvent::change(Type::Change, o->values));
                client.server().application()->onSharedObjectUse(client, m.name);
                sendTo(client, *o, reply);
            }
            break;
        case Type::Release:
            o->users.removeAll(&client);
            break;
        case Type::RequestChange:
            if (!member)
                break;
            for (const auto& property : e.properties) {
                const auto& slot = property.first;
                const auto& value = property.second;
                // A full object refuses new slots only: with 10,000 slots a write to an existing
                // one still goes through, and a refused slot doesn't stop the rest of the event.
                if (o->values.size() >= kMaxSlots &&
                    std::none_of(o->values.begin(), o->values.end(),
                                 [&](const auto& s) { return s.first == slot; })) {
                    sendTo(client, *o, {SharedObjectEvent::status("SharedObject.NoWriteAccess", "error")});
                    continue;
                }
                set(*o, slot, value);
                // Each slot is a version step of its own: two slots changed at version 4 go out as
                // versions 5 and 6.
                ++o->version;
                sendTo(client, *o, {SharedObjectEvent::named(Type::Success, slot)});
                broadcast(*o, {SharedObjectEvent::change(Type::Change, {{slot, value}})}, &client);
            }
            break;
        case Type::RequestRemove:
            if (!member)
                break;
            for (const auto& property : e.properties) {
                const auto& slot = property.first;
                o->values.removeIf([&](const auto& s) { return s.first == slot; });
                ++o->version;
                broadcast(*o, {SharedObjectEvent::named(Type::Remove, slot)});
            }
            break;
        case Type::SendMessage:
            if (member)
                broadcast(*o, {SharedObjectEvent::sendMessage(e.handler, e.args)});
            break;
        default:
            break; // server-to-client events from a client, unknown events: ignored
        }
    }
    // Unused transient objects go.
    if (o->users.isEmpty() && !o->persistent)
        m_objects.remove(key(o->app, o->name));
}

// Persistent objects stay even with no users left. erase() returns the next iterator, so the walk
// advances only when nothing was erased.
void SharedObjectRegistry::removeClient(ServerClient* client) {
    for (auto it = m_objects.begin(); it != m_objects.end();) {
        it.value()->users.removeAll(client);
        if (it.value()->users.isEmpty() && !it.value()->persistent)
            it = m_objects.erase(it);
        else
            ++it;
    }
}

void SharedObjectRegistry::setProperty(const QString& app, const QString& name, const QString& slot,
                                       const amf::Value& value) {
    // Null here means the application is at its object limit; the write is then dropped without
    // notice.
    Object* o = object(app, name, true);
    if (!o)
        return;
    set(*o, slot, value);
    ++o->version;
    broadcast(*o, {SharedObjectEvent::change(Type::Change, {{slot, value}})});
}

void SharedObjectRegistry::send(const QString& app, const QString& name, const QString& handler,
                                const QList<amf::Value>& args) {
    if (Object* o = object(app, name, false))
        broadcast(*o, {SharedObjectEvent::sendMessage(handler, args)});
}

} // namespace platform::rtmp
