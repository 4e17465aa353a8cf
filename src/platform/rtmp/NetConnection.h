#pragma once

// The media client: a connection to an RTMP application, with calls both ways, streams and remote
// shared objects. All of it runs on the one event loop; nothing blocks.
//
// Connecting. Listen for "netStatus" first, then connect; exactly one final report comes per
// attempt (Success is followed by a Closed when the connection ends later):
//
//   auto* nc = new NetConnection(this);
//   nc->addEventListener(NetStatusEvent::NET_STATUS, this, &Room::onStatus);
//   nc->setClient(&inApi);                             // the server calls its operations by name
//   nc->connect("rtmp://host/app/room", {Value::object({{"Type", "Anonymous"}})});
//   // onStatus: event.code() is NetConnection.Connect.Success / Rejected / InvalidApp / Failed,
//   // later Closed or AppShutdown; event.info is the server's whole info object.
//
// connect(QString()) is the local mode: connected at once, Success reported at once, no server.
// The object encoding is AMF3 unless setObjectEncoding(0) is called before connecting; the
// server's answer decides. rtmp:// goes over TCP (port 1935), rtmpt:// over the HTTP tunnel (80);
// both resolve (host, port) through AddressResolver, so tests can map fixed ports elsewhere.
//
// Calling the server. The answer reaches the responder of its own transaction id; a call without a
// responder asks for no answer. A call left unanswered (time-out, connection lost) gets onStatus
// with NetConnection.Call.Failed.
//
//   nc->call("SendTextMessage", Responder{[](const Value& r) {...}, [](const Value& info) {...}}, {"hi"});
//
// Being called. The client object's operation of the call's name runs with its arguments and its
// return value goes back as _result (_error with NetConnection.Call.Failed when it throws or does
// not exist; the error itself reaches the global handler). "onBWCheck" and "onBWDone" of the
// server's bandwidth check are answered here when the client object does not offer them.
//
// Playing and publishing (NetStream.h): a stream made on a connected connection,
//
//   auto* ns = new NetStream(nc);
//   ns->setClient(&receiver);                // "onMetaData", "onVideoInfo", ... by name
//   ns->onMedia = [](const MediaMessage& m) {...};  // FLV audio/video tag bodies with timestamps
//   ns->play("speaker1", -1);                // -1 live only, -2 (default) live or recorded, >= 0 s
//   // or: ns->publish("me", "append"); ns->appendVideo(ts, body); ns->send("onVideoInfo", {info});
//
// Shared objects (SharedObject.h): SharedObject::getRemote(name, nc->uri(), false), connect(nc),
// then "sync" events with the change list, setProperty() and send().
//
// The pure protocol underneath (handshake, chunks, control messages, AMF framing) is in
// protocol/Protocol.h; the server side in server/.

#include "platform/amf/Value.h"
#include "platform/core/Observable.h"
#include "platform/core/Timer.h"
#include "platform/rtmp/ClientObject.h"
#include "platform/rtmp/ClientTransport.h"
#include "platform/rtmp/NetStatusEvent.h"
#include "platform/rtmp/protocol/CommandMessage.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace platform::rtmp {

class NetStream;
class SharedObject;
class ProtocolSession;
struct Message;
struct UserControlEvent;

// What answers one call: the server's _result value, or its _error info object (or one made here
// when the call could not be answered).
struct Responder {
    std::function<void(const amf::Value& result)> onResult;
    std::function<void(const amf::Value& info)> onStatus;
    bool wantsAnswer() const { return bool(onResult) || bool(onStatus); }
};

class NetConnection : public QObject, public Observable {
    Q_OBJECT
    Q_PROPERTY(bool connected READ connected NOTIFY connectedChanged)
    Q_PROPERTY(QString uri READ uri NOTIFY uriChanged)
    Q_PROPERTY(int objectEncoding READ objectEncoding WRITE setObjectEncoding NOTIFY objectEncodingChanged)
public:
    // Handshake and connect reply must arrive within this time, or the attempt is Failed.
    static constexpr int kDefaultConnectTimeoutMs = 30'000;
    // A call the server has not answered in this time is given up (Call.Failed).
    static constexpr int kCallTimeoutMs = 120'000;
    // Calls waiting for answers at once; more are refused with Call.Failed.
    static constexpr int kMaxOutstandingCalls = 4096;
    // What the connect command object says of us.
    static inline const QString kDefaultFlashVer = QStringLiteral("LNX 11,1,102,55");
    static constexpr double kAudioCodecs = 3575; // 0x0DF7, as classic clients send
    static constexpr double kVideoCodecs = 252;
    static constexpr double kCapabilities = 239;

    // Makes the transport for a scheme ("rtmp", "rtmpt"); nullptr for schemes it does not know.
    using TransportFactory = std::function<ClientTransport*(const QString& scheme)>;
    static ClientTransport* defaultTransport(const QString& scheme);

