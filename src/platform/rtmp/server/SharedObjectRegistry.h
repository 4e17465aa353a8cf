#pragma once

#include "platform/amf/Value.h"
#include "platform/rtmp/protocol/SharedObjectMessage.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>

namespace platform::rtmp {

class ServerClient;

// Remote shared objects on the server, the basics: one set of values per (application, name), kept
// in memory (persistence is not implemented: a persistent object lives as long as the server).
// Use answers Use Success, Clear and every slot; a change is confirmed to its sender and sent as
// Change to the others; removals and Send Message reach everyone.
class SharedObjectRegistry {
public:
    struct Object {
        QString app;
        QString name;
        quint32 version = 1;
        bool persistent = false;
        QList<std::pair<QString, amf::Value>> values;
        QList<ServerClient*> users;
    };

    // Limits per object, so one client cannot grow the server's memory without bound.
    static constexpr int kMaxSlots = 10'000;
    static constexpr int kMaxObjectsPerApp = 1'000;

    void handle(ServerClient& client, const SharedObjectMessage& m);
    void removeClient(ServerClient* client);

    // The application's own writes: every user gets the change.
    void setProperty(const QString& app, const QString& name, const QString& slot, const amf::Value& value);
    void send(const QString& app, const QString& name, const QString& handler, const QList<amf::Value>& args);
    const Object* find(const QString& app, const QString& name) const;

private:
    Object* object(const QString& app, const QString& name, bool create);
    void broadcast(Object& o, const QList<SharedObjectEvent>& events, ServerClient* except = nullptr);
    static void sendTo(ServerClient& c, const Object& o, const QList<SharedObjectEvent>& events);
    void set(Object& o, const QString& slot, const amf::Value& value);

    QHash<QString, std::shared_ptr<Object>> m_objects; // key: app + '\n' + name
};

} // namespace platform::rtmp
