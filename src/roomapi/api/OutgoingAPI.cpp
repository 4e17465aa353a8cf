/*
 * Turns each client call into a named operation with a positional argument list and passes it to
 * send, which looks up the connection at that moment. Calls that set a single field of a row go
 * through UpdateAnything with table, row ID, field and value; the others have an operation of
 * their own. Nothing is stored here, so a call changes no local state. Operation names and
 * argument order are the contract with the server and can differ from the method names.
 */
#include "roomapi/api/OutgoingAPI.h"

#include "platform/core/Error.h"
#include "roomapi/api/HalvexAPI.h"

namespace roomapi {

using platform::amf::Value;

namespace {
// The first three are table names for UpdateAnything, the last two operation names; they are sent
// letter for letter.
const QString kRoomMember = QStringLiteral("RoomMember");
const QString kSpeakersQueue = QStringLiteral("SpeakersQueue");
const QString kChatChannel = QStringLiteral("ChatChannel");
const QString kUpdateAnything = QStringLiteral("UpdateAnything");
const QString kShowAsset = QStringLiteral("ShowAsset");
} // namespace

OutgoingAPI::OutgoingAPI(HalvexAPI& api) : m_api(api) {}

// The connection is fetched for each call and not kept, so calls follow the room API object to a
// new connection. Without one the responder is dropped too, and neither handler runs.
void OutgoingAPI::send(const QString& name, const QList<Value>& args,
                       const platform::rtmp::Responder& responder) {
    // No connection after Disconnect: nothing goes out.
    if (platform::rtmp::NetConnection* connection = m_api.NetConn())
        connection->call(name, responder, args);
}

// Only a null string becomes AMF null; an empty but non-null one still goes as a string.
Value OutgoingAPI::text(const QString& s) {
    return s.isNull() ? Value::null() : Value(s);
}

// Gives an array of {Name, Selected} objects in the list's order; an empty list gives an empty
// array.
Value OutgoingAPI::deviceList(const QList<DeviceEntry>& devices) {
    QList<Value> list;
    list.reserve(devices.size());
    for (const DeviceEntry& d : devices)
        list.append(Value::object(
            {{QStringLiteral("Name"), text(d.Name)}, {QStringLiteral("Selected"), d.Selected}}));
    return Value::array(std::move(list));
}

void OutgoingAPI::EnterSpeakersQueue(int roomMemberID, int speakersQueueID, int position, int seconds) {
    // Of the calls here this one alone raises while not connected; the others are dropped in send
    // when there is no connection.
    if (!m_api.Connected())
        throw platform::ArgumentError(
            QStringLiteral("Must be connected to Server before calling this method."));
    // A seconds of 0 is sent as 0; only kNotGiven becomes null. Position goes as given, so its
    // default arrives as -1.
    send(QStringLiteral("AddSpeakerToQueue"),
         {roomMemberID, speakersQueueID, position, seconds == kNotGiven ? Value::null() : Value(seconds)});
}

void OutgoingAPI::ExitSpeakersQueue(int roomMemberID, int speakersQueueID) {
    send(QStringLiteral("RemoveRoomMemberFromQueue"), {roomMemberID, speakersQueueID});
}

void OutgoingAPI::ResetSpeakerTime(int speakersQueueID, int seconds) {
    // The operation is SetSpeakerTime, so the caller names the seconds; nothing here looks up the
    // queue's default.
    send(QStringLiteral("SetSpeakerTime"), {speakersQueueID, seconds});
}

void OutgoingAPI::SetQueueDefaultTime(int speakersQueueID, int seconds) {
    // Writes one field of the queue's row: queue 2 and 60 seconds send "SpeakersQueue", 2,
    // "DefaultSpeakerTime", 60.
    UpdateAnything(kSpeakersQueue, speakersQueueID, QStringLiteral("DefaultSpeakerTime"), seconds);
}

void OutgoingAPI::ShowAsset(int roomMemberID, const QString& assetType, const QString& url,
                            const QString& name) {
    // The asset type is free text here; the three wrappers below fix it to Video, Web or Image. A
    // name left out is a null string and goes as AMF null.
    send(kShowAsset, {roomMemberID, text(assetType), text(url), text(name)});
}

void OutgoingAPI::ShowVideoAsset(int roomMemberID, const QString& url, const QString& name) {
    ShowAsset(roomMemberID, QStringLiteral("Video"), url, name);
}

void OutgoingAPI::ShowWebAsset(int roomMemberID, const QString& url, const QString& name) {
    ShowAsset(roomMemberID, QStringLiteral("Web"), url, name);
}

void OutgoingAPI::ShowImageAsset(int roomMemberID, const QString& url, const QString& name) {
    ShowAsset(roomMemberID, QStringLiteral("Image"), url, name);
}

void OutgoingAPI::HideAsset(int assetID) {
    send(QStringLiteral("HideAsset"), {assetID});
}

void OutgoingAPI::ShowCursor(int roomMemberID) {
    send(QStringLiteral("ShowCursor"), {roomMemberID});
}

void OutgoingAPI::SetCursorPosition(int roomMemberID, int x, int y) {
    send(QStringLiteral("SetCursorPosition"), {roomMemberID, x, y});
}

void OutgoingAPI::HideCursor(int roomMemberID) {
    send(QStringLiteral("HideCursor"), {roomMemberID});
}

void OutgoingAPI::ShowWhiteboard(int roomID, bool visible) {
    send(QStringLiteral("ShowWhiteboard"), {roomID, visible});
}

void OutgoingAPI::DrawLine(int a, int b, int c, int d, bool e) {
    // DrawLine(1, 2, 3, 4, true) sends 1, 2, 3, true, 4.
    send(QStringLiteral("DrawLine"), {a, b, c, e, d});
}

void OutgoingAPI::SetVolume(int roomMemberID, int volume) {
    UpdateAnything(kRoomMember, roomMemberID, QStringLiteral("Volume"), volume);
}

void OutgoingAPI::SetHandRaised(int roomMemberID, bool raised) {
    // Not a field write like SetVolume: the raised hand has its own operation, as muting does.
    send(QStringLiteral("SetRoomMemberHandRaised"), {roomMemberID, raised});
}

void OutgoingAPI::SetRequestingLiveSupport(int roomMemberID, bool requesting) {
    UpdateAnything(kRoomMember, roomMemberID, QStringLiteral("NeedsLiveSupport"), requesting);
}

void OutgoingAPI::SendTextMessage(int roomMemberID, int chatChannelID, const QString& message) {
    send(QStringLiteral("SendTextMessage"), {roomMemberID, chatChannelID, text(message)});
}

void OutgoingAPI::ClearTextChat(int chatChannelID) {
    send(QStringLiteral("ClearTextChat"), {chatChannelID});
}

void OutgoingAPI::SetHandPollEnabled(int roomID, bool enabled) {
    send(QStringLiteral("SetHandPollEnabled"), {roomID, enabled});
}

void OutgoingAPI::SetSpeakersQueueEnabled(int speakersQueueID, bool enabled) {
    UpdateAnything(kSpeakersQueue, speakersQueueID, QStringLiteral("Enabled"), enabled);
}

void OutgoingAPI::SetTextChatEnabled(int chatChannelID, bool enabled) {
    UpdateAnything(kChatChannel, chatChannelID, QStringLiteral("TextChatEnabled"), enabled);
}

void OutgoingAPI::SetMuted(int roomMemberID, bool muted) {
    send(QStringLiteral("SetRoomMemberMuted"), {roomMemberID, muted});
}

void OutgoingAPI::OpenLiveSupportChat(int supporteeID, int supporterID) {
    // The supportee comes first here and in the close call; both are plain ints, so a swap would
    // still compile.
    send(QStringLiteral("OpenLiveSupportChat"), {supporteeID, supporterID});
}

void OutgoingAPI::CloseLiveSupportChat(int supporteeID, int supporterID) {
    send(QStringLiteral("CloseLiveSupportChat"), {supporteeID, supporterID});
}

void OutgoingAPI::StartRoomRecording(int roomID, const QString& name) {
    send(QStringLiteral("StartRoomRecording"), {roomID, text(name)});
}

void OutgoingAPI::StopRoomRecording(int roomID) {
    send(QStringLiteral("StopRoomRecording"), {roomID});
}

void OutgoingAPI::AddMic(int roomMemberID, const QString& name, bool selected) {
    send(QStringLiteral("AddMic"), {roomMemberID, text(name), selected});
}

void OutgoingAPI::AddCam(int roomMemberID, const QString& name, bool selected) {
    send(QStringLiteral("AddCam"), {roomMemberID, text(name), selected});
}

void OutgoingAPI::UpdateMicList(int roomMemberID, const QList<DeviceEntry>& mics) {
    send(QStringLiteral("UpdateMicList"), {roomMemberID, deviceList(mics)});
}

void OutgoingAPI::UpdateCamList(int roomMemberID, const QList<DeviceEntry>& cams) {
    send(QStringLiteral("UpdateCamList"), {roomMemberID, deviceList(cams)});
}

void OutgoingAPI::EjectRoomMember(int roomMemberID) {
    send(QStringLiteral("EjectRoomMember"), {roomMemberID});
}

void OutgoingAPI::ResetRoomMemberStream(int roomMemberID) {
    send(QStringLiteral("ResetRoomMemberStream"), {roomMemberID});
}

void OutgoingAPI::CheckRoomMemberBandwidth(int roomMemberID) {
    send(QStringLiteral("CheckRoomMemberBandwidth"), {roomMemberID});
}

void OutgoingAPI::RequestRoomMemberMicAndCamList(int roomMemberID) {
    // The operation on the wire is SendMicAndCamList.
    send(QStringLiteral("SendMicAndCamList"), {roomMemberID});
}

void OutgoingAPI::AddSpeakersQueue(int chatChannelID) {
    send(QStringLiteral("AddSpeakersQueue"), {chatChannelID});
}

void OutgoingAPI::UpdateAnything(const QString& tableName, const Value& rowID, const QString& fieldName,
                                 const Value& value) {
    // Row ID and value keep the type they came in, so Enabled goes as a bool and Volume as a
    // number.
    send(kUpdateAnything, {text(tableName), rowID, text(fieldName), value});
}

void OutgoingAPI::CloseRoom() {
    send(QStringLiteral("CloseRoom"), {});
}

void OutgoingAPI::CheckBandwidth() {
    // This operation name starts with a small c, unlike the others here.
    send(QStringLiteral("checkBandwidth"), {});
}

void OutgoingAPI::GetRecordingData(const QString& recordingName, ResultHandler onResult,
                                   StatusHandler onStatus) {
    // The handlers are moved into the responder; an onStatus left out is an empty function.
    send(QStringLiteral("GetRecordingData"), {text(recordingName)},
         platform::rtmp::Responder{std::move(onResult), std::move(onStatus)});
}

void OutgoingAPI::GetStreamLength(const QString& streamName, ResultHandler onResult, StatusHandler onStatus) {
    send(QStringLiteral("GetStreamLength"), {text(streamName)},
         platform::rtmp::Responder{std::move(onResult), std::move(onStatus)});
}

} // namespace roomapi