    explicit NetConnection(QObject* parent = nullptr);
    ~NetConnection() override;

    void connect(const QString& url, const QList<amf::Value>& args = {});
    // Ends the connection; its Closed report follows from the event loop.
    void close();
    void call(const QString& name, const Responder& responder = {}, const QList<amf::Value>& args = {});

    // Not owned; must outlive the connection or be replaced first.
    void setClient(ClientObject* client) { m_client = client; }
    ClientObject* client() const { return m_client; }

    bool connected() const { return m_connected; }
    QString uri() const { return m_uri; }
    int objectEncoding() const { return int(m_encoding); }
    // 0 or 3; only while not connected (IllegalOperationError otherwise, ArgumentError for others).
    void setObjectEncoding(int encoding);
    bool isLocal() const { return m_state == State::Local; }
    // "tcp", "rtmpt" or "" (local or not connected).
    QString transportKind() const;

    void setConnectTimeout(int ms) { m_connectTimeoutMs = ms; }
    void setFlashVer(const QString& v) { m_flashVer = v; }
    void setSwfUrl(const QString& v) { m_swfUrl = v; }
    void setPageUrl(const QString& v) { m_pageUrl = v; }
    void setTransportFactory(TransportFactory f) { m_transportFactory = std::move(f); }

    // The last "onBWDone" estimate when this connection answered it itself (kbit/s, -1 before).
    double bandwidthKbps() const { return m_bandwidthKbps; }
    int outstandingCalls() const { return int(m_calls.size()); }

    // For NetStream and SharedObject.
    ObjectEncoding encoding() const { return m_encoding; }
    bool isServerConnection() const { return m_state == State::Connected; }
    void sendMessage(const Message& m);
    // With the connection's encoding, or the one given (stream commands go as AMF0: servers such as
    // nginx-rtmp read no AMF3 in them).
    void sendCommand(const Command& c, quint32 streamId, quint32 chunkStream,
                     std::optional<ObjectEncoding> encoding = std::nullopt);
    void attachStream(quint32 streamId, NetStream* stream);
    void detachStream(quint32 streamId, NetStream* stream);
    void attachSharedObject(SharedObject* so);
    void detachSharedObject(SharedObject* so);

signals:
    void connectedChanged();
    void uriChanged();
    void objectEncodingChanged();

private:
    enum class State { Disconnected, Local, Connecting, Connected };
    struct PendingCall {
        QString name;
        Responder responder;
        qint64 deadline = 0;
    };

    void startAttempt(const QString& url, const QList<amf::Value>& args);
    void setConnected(bool v);
    void report(amf::Value info);
    void reportLater(amf::Value info);
    void flushLateReports();
    amf::Value connectCommandObject(const QString& app, const QString& tcUrl) const;

    void onTransportOpened();
    void onTransportData(const QByteArray& bytes);
    void onTransportLost(const QString& why);
    void onConnectTimeout();
    void flush();
    void dropLink();
    // Tells every stream and shared object of this connection that it is gone.
    void closeStreamsAndSharedObjects();
    void endConnection(const QString& code, const QString& description);

    void handle(const Message& m);
    void handleCommand(const Command& c, const Message& m);
    void handleConnectReply(const Command& c, bool ok);
    void handleAnswer(const Command& c, bool ok);
    void handleServerCall(const Command& c);
    void handleUserControl(const UserControlEvent& e);
    void answer(double tid, bool ok, const amf::Value& value);
    void sendCall(const QString& name, double tid, const QList<amf::Value>& args);

    void failCalls(const QString& description);
    void sweepCalls();

    State m_state = State::Disconnected;
    bool m_connected = false;
    QString m_uri;
    ObjectEncoding m_encoding = ObjectEncoding::Amf3;
    ObjectEncoding m_requestedEncoding = ObjectEncoding::Amf3;
    ClientObject* m_client = nullptr;

    QString m_flashVer = kDefaultFlashVer;
    QString m_swfUrl;
    QString m_pageUrl;
    int m_connectTimeoutMs = kDefaultConnectTimeoutMs;
    TransportFactory m_transportFactory;

    ClientTransport* m_transport = nullptr;
    std::unique_ptr<ProtocolSession> m_session;
    quint64 m_linkGeneration = 0;
    Timer m_connectTimer;
    Timer m_lateReports;
    QList<amf::Value> m_lateQueue;

    std::map<quint32, PendingCall> m_calls;
    quint32 m_nextTid = 2; // 1 is connect's
    Timer m_callSweep;
    // Calls made before the connect reply, sent once the encoding is agreed.
    struct QueuedCall {
        QString name;
        double tid;
        QList<amf::Value> args;
    };
    QList<QueuedCall> m_queuedCalls;

    QHash<quint32, QPointer<NetStream>> m_streams;
    QHash<QString, QPointer<SharedObject>> m_sharedObjects;
    double m_bandwidthKbps = -1;
};

} // namespace platform::rtmp
