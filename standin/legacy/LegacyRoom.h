#pragma once

#include "LegacyMember.h"

#include "platform/core/Timer.h"
#include "platform/rtmp/server/Application.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace platform::rtmp {
class Server;
}

namespace standin::legacy {

// One speaker's turn while the room was recording, for "getSpeakerPlaybackList".
struct SpeakerTurn {
    QString screenName;
    double start = 0;    // seconds since the recording started
    double duration = 0; // seconds; 0 while the turn lasts
};
// Recorded turns by room name (lower case); they outlive the room's members.
using RecordedTurns = QHash<QString, QList<SpeakerTurn>>;

// One room of the older application: its members, the speakers queue (the first is speaking), the
// speaker timer, the chat history, the switches (chat, hand poll, recording) and the asset shown.
// What the client reads of it travels three ways: slots of "timer_so", "poll_so" and
// "recording_so"; "users_so" messages to every member; calls on one member's connection.
class LegacyRoom {
public:
    static constexpr int kMaxHistory = 200;
    static constexpr int kMaxMessageLength = 2000;
    static constexpr int kMaxSpeakerSeconds = 3600;
    static constexpr int kDefaultSpeakerSeconds = 120;
    static constexpr qsizetype kMaxRecordedTurns = 1000;
    static constexpr qsizetype kMaxRecordedRooms = 1000;

    // `appPath` is the members' application path ("Classic/lobby"), under which the server keeps
    // the room's shared objects; `name` the room name.
    LegacyRoom(platform::rtmp::Server& server, QString appPath, QString name, RecordedTurns& recorded);
    ~LegacyRoom();

    const QString& appPath() const { return m_appPath; }
    const QString& name() const { return m_name; }

    // After the connect succeeded: the member's first callbacks, the shared objects' slots, the
    // new member list for everyone.
    LegacyMember& join(platform::rtmp::ServerClient& client, LegacyMember member);
    void leave(platform::rtmp::ServerClient& client);
    bool isEmpty() const { return m_members.empty(); }

    // A client call of a member; throws an Error for a refused or malformed call.
    platform::rtmp::CallResult call(platform::rtmp::ServerClient& client, const QString& name,
                                    const QList<amf::Value>& args);
    // Only the current speaker publishes, and only the speakers stream.
    platform::rtmp::StreamDecision mayPublish(platform::rtmp::ServerClient& client,
                                              const QString& stream) const;

    // For tests and the demo.
    LegacyMember* member(platform::rtmp::ServerClient* client);
    LegacyMember* member(const QString& screenName);
    QList<const LegacyMember*> members() const;
    const QStringList& speakersQueue() const { return m_queue; }
    QString currentSpeaker() const { return m_queue.value(0); }
    int speakerSeconds() const { return m_speakerSeconds; }
    int secondsLeft() const { return m_secondsLeft; }
    bool chatEnabled() const { return m_chatEnabled; }
    bool pollingOn() const { return m_pollingOn; }
    bool recording() const { return m_recording; }
    const QStringList& history() const { return m_history; }
    // A "users_so" message to every member that uses it.
    void broadcast(const QString& handler, const QList<amf::Value>& args);
    // A call on every member's connection (playback clients left out).
    void callEveryone(const QString& handler, const QList<amf::Value>& args);

private:
    using Handler = void (LegacyRoom::*)(LegacyMember& caller, const QList<amf::Value>& args);
    struct Asset {
        QString kind; // "", "file", "webpage", "video"
        QString name;
        qint64 openedAt = 0; // ms on the platform clock
    };
    static const QHash<QString, Handler>& handlers();

    // Shared objects and lists.
    void syncObjects();
    void setSlot(const QString& object, const QString& slot, const amf::Value& value);
    void sendMembers();
    void sendMembersTo(LegacyMember& m);
    void sendSpeakers(bool changed);
    void sendAsset(LegacyMember& m);
    amf::Value layout() const;

    // The speakers queue.
    void enqueue(const QString& screenName);
    void dequeue(const QString& screenName);
    void startTurn();
    void endTurn();
    void tick();

