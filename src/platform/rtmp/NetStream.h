#pragma once

#include "platform/amf/Value.h"
#include "platform/core/Observable.h"
#include "platform/rtmp/ClientObject.h"
#include "platform/rtmp/NetConnection.h" // QPointer<NetConnection> needs the whole type
#include "platform/rtmp/NetStatusEvent.h"
#include "platform/rtmp/protocol/CommandMessage.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <deque>
#include <functional>

namespace platform::rtmp {

struct Message;
struct UserControlEvent;

// One audio or video message of a stream: the FLV tag body and its timestamp (ms).
struct MediaMessage {
    enum Kind : quint8 { Audio = 8, Video = 9 };
    Kind kind = Audio;
    quint32 timestamp = 0;
    QByteArray body;
};

// A stream on a connection, played or published by name (see NetConnection.h for the whole API).
// Made on a connected connection; the server's stream id arrives a moment later and commands
// given before that wait for it. Status reports come as "netStatus" events (NetStatusEvent), from
// the server's onStatus, its "onPlayStatus" data message (NetStream.Play.Complete) and its
// "onStatus" data message (NetStream.Data.Start).
class NetStream : public QObject, public Observable {
    Q_OBJECT
    Q_PROPERTY(double bufferTime READ bufferTime WRITE setBufferTime NOTIFY bufferTimeChanged)
    Q_PROPERTY(double currentFPS READ currentFPS NOTIFY currentFPSChanged)
    Q_PROPERTY(double liveDelay READ liveDelay NOTIFY liveDelayChanged)
    Q_PROPERTY(double time READ time NOTIFY timeChanged)
public:
    // Media queued while the server has not yet given the stream id; older frames are dropped.
    static constexpr int kMaxQueuedMedia = 256;
    // Window over which currentFPS counts frames, in ms.
    static constexpr int kFpsWindowMs = 1000;

    enum class State { Idle, Playing, Publishing, Closed };

    // Throws IllegalOperationError when the connection is not connected to a server.
    explicit NetStream(NetConnection* connection, QObject* parent = nullptr);
    ~NetStream() override;

    // start: -2 live or recorded (default), -1 live only, >= 0 recorded from that second.
    // length: -1 to the end, 0 a single frame, > 0 seconds. reset: drop queued playlist items.
    // Both go on the wire in ms (-2 as -2000), as classic clients, librtmp and FFmpeg send them.
    void play(const QString& name, double start = -2, double length = -1, bool reset = true);
    // type: "live", "record" or "append".
    void publish(const QString& name, const QString& type = QStringLiteral("live"));
    void receiveAudio(bool on);
    void receiveVideo(bool on);
    // Seconds into a recorded stream.
    void seek(double seconds);
    void pause();
    void resume();
    void togglePause();
    void close();
    // Ends a publication and keeps the stream, so the next publish() goes out on the same id.
    void unpublish();

    // A data message on a published stream, reaching each player's client object by name.
    // "@setDataFrame" ("onMetaData", info) asks the server to keep the metadata for later players.
    void send(const QString& handlerName, const QList<amf::Value>& args = {});
    // FLV audio/video tag bodies of a published stream, timestamps in ms from the publish start.
    void appendAudio(quint32 timestamp, const QByteArray& body);
    void appendVideo(quint32 timestamp, const QByteArray& body);

    // Receiver of the data messages of a played stream (not owned; replace before it goes away).
    void setClient(ClientObject* client) { m_client = client; }
    ClientObject* client() const { return m_client; }
    // Audio and video of a played stream, in arrival order.
    std::function<void(const MediaMessage&)> onMedia;

    NetConnection* connection() const { return m_connection; }
    State state() const { return m_state; }
    quint32 streamId() const { return m_streamId; }
    QString name() const { return m_name; }
    bool isPaused() const { return m_paused; }

    double bufferTime() const { return m_bufferTime; }
    // Seconds; sent to the server (Set Buffer Length) while playing.
    void setBufferTime(double seconds);
    // Video frames per second received (playing) or sent (publishing) over the last second.
    double currentFPS() const { return m_fps; }
    // Seconds by which the played live stream lags behind its sender's clock, measured from the
    // earliest frame: how much later than its timestamp says each frame arrived.
    double liveDelay() const { return m_liveDelay; }
    // Timestamp of the last media message, in seconds.
    double time() const { return m_time; }
    qint64 droppedMedia() const { return m_dropped; }

    // For NetConnection.
    void handleMessage(const Message& m);
    void handleCommand(const Command& c);
    void handleUserControl(const UserControlEvent& e);
    void connectionClosed();

signals:
    void bufferTimeChanged();
    void currentFPSChanged();
    void liveDelayChanged();
    void timeChanged();

private:
    void created(quint32 id);
    void command(const QString& name, const QList<amf::Value>& args);
    void sendMedia(MediaMessage::Kind kind, quint32 timestamp, const QByteArray& body);
    void sendBufferLength();
    void handleData(const QString& handler, const QList<amf::Value>& args);
    void reportStatus(amf::Value info);
    void countFrame();
    void measureDelay(quint32 timestamp);

    QPointer<NetConnection> m_connection;
    quint32 m_streamId = 0;
    bool m_creating = true;
    State m_state = State::Idle;
    QString m_name;
    bool m_paused = false;
    ClientObject* m_client = nullptr;

    // Commands and data given before the stream id came.
    struct Pending {
        bool isCommand = true;
        QString name;
        QList<amf::Value> args;
    };
    QList<Pending> m_pending;
    std::deque<MediaMessage> m_pendingMedia;
    qint64 m_dropped = 0;

    double m_bufferTime = 0.1;
    double m_fps = 0;
    double m_liveDelay = 0;
    double m_time = 0;
    std::deque<qint64> m_frameTimes;
    bool m_haveDelayBase = false;
    qint64 m_delayBase = 0; // arrival ms - timestamp ms of the earliest (least late) frame
};

} // namespace platform::rtmp
