#pragma once

#include "RoomConfig.h"
#include "RoomTables.h"

#include "platform/amf/Value.h"
#include "platform/core/Timer.h"
#include "platform/rtmp/server/Application.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <map>
#include <memory>

namespace platform::rtmp {
class PreparedCall;
class Server;
class ServerClient;
} // namespace platform::rtmp

namespace standin::media {

// What the server sends a member right after it joined; tests switch steps off.
struct JoinSteps {
    bool whoAmI = true;
    bool timeStamp = true;
    bool keyFrame = true;
};

// One member of a room: its connection and who it is.
struct Member {
    int id = 0;
    QPointer<platform::rtmp::ServerClient> client;
    const platform::rtmp::ServerClient* clientKey = nullptr; // the index entry, valid after the client went
    Identity who;
    bool replicating = false; // has its key frame: gets every change from then on
    QList<QString> commands;  // server commands owed, sent after the next changes
};

// One room of the room application: its tables, its members and the rules it keeps. Every change
// that a call, a join, a departure or a timer makes is sent to every member, as one "UpdateEvent"
// or one "UpdateEventBulk", in the order made; a member's ticket reaches nobody else.
class Room : public QObject {
    Q_OBJECT
public:
    Room(platform::rtmp::Server& server, const RoomConfig& config, QString name, int index,
         QObject* parent = nullptr);
    ~Room() override;

    const QString& name() const { return m_name; }
    RoomTables& tables() { return m_tables; }
    const RoomTables& tables() const { return m_tables; }
    const RoomConfig& config() const { return m_config; }
    double now() const; // the server clock, seconds

    // ---- membership
    bool isFull() const { return int(m_members.size()) >= m_config.maxMembersPerRoom; }
    void join(platform::rtmp::ServerClient& client, const Identity& who, const JoinSteps& steps = {});
    void leave(platform::rtmp::ServerClient& client);
    Member* member(const platform::rtmp::ServerClient* client);
    Member* memberById(int id);
    QList<Member*> members();
    // The members whose session id or ticket says they are this identity again.
    QList<Member*> sameIdentity(const Identity& who);

    // ---- the client calls of the room protocol
    platform::rtmp::CallResult call(platform::rtmp::ServerClient& client, const QString& name,
                                    const QList<platform::amf::Value>& args);

    // ---- streams
    QStringList streamNames() const;
    platform::rtmp::StreamDecision mayPublish(platform::rtmp::ServerClient& client, const QString& stream);
    void unpublished(platform::rtmp::ServerClient& client, const QString& stream);

    // ---- recordings (also asked for on the playback connection)
    platform::rtmp::CallResult recordingData(const QList<platform::amf::Value>& args) const;
    platform::rtmp::CallResult streamLength(const QList<platform::amf::Value>& args) const;

    // ---- for the server and tests
    // Sends what the tables changed, then the commands owed.
    void flush();
    // The record of an event as `recipient` may see it (another member's ticket blanked).
    static platform::amf::Value recordFor(const RowEvent& e, int recipient);
    QList<platform::amf::Value> keyFrameFor(int recipient) const;
    void command(Member& m, const QString& type);
    int defaultQueueId() const;
    // The stream of the default speakers queue, which the current speaker publishes.
    QString defaultStreamName() const;

private:
    struct Call;
    using Handler = platform::amf::Value (Room::*)(Member&, const Call&);
    static const QHash<QString, Handler>& handlers();

    void setupTables();
    void removeMember(Member& m);
    void send(Member& m, const QList<RowEvent>& events, const platform::rtmp::PreparedCall& shared);

    // speakers queues
    platform::amf::Value queueEnter(int queueId, int memberId, int position, std::optional<int> seconds);
    void queueLeave(int queueId, int memberId);
    QList<int> speakersOf(int queueId) const; // Speaker row IDs by position
    void startSpeaking(int speakerId, int seconds);
    void rearmQueue(int queueId);
    void queueChanged(int queueId);
    void grantPublishing();
    int addQueue(int chatChannelId);

