#pragma once

#include "platform/amf/Value.h"
#include "platform/core/Timer.h"
#include "platform/rtmp/ClientObject.h"
#include "platform/rtmp/flv/FlvFile.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

namespace platform::rtmp {
class NetConnection;
class NetStream;
} // namespace platform::rtmp

namespace standin::media {

// A member of the demo room played by the stand-in itself: a client of the room application over
// its own RTMP connection, which chats, raises its hand, asks to speak and, while the server lets
// it speak, publishes its looping picture with a tone and "onVideoInfo".
class SimulatedMember : public QObject {
    Q_OBJECT
public:
    struct Options {
        QString roomUrl;    // rtmp://127.0.0.1:port/Production/room
        QString screenName; // anonymous when no ticket is given
        QString ticket;
        QString loopFile; // FLV sent while speaking; nothing is sent without one
    };
    // How often the picture's description is sent again, so players joining late learn it.
    static constexpr int kVideoInfoIntervalMs = 3000;
    static constexpr int kPumpIntervalMs = 20;

    explicit SimulatedMember(Options options, QObject* parent = nullptr);
    ~SimulatedMember() override;

    void join();
    // Leaves the queues and the room, then closes the connection.
    void leave();
    bool isJoined() const { return m_memberId > 0 && m_queueId > 0; }
    bool isPublishing() const { return m_publishing; }
    int memberId() const { return m_memberId; }
    const QString& screenName() const { return m_options.screenName; }
    const QString& streamName() const { return m_streamName; }
    qint64 framesSent() const { return m_framesSent; }

    void say(const QString& text);
    void raiseHand(bool raised);
    void askToSpeak();
    void call(const QString& name, const QList<platform::amf::Value>& args);

    std::function<void()> onJoined;

private:
    void onBulk(const platform::amf::Value& records);
    void runCommand(const platform::amf::Value& command);
    void startPublishing();
    void stopPublishing();
    void pump();
    void sendVideoInfo();

    Options m_options;
    platform::rtmp::NetConnection* m_connection = nullptr;
    platform::rtmp::FunctionClient m_client;
    QPointer<platform::rtmp::NetStream> m_stream;
    platform::rtmp::FlvFile m_loop;
    platform::Timer m_pump;
    platform::Timer m_videoInfo;
    int m_memberId = 0;
    int m_queueId = 0;
    int m_channelId = 0;
    QString m_streamName;
    bool m_publishing = false;
    qint64 m_startedAt = 0; // clock ms when the publishing began
    quint32 m_loopBase = 0; // timestamp of the current pass through the loop
    qint64 m_framesSent = 0;
};

} // namespace standin::media
