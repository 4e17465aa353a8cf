#pragma once

#include "platform/amf/Value.h"
#include "platform/rtmp/NetConnection.h"

#include <QList>
#include <QObject>
#include <functional>
#include <limits>

namespace roomapi {

class HalvexAPI;

// The client calls of the room protocol, one operation each, sent on the room API object's current
// connection without waiting for an answer (but GetRecordingData and GetStreamLength). Their
// effect comes back as row events. After Disconnect there is no connection and nothing is sent.
// A null QString goes as AMF null.
class OutgoingAPI : public QObject {
    Q_OBJECT
public:
    // EnterSpeakersQueue's last argument when not given; sent as null.
    static constexpr int kNotGiven = std::numeric_limits<int>::min();

    struct DeviceEntry {
        QString Name;
        bool Selected = false;
    };
    using ResultHandler = std::function<void(const platform::amf::Value& result)>;
    using StatusHandler = std::function<void(const platform::amf::Value& info)>;

    explicit OutgoingAPI(HalvexAPI& api);

    // Raises "Must be connected to Server before calling this method." while not Connected.
    void EnterSpeakersQueue(int roomMemberID, int speakersQueueID, int position = -1,
                            int seconds = kNotGiven);
    void ExitSpeakersQueue(int roomMemberID, int speakersQueueID);
    void ResetSpeakerTime(int speakersQueueID, int seconds);
    void SetQueueDefaultTime(int speakersQueueID, int seconds);
    void ShowAsset(int roomMemberID, const QString& assetType, const QString& url,
                   const QString& name = QString());
    void ShowVideoAsset(int roomMemberID, const QString& url, const QString& name = QString());
    void ShowWebAsset(int roomMemberID, const QString& url, const QString& name = QString());
    void ShowImageAsset(int roomMemberID, const QString& url, const QString& name = QString());
    void HideAsset(int assetID);
    void ShowCursor(int roomMemberID);
    void SetCursorPosition(int roomMemberID, int x, int y);
    void HideCursor(int roomMemberID);
    void ShowWhiteboard(int roomID, bool visible);
    // Sends a, b, c, e, d: the flag goes before the last int.
    void DrawLine(int a, int b, int c, int d, bool e);
    void SetVolume(int roomMemberID, int volume);
    void SetHandRaised(int roomMemberID, bool raised);
    void SetRequestingLiveSupport(int roomMemberID, bool requesting);
    void SendTextMessage(int roomMemberID, int chatChannelID, const QString& text);
    void ClearTextChat(int chatChannelID);
    void SetHandPollEnabled(int roomID, bool enabled);
    void SetSpeakersQueueEnabled(int speakersQueueID, bool enabled);
    void SetTextChatEnabled(int chatChannelID, bool enabled);
    void SetMuted(int roomMemberID, bool muted);
    void OpenLiveSupportChat(int supporteeID, int supporterID);
    void CloseLiveSupportChat(int supporteeID, int supporterID);
    void StartRoomRecording(int roomID, const QString& name);
    void StopRoomRecording(int roomID);
    void AddMic(int roomMemberID, const QString& name, bool selected = false);
    void AddCam(int roomMemberID, const QString& name, bool selected = false);
    void UpdateMicList(int roomMemberID, const QList<DeviceEntry>& mics);
    void UpdateCamList(int roomMemberID, const QList<DeviceEntry>& cams);
    void EjectRoomMember(int roomMemberID);
    void ResetRoomMemberStream(int roomMemberID);
    void CheckRoomMemberBandwidth(int roomMemberID);
    void RequestRoomMemberMicAndCamList(int roomMemberID);
    void AddSpeakersQueue(int chatChannelID);
    void UpdateAnything(const QString& tableName, const platform::amf::Value& rowID, const QString& fieldName,
                        const platform::amf::Value& value);
    void CloseRoom();
    // Starts the server's bandwidth check; its end arrives as the incoming "onBWDone".
    void CheckBandwidth();
    // The answer goes to onResult, a failure to onStatus when one is given.
    void GetRecordingData(const QString& recordingName, ResultHandler onResult, StatusHandler onStatus = {});
    void GetStreamLength(const QString& streamName, ResultHandler onResult, StatusHandler onStatus = {});

private:
    void send(const QString& name, const QList<platform::amf::Value>& args,
              const platform::rtmp::Responder& responder = {});
    static platform::amf::Value text(const QString& s);
    static platform::amf::Value deviceList(const QList<DeviceEntry>& devices);

    HalvexAPI& m_api;
};

} // namespace roomapi
