#pragma once

#include "platform/amf/Value.h"

#include <QList>
#include <QString>

namespace platform::rtmp {

class ServerClient;

// The answer of an application to a connect.
struct ConnectDecision {
    enum class Kind { Accept, Reject, InvalidApp, Defer };
    Kind kind = Kind::Accept;
    // Accept: extra members merged into the success info object (e.g. {data: ...}).
    // Reject: the value put in the info object's `application` member.
    amf::Value value;
    QString description;

    static ConnectDecision accept(amf::Value extraInfo = {}) {
        return {Kind::Accept, std::move(extraInfo), {}};
    }
    static ConnectDecision reject(amf::Value application = {}, QString description = {}) {
        return {Kind::Reject, std::move(application), std::move(description)};
    }
    static ConnectDecision invalidApp(QString description = {}) {
        return {Kind::InvalidApp, {}, std::move(description)};
    }
    // The application answers later with ServerClient::accept() or reject().
    static ConnectDecision defer() { return {Kind::Defer, {}, {}}; }
};

// The answer to a client's call: a result, or an error info object sent as _error.
struct CallResult {
    bool ok = true;
    amf::Value value;

    static CallResult result(amf::Value v = amf::Value::null()) { return {true, std::move(v)}; }
    // {level:"error", code, description}: code defaults to NetConnection.Call.Failed.
    static CallResult error(const QString& description,
                            const QString& code = QStringLiteral("NetConnection.Call.Failed"));
    static CallResult errorInfo(amf::Value info) { return {false, std::move(info)}; }
};

// Yes or no to a publish or play, with the description of the refusal.
struct StreamDecision {
    bool allowed = true;
    QString description;
    // For a play: only a recorded file of that name, never the live stream.
    bool recordedOnly = false;
    static StreamDecision allow() { return {}; }
    static StreamDecision allowRecorded() { return {true, {}, true}; }
    static StreamDecision refuse(QString description) { return {false, std::move(description)}; }
};

// What a bandwidth check measured.
struct BandwidthFigures {
    int kbps = 0;    // kbit/s
    int kbytes = 0;  // payload sent
    int ms = 0;      // time the payload took
    int latency = 0; // ms of the empty probe
};

// What a server application implements. Every hook runs on the event loop; an exception thrown
// from onCall becomes an _error reply, from other hooks a clean disconnect of that client.
class Application {
public:
    virtual ~Application() = default;

    // `command` is the connect command object (app, tcUrl, objectEncoding, ...); `args` the extra
    // connect arguments. The default accepts every connect.
    virtual ConnectDecision onConnect(ServerClient& client, const amf::Value& command,
                                      const QList<amf::Value>& args);
    // After the success reply went out: the place for the first calls to the client.
    virtual void onConnected(ServerClient& client) {}
    // The client went away, or was rejected or disconnected by the server. Not called for a
    // client whose connect never reached onConnect.
    virtual void onDisconnect(ServerClient& client) {}

    // A call from the client (not one of the stream commands the server answers itself).
    // The default answers _error NetConnection.Call.Failed.
    virtual CallResult onCall(ServerClient& client, const QString& name, const QList<amf::Value>& args);

    // `type` is "live", "record" or "append".
    virtual StreamDecision onPublish(ServerClient& client, const QString& name, const QString& type) {
        return {};
    }
    virtual void onUnpublish(ServerClient& client, const QString& name) {}
    // `start` as the client sent it: -2 / -2000 live or recorded, -1 / -1000 live only, else ms.
    virtual StreamDecision onPlay(ServerClient& client, const QString& name, double start) { return {}; }
    virtual void onStop(ServerClient& client, const QString& name) {}
    // A client uses a remote shared object (before the server answers it).
    virtual void onSharedObjectUse(ServerClient& client, const QString& name) {}
    // The arguments of "onBWDone" at the end of a bandwidth check; `request` holds the arguments of
    // the client's "checkBandwidth" (empty for a check the server started). The default sends
    // (kbit/s, KB, ms, latency).
    virtual QList<amf::Value> bandwidthDone(ServerClient& client, const BandwidthFigures& figures,
                                            const QList<amf::Value>& request);
};

} // namespace platform::rtmp