    // rules shared by calls
    Member& memberNamed(const Call& c, int index);
    void requireSelfOrModerator(const Member& caller, int memberId) const;
    void requireModerator(const Member& caller) const;
    void setHand(int memberId, bool raised);
    void appendToRecording(const QList<RowEvent>& events);

    // handlers of the calls (RoomCalls.cpp)
    platform::amf::Value addSpeakerToQueue(Member&, const Call&);
    platform::amf::Value removeRoomMemberFromQueue(Member&, const Call&);
    platform::amf::Value setSpeakerTime(Member&, const Call&);
    platform::amf::Value updateAnything(Member&, const Call&);
    platform::amf::Value showAsset(Member&, const Call&);
    platform::amf::Value hideAsset(Member&, const Call&);
    platform::amf::Value showCursor(Member&, const Call&);
    platform::amf::Value setCursorPosition(Member&, const Call&);
    platform::amf::Value hideCursor(Member&, const Call&);
    platform::amf::Value showWhiteboard(Member&, const Call&);
    platform::amf::Value drawLine(Member&, const Call&);
    platform::amf::Value setRoomMemberHandRaised(Member&, const Call&);
    platform::amf::Value sendTextMessage(Member&, const Call&);
    platform::amf::Value clearTextChat(Member&, const Call&);
    platform::amf::Value setHandPollEnabled(Member&, const Call&);
    platform::amf::Value setRoomMemberMuted(Member&, const Call&);
    platform::amf::Value openLiveSupportChat(Member&, const Call&);
    platform::amf::Value closeLiveSupportChat(Member&, const Call&);
    platform::amf::Value startRoomRecording(Member&, const Call&);
    platform::amf::Value stopRoomRecording(Member&, const Call&);
    platform::amf::Value addMic(Member&, const Call&);
    platform::amf::Value addCam(Member&, const Call&);
    platform::amf::Value updateMicList(Member&, const Call&);
    platform::amf::Value updateCamList(Member&, const Call&);
    platform::amf::Value ejectRoomMember(Member&, const Call&);
    platform::amf::Value resetRoomMemberStream(Member&, const Call&);
    platform::amf::Value checkRoomMemberBandwidth(Member&, const Call&);
    platform::amf::Value sendMicAndCamList(Member&, const Call&);
    platform::amf::Value addSpeakersQueue(Member&, const Call&);
    platform::amf::Value closeRoom(Member&, const Call&);
    platform::amf::Value getRecordingData(Member&, const Call&);
    platform::amf::Value getStreamLength(Member&, const Call&);
    platform::amf::Value addDevice(Member&, const Call&, int table);
    platform::amf::Value replaceDevices(Member&, const Call&, int table);

    platform::rtmp::Server& m_server;
    RoomConfig m_config;
    QString m_name;
    int m_index;
    RoomTables m_tables;
    std::map<int, std::unique_ptr<Member>> m_members; // by member ID
    QHash<const platform::rtmp::ServerClient*, int> m_byClient;
    int m_nextRoomPosition = 1;
    int m_nextQueueNumber = 1;

    // A speaker's time as given when it joined the queue, which it gets when it moves up.
    std::map<int, int> m_allowance; // Speaker row ID -> seconds (-1: no limit)
    std::map<int, std::unique_ptr<platform::Timer>> m_queueTimers;
    // The member told to publish on the default queue's stream, and whether that waits for the
    // last speaker to stop.
    int m_granted = 0;
    bool m_grantWaiting = false;
    platform::Timer m_grantTimer;

    struct RecordingLog {
        QString name;
        int recordingId = 0;
        QList<platform::amf::Value> records;
        bool open = false;
        bool truncated = false;
    };
    std::vector<RecordingLog> m_recordings;
    static constexpr int kMaxFlushRounds = 16;
    bool m_flushing = false;
    bool m_flushAgain = false;
};

} // namespace standin::media
