#pragma once

#include "Application.h"
#include "ClientLink.h"
#include "ServerCommands.h"

#include "platform/core/Timer.h"
#include "platform/rtmp/protocol/ProtocolSession.h"

#include <QHash>
#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace platform::rtmp {

class Server;
class FlvPlayback;
class BandwidthCheck;

// A call without an answer for any number of clients, encoded once per object encoding (on first
// use) instead of once per client: a room's row event goes to every member alike.
class PreparedCall {
public:
    PreparedCall(const QString& name, const QList<amf::Value>& args);
    const Message& message(bool amf3) const;

private:
    server::Command m_command;
    mutable std::optional<Message> m_amf0, m_amf3;
};

// One client of the server: its RTMP session over a TCP or tunnel link, its connect parameters,
// its streams, and the calls the server made to it that wait for an answer. Made by Server; the
// application meets it in its hooks and may keep the pointer until onDisconnect.
class ServerClient : public QObject {
    Q_OBJECT
public:
    // What answers a call the server makes to the client.
    struct Responder {
        std::function<void(const amf::Value& result)> onResult;
        // An _error reply's info object, or a made-up NetConnection.Call.Failed when the client
        // leaves before answering.
        std::function<void(const amf::Value& info)> onStatus;
    };

    enum class State { Handshake, AwaitingConnect, Connecting, Connected, Closed };

    ServerClient(Server& server, std::shared_ptr<ClientLink> link, QString id);
    ~ServerClient() override;

    Server& server() const { return m_server; }
    const QString& id() const { return m_id; }
    QString peerAddress() const;
    bool isTunnelled() const;
    State state() const { return m_state; }
    bool isConnected() const { return m_state == State::Connected; }

    // From the connect: the application path, the command object, the extra arguments.
    const QString& app() const { return m_app; }
    const amf::Value& connectObject() const { return m_connectObject; }
    const QList<amf::Value>& connectArgs() const { return m_connectArgs; }
    // 0 or 3, as the client's connect asked.
    int objectEncoding() const { return m_objectEncoding; }

    // Answers a connect the application deferred.
    void accept(const amf::Value& extraInfo = {});
    void reject(const amf::Value& application = {}, const QString& description = {});

    // Calls an operation of the client. With a responder the answer (matched by transaction id)
    // reaches it; without one the client is asked for no answer (transaction id 0).
    void call(const QString& name, std::optional<Responder> responder, const QList<amf::Value>& args = {});
    // The same as call(name, std::nullopt, args) with the prepared call's name and arguments.
    void call(const PreparedCall& prepared);
    // A status report for the connection ("onStatus" on stream 0).
    void sendStatus(const amf::Value& info);
    // Runs the server-driven bandwidth check: "onBWCheck" probes, then "onBWDone" with the
    // arguments the application gives for `request` (the client's "checkBandwidth" arguments).
    void startBandwidthCheck(const QList<amf::Value>& request = {});
    // Ends the connection cleanly: queued output is flushed first.
    void disconnect();
    // Ends this client's publication of `name` as if it had unpublished (the application takes the
    // floor from a speaker who ignores a request to stop). Returns false when it was not publishing.
    bool endPublishing(const QString& name);

    int pendingCalls() const { return int(m_calls.size()); }
    qint64 droppedFrames() const { return m_droppedFrames; }
    quint64 bytesReceived() const { return m_session.bytesReceived(); }
    quint64 bytesSent() const { return m_session.bytesSent(); }
    qint64 queuedBytes() const { return m_link ? m_link->queuedBytes() : 0; }

    // For the relay and playback (not for applications).
    struct Stream;
    // Sends a message on one of this client's streams. Droppable media is skipped while the
    // client's queue is over the soft limit; anything past the hard limit disconnects it.
    bool deliver(const Message& m, bool droppable);
    void sendStreamStatus(quint32 streamId, const QString& level, const QString& code,
                          const QString& description, const QString& details);
    void sendUserControl(const UserControlEvent& e);
    void sendData(quint32 streamId, const server::Data& d, quint32 timestamp = 0);
    Stream* stream(quint32 id);
    void flush();

private:
    friend class Server;
    friend class BandwidthCheck;
    void start();
    void onData(const QByteArray& bytes);
    void onLinkClosed();
    void handle(const Message& m);
    void handleCommand(const Message& m);
    void handleConnect(const server::Command& c);
    void handleAnswer(const server::Command& c, bool ok);
    void handleStreamCommand(quint32 streamId, const server::Command& c);
    void handleAppCall(const server::Command& c);
    void handleMedia(const Message& m);
    void handleDataMessage(const Message& m);
    void handleUserControl(const Message& m);
    void sendCommand(const server::Command& c, quint32 streamId = 0, bool allowAmf3 = true);
    void sendResult(double tid, const amf::Value& value);
    void sendError(double tid, const amf::Value& info);
    void finishConnect(ConnectDecision decision);
    void closeStream(quint32 streamId, bool deleting);
    void playStream(Stream& s, const server::Command& c);
    void publishStream(Stream& s, const server::Command& c);
    void teardown(bool notifyApp);
    void fault(const QString& why);
    void watchActivity();

    Server& m_server;
    std::shared_ptr<ClientLink> m_link;
    QString m_id;
    State m_state = State::Handshake;
    ProtocolSession m_session;
    Timer m_deadline; // handshake + connect must finish in time
    Timer m_idle;     // after the connect: nothing heard for a while means a ping, then the end
    bool m_pinged = false;
    Timer m_unfinished; // a message begun must be finished in time
    QString m_app;
    amf::Value m_connectObject;
    QList<amf::Value> m_connectArgs;
    double m_connectTid = 1;
    int m_objectEncoding = 0;
    bool m_appKnows = false; // onConnect ran: onDisconnect is owed

    std::map<quint32, std::unique_ptr<Stream>> m_streams;
    quint32 m_nextStreamId = 1;

    std::map<quint32, Responder> m_calls;
    quint32 m_nextTid = 1;

    std::unique_ptr<BandwidthCheck> m_bwCheck;
    qint64 m_droppedFrames = 0;
    bool m_flushPending = false;
};

// Per-stream state of one client.
struct ServerClient::Stream {
    enum class Mode { Idle, Publishing, PlayingLive, PlayingRecorded };
    quint32 id = 0;
    Mode mode = Mode::Idle;
    QString name;
    quint32 bufferMs = 0;
    bool receiveAudio = true;
    bool receiveVideo = true;
    bool waitingKeyFrame = true; // a live player starts (and resumes after drops) at a key frame
    std::unique_ptr<FlvPlayback> playback;
    ~Stream();
};

} // namespace platform::rtmp
