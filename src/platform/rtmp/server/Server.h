#pragma once

// The server side of RTMP and RTMPT, on which the stand-in media server stands.
//
// An application implements platform::rtmp::Application and hands it to a Server:
//
//   class RoomApp : public rtmp::Application {
//       rtmp::ConnectDecision onConnect(rtmp::ServerClient& c, const amf::Value& command,
//                                       const QList<amf::Value>& args) override {
//           if (args.value(0)["Type"].toString() != "Anonymous")
//               return rtmp::ConnectDecision::reject(amf::Value::object({{"reason", "who?"}}));
//           return rtmp::ConnectDecision::accept();
//       }
//       void onConnected(rtmp::ServerClient& c) override {
//           c.call("WhoAmI", std::nullopt, {42});                     // no answer wanted
//           c.call("TimeStamp", rtmp::ServerClient::Responder{
//                      [](const amf::Value& r) { /* _result */ }, [](const amf::Value& e) {}},
//                  {1.7e9});
//       }
//       rtmp::CallResult onCall(rtmp::ServerClient& c, const QString& name,
//                               const QList<amf::Value>& args) override {
//           if (name == "SendTextMessage") return rtmp::CallResult::result(true);
//           return rtmp::CallResult::error("no such method");       // _error Call.Failed
//       }
//   };
//
//   rtmp::Server server;
//   RoomApp app;
//   server.setApplication(&app);
//   server.setRecordingFolder(dir);        // play "name" serves dir/name.flv; record/append write it
//   server.listen(QHostAddress::LocalHost, 0);  // then server.port()
//
// One port serves both transports: the first byte of a TCP connection tells RTMP (the handshake's
// version byte, below 0x20) from an HTTP request of the tunnel (a method name), so rtmp://h:p/app
// and rtmpt://h:p/app reach the same application. Clients are told apart by ServerClient::app()
// (the connect's application path); one Application serves them all.
//
// What the server answers itself, without the application: the connect sequence (window, peer
// bandwidth, chunk size, Stream Begin, the success or refusal), createStream / deleteStream /
// closeStream, publish (after onPublish) with Publish.Start or BadName, play (after onPlay) of a
// live stream of that name or of a recorded file, seek, pause, receiveAudio / receiveVideo, the
// encoder extras (releaseStream, FCPublish, FCUnpublish, FCSubscribe, getStreamLength) and
// "checkBandwidth". Every other call goes to Application::onCall. Published streams are relayed to
// every player of the same name with their data messages; "@setDataFrame" metadata and the codec
// sequence headers are kept for players who join later. Remote shared objects get the basics
// (SharedObjectRegistry: use, change, remove, send, in memory), per application path; the
// application writes slots with sharedObjects().setProperty().
//
// play's start and length are read as milliseconds, the unit Flash Player, librtmp and FFmpeg put on
// the wire (-2000 live or recorded, -1000 live only; -2 and -1 are taken the same); seek is ms too.
//
// The bandwidth check (onBWCheck probes, then onBWDone with kbit/s, KB, ms, latency) runs when the
// client calls "checkBandwidth", when the application calls ServerClient::startBandwidthCheck(),
// or on every connect with setBandwidthCheckOnConnect(true).
//
// Hostile or slow peers: a malformed chunk, AMF value or handshake, or a connect that does not come
// within Limits::connectTimeoutMs, ends that client's connection cleanly (the server goes on); more
// streams than Limits::maxStreamsPerClient are refused with _error. A player whose output queue
// passes Limits::softQueueBytes loses audio and video frames (video resumes at the next key frame);
// one past hardQueueBytes is disconnected. Recorded playback waits for the queue instead of
// dropping. A tunnel session without a request for 30 s is dropped.
//
// After the connect: a client that sends nothing for Limits::idleTimeoutMs is pinged and dropped
// when nothing comes for pingTimeoutMs more; one that holds a message begun but unfinished for
// unfinishedMessageTimeoutMs is dropped. Connections that have not finished the handshake (plain
// or tunnelled) are bounded by maxPendingClients apart from the established ones: past it the
// oldest waiting one goes, so a flood of silent connections never locks out real clients. When
// accepting fails (no descriptors left) the listener pauses for acceptRetryMs and tries again.
// An _error reply's description is cut to kMaxErrorDescription characters, whatever the
// application put in it.

#include "Application.h"
#include "ServerClient.h"
#include "SharedObjectRegistry.h"
#include "StreamRegistry.h"

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <memory>

namespace platform::rtmp {

class RtmptGateway;

class Server : public QObject {
    Q_OBJECT
public:
    struct Limits {
        int maxClients = 1000;
        int connectTimeoutMs = 10'000; // handshake and connect command
        int maxStreamsPerClient = 16;
        int maxPendingCalls = 1000; // server-to-client calls waiting for an answer
        qint64 softQueueBytes = 1 << 20;
        qint64 hardQueueBytes = 16 << 20;
        int bandwidthCheckTimeoutMs = 10'000;
        int idleTimeoutMs = 60'000;
        int pingTimeoutMs = 15'000;
        int unfinishedMessageTimeoutMs = 30'000;
        int maxPendingClients = 100; // not yet through the handshake
        int acceptRetryMs = 1000;
    };
    static constexpr qsizetype kMaxErrorDescription = 512;

    explicit Server(QObject* parent = nullptr);
    ~Server() override;

    void setApplication(Application* app) { m_app = app; } // not owned
    Application* application() { return m_app ? m_app : &m_defaultApp; }
    // Where recorded streams are read from and written to (name -> folder/name.flv).
    void setRecordingFolder(const QString& folder) { m_folder = folder; }
    const QString& recordingFolder() const { return m_folder; }
    // Start the bandwidth check on every connect, as some servers do.
    void setBandwidthCheckOnConnect(bool on) { m_bwOnConnect = on; }
    bool bandwidthCheckOnConnect() const { return m_bwOnConnect; }
    Limits& limits() { return m_limits; }

    bool listen(const QHostAddress& address = QHostAddress::LocalHost, quint16 port = 0);
    quint16 port() const;
    QString errorString() const { return m_tcp.errorString(); }
    // Stops listening and disconnects every client.
    void close();

    QList<ServerClient*> clients() const;
    StreamRegistry& streams() { return m_streams; }
    SharedObjectRegistry& sharedObjects() { return m_sharedObjects; }
    RtmptGateway& tunnel() { return *m_gateway; }

    // The file a recorded stream name maps to, or empty when the name is not acceptable
    // (absolute, leaving the folder, no folder set).
    QString recordingPath(const QString& streamName) const;

private:
    friend class ServerClient;
    void onNewConnection();
    void sniff(QTcpSocket* socket);
    void adoptLink(std::shared_ptr<ClientLink> link, std::function<void()> start);
    void clientGone(ServerClient* client);
    void acceptFailed();
    void resumeListening();
    void makeRoomForPending();
    int establishedClients() const;

    QTcpServer m_tcp;
    Application* m_app = nullptr;
    Application m_defaultApp;
    QString m_folder;
    bool m_bwOnConnect = false;
    Limits m_limits;
    QList<ServerClient*> m_clients;
    QList<QPointer<QTcpSocket>> m_sniffing; // accepted, first byte not seen yet; oldest first
    StreamRegistry m_streams;
    SharedObjectRegistry m_sharedObjects;
    std::unique_ptr<RtmptGateway> m_gateway;
    quint64 m_nextClientId = 1;
};

} // namespace platform::rtmp
