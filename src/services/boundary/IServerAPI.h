/*
 * Sets out the contract between the application and the older media server. Initialize comes
 * first, as it makes the callback object; a login then provides the connection that the client
 * calls need. Calls go out through the methods here, while the server's own calls come in through
 * the IMyClient object. Apart from the two methods that take a Responder, no operation offers its
 * caller an answer.
 */
#pragma once

#include "platform/amf/Value.h"
#include "platform/core/Observable.h"
#include "platform/rtmp/NetConnection.h"
#include "services/IRequireSession.h"

#include <QString>

namespace platform::rtmp {
// Declared only, since this header uses nothing but a pointer to it; code that uses its members
// has to include its header.
class SharedObject;
}

namespace services::boundary {

class IMyClient;

// The client of the older room application on the media server: five logins, the shared objects,
// the client calls and the closing of the connection. Events are raised on the object itself.
class IServerAPI : public IRequireSession, public platform::Observable {
public:
    using Value = platform::amf::Value;
    using Responder = platform::rtmp::Responder;

    // The current connection; none before the first login.
    virtual platform::rtmp::NetConnection* nc() const = 0;
    // A plain pointer that can be none, so test it before use.
    virtual platform::rtmp::SharedObject* timer_so() const = 0;
    // Made by Initialize.
    virtual IMyClient* myClient() const = 0;

    // Takes neither screen name nor role. MyClient::updateUser later stores the screen name the
    // server reports in the session.
    virtual void LoginWithTicket(const QString& url, const QString& room, const QString& ticket) = 0;
    // The three flags are adjacent bools in the order moderator, observer, admin; a swapped pair
    // compiles without complaint.
    virtual void LoginWithVisa(const QString& url, const QString& room, const QString& screenName,
                               bool isModerator, bool isObserver, bool isAdmin, const QString& visa) = 0;
    // The role goes as one int here, in place of the three flags of LoginWithVisa.
    virtual void Login(const QString& url, const QString& room, const QString& screenName, int role) = 0;
    virtual void LoginPlayback(const QString& url, const QString& room, const QString& screenName) = 0;
    // The only login that takes no address, room or name.
    virtual void LoginStandAlonePlayback() = 0;
    virtual void SetCursorPosition(int x, int y) = 0;
    virtual void CloseConnection() = 0;
    virtual void DrawLine(int x, int y, int color, bool startDrawing) = 0;

    virtual void SendPublicTextMessage(const QString& message) = 0;
    // Message first, then screen name, the same order as the callback msgFromSrvrPrivate; both are
    // QString, so the compiler does not catch a swap.
    virtual void SendPrivateTextMessage(const QString& message, const QString& screenName) = 0;
    virtual void SetSpeakerTime(int seconds) = 0;
    virtual void ResetTimer() = 0;
    virtual void NextSpeaker() = 0;
    virtual void ChatDisable() = 0;
    virtual void HandInputVisible() = 0;
    virtual void ClearViewers() = 0;
    // The user object's flag is inverted in the caller's object before it is sent.
    virtual void AudioWorking(Value user) = 0;
    virtual void RaiseUsersHand(Value user) = 0;
    virtual void EnterQueue(const QString& screenName) = 0;
    virtual void DemoteUser(const QString& screenName) = 0;
    virtual void ChatUser(const QString& screenName) = 0;
    virtual void ChatUserClose(const QString& screenName) = 0;
    virtual void MuteUser(const QString& screenName) = 0;
    // Spelling and case of the name matter: MyClient::ejectUser compares the name it receives with
    // its own screen name by ==.
    virtual void EjectUser(const QString& screenName) = 0;
    virtual void ResetUserStream(const QString& screenName) = 0;
    virtual void ClearAudioNotice(const QString& screenName) = 0;
    virtual void AddToSpeakersQueue(const QString& screenName) = 0;
    virtual void RemoveFromSpeakersQueue(const QString& screenName) = 0;
    virtual void UpdateModeratorTools(const QString& screenName) = 0;
    // Takes a whole number, while the callback setVideoVolume receives a double.
    virtual void SetVideoVolume(int level) = 0;
    virtual void SetSpeakerVolumne(int level) = 0;
    virtual void ShowCursor(bool show) = 0;
    virtual void UpdateFiles() = 0;
    virtual void UpdateRoom() = 0;
    virtual void UpdateSpeakers() = 0;
    // Returns nothing; bandwidth figures reach the client through the callback onBWDone, together
    // with a stream name.
    virtual void CheckBandwidth(const QString& streamName) = 0;
    virtual void LoadFile(const QString& fileName) = 0;
    virtual void LoadWebPage(const QString& webpageUrl) = 0;
    virtual void LoadVideo(const QString& streamName) = 0;
    virtual void ClearSpeakersQueue() = 0;
    virtual void InterruptSpeaker() = 0;
    virtual void InterruptAndKickSpeaker() = 0;
    virtual void CloseDiscussion() = 0;
    virtual void StartRecording() = 0;
    virtual void StopRecording() = 0;
    virtual void ClearHistory() = 0;
    virtual void DoGarbageCollection() = 0;
    // The list comes through the responder, not as a return value.
    virtual void GetSpeakerPlaybackList(const Responder& responder) = 0;
    virtual void GetStreamLength(const QString& streamName, const Responder& responder) = 0;
};

} // namespace services::boundary
