#pragma once

#include "platform/amf/Value.h"
#include "platform/rtmp/NetConnection.h"
#include "platform/rtmp/protocol/CommandMessage.h"

#include <QHash>
#include <QList>
#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace roomapitest {

using platform::amf::Value;

// A room server in memory for the room API's unit tests. Installed as the transport factory of a
// NetConnection, it answers each connect attempt as told, in virtual time: what it sends arrives
// from 0 ms platform timers, so clock.advance(0) delivers it. No sockets, nothing real-time.
class ScriptedServer {
public:
    enum class Answer {
        Accept,     // success
        Reject,     // NetConnection.Connect.Rejected
        InvalidApp, // NetConnection.Connect.InvalidApp
        Fail,       // the transport cannot open: NetConnection.Connect.Failed
        Silent,     // never answers
    };
    struct Attempt {
        QString scheme; // "rtmp" or "rtmpt"
        QString host;
        quint16 port = 0;
        QString tcUrl; // the address the client connected to
        QList<Value> args;
        bool connectSeen = false;
    };
    struct Call {
        QString name;
        QList<Value> args;
        bool amf3 = false; // sent as an AMF3 command (type 17)
    };

    ScriptedServer();
    ~ScriptedServer();

    void install(platform::rtmp::NetConnection& connection);

    // The answers of the next attempts, in order; Accept once they run out.
    std::deque<Answer> answers;
    // How client calls that want an answer are answered, by name: _result (true) or _error.
    QHash<QString, std::pair<bool, Value>> callAnswers;

    const std::vector<Attempt>& attempts() const { return m_attempts; }
    // The calls of every accepted link, in order.
    const std::vector<Call>& calls() const { return m_calls; }
    QList<Call> callsNamed(const QString& name) const;
    // The data messages the client sent on its streams ("onVideoInfo", ...), in order.
    const std::vector<Call>& dataMessages() const { return m_dataMessages; }

    // On the current link: a server call (no answer wanted unless `onAnswer` is given), a status
    // report on the connection, the server closing the link.
    void call(const QString& name, const QList<Value>& args,
              std::function<void(bool ok, const Value& value)> onAnswer = {});
    void close();
    bool linkOpen() const;

    class Link;

private:
    friend class Link;
    Link* m_current = nullptr;
    std::vector<Attempt> m_attempts;
    std::vector<Call> m_calls;
    std::vector<Call> m_dataMessages;
    std::shared_ptr<bool> m_alive;
};

} // namespace roomapitest