    LegacyMember& target(const QString& screenName);
    static void requireModerator(const LegacyMember& m, const QString& call);
    static void requireSelfOrModerator(const LegacyMember& m, const QString& screenName, const QString& call);
    void send(LegacyMember& m, const QString& callback, const QList<amf::Value>& args = {});

    // The client calls (LegacyRoomCalls.cpp), one per call name.
    void msgFromClient(LegacyMember& c, const QList<amf::Value>& a);
    void msgFromClientPrivate(LegacyMember& c, const QList<amf::Value>& a);
    void setSpeakerTime(LegacyMember& c, const QList<amf::Value>& a);
    void resetTimer(LegacyMember& c, const QList<amf::Value>& a);
    void nextSpeaker(LegacyMember& c, const QList<amf::Value>& a);
    void chatDisable(LegacyMember& c, const QList<amf::Value>& a);
    void handInputVisible(LegacyMember& c, const QList<amf::Value>& a);
    void clearViewers(LegacyMember& c, const QList<amf::Value>& a);
    void audioWorking(LegacyMember& c, const QList<amf::Value>& a);
    void raiseHand(LegacyMember& c, const QList<amf::Value>& a);
    void enterQueue(LegacyMember& c, const QList<amf::Value>& a);
    void demoteUser(LegacyMember& c, const QList<amf::Value>& a);
    void chatUser(LegacyMember& c, const QList<amf::Value>& a);
    void chatUserClose(LegacyMember& c, const QList<amf::Value>& a);
    void muteUser(LegacyMember& c, const QList<amf::Value>& a);
    void ejectUser(LegacyMember& c, const QList<amf::Value>& a);
    void resetUserStream(LegacyMember& c, const QList<amf::Value>& a);
    void clearAudioNotice(LegacyMember& c, const QList<amf::Value>& a);
    void speakerFromClient(LegacyMember& c, const QList<amf::Value>& a);
    void updateModeratorTools(LegacyMember& c, const QList<amf::Value>& a);
    void setVideoVolume(LegacyMember& c, const QList<amf::Value>& a);
    void setSpeakerVolume(LegacyMember& c, const QList<amf::Value>& a);
    void showCursor(LegacyMember& c, const QList<amf::Value>& a);
    void updateFiles(LegacyMember& c, const QList<amf::Value>& a);
    void updateRoom(LegacyMember& c, const QList<amf::Value>& a);
    void updateSpeakers(LegacyMember& c, const QList<amf::Value>& a);
    void loadFile(LegacyMember& c, const QList<amf::Value>& a);
    void loadWebpage(LegacyMember& c, const QList<amf::Value>& a);
    void loadVideo(LegacyMember& c, const QList<amf::Value>& a);
    void clearSpeakersQueue(LegacyMember& c, const QList<amf::Value>& a);
    void interruptSpeaker(LegacyMember& c, const QList<amf::Value>& a);
    void interruptAndKickSpeaker(LegacyMember& c, const QList<amf::Value>& a);
    void closeSession(LegacyMember& c, const QList<amf::Value>& a);
    void startRecording(LegacyMember& c, const QList<amf::Value>& a);
    void stopRecording(LegacyMember& c, const QList<amf::Value>& a);
    void clearHistory(LegacyMember& c, const QList<amf::Value>& a);
    void doGC(LegacyMember& c, const QList<amf::Value>& a);
    void getSpeakerPlaybackList(LegacyMember& c, const QList<amf::Value>& a);

    platform::rtmp::Server& m_server;
    QString m_appPath;
    QString m_name;
    RecordedTurns& m_recorded;
    std::vector<std::unique_ptr<LegacyMember>> m_members;
    QStringList m_queue;
    int m_speakerSeconds = kDefaultSpeakerSeconds; // 0: no limit
    int m_secondsLeft = 0;
    platform::Timer m_tick{1000};
    QStringList m_history;
    bool m_chatEnabled = true;
    bool m_pollingOn = false;
    bool m_recording = false;
    qint64 m_recordingSince = 0;
    qint64 m_turnSince = 0;
    Asset m_asset;
    amf::Value m_result; // what the running call answers (getSpeakerPlaybackList)
};

} // namespace standin::legacy
