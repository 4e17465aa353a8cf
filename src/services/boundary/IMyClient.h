/*
 * Gives the server's callbacks typed signatures, separate from how a call arrives. MyClient looks
 * the called name up in its table, converts the argument list and calls the method; many of the
 * methods then pass the data on as an event. A new callback therefore needs a method here and a
 * table entry under the name the server uses.
 */
#pragma once

#include "platform/amf/Value.h"
#include "platform/core/EventDispatcher.h"
#include "platform/rtmp/ClientObject.h"

#include <QString>

namespace services::boundary {

// The older client's callback object: the operations the older room application calls by name on
// the connection and as "users_so" messages. Its events are raised on the object itself.
class IMyClient : public platform::EventDispatcher, public platform::rtmp::ClientObject {
public:
    using Value = platform::amf::Value;

    virtual void setHistory(const QString& msg) = 0;
    virtual void chatDisable(bool enabled) = 0;
    virtual void chatAdmin(const QString& chatOpener) = 0;
    virtual void chatAdminClose(const QString& chatCloser) = 0;
    virtual void redirectToLobby() = 0;
    virtual void disableSpeakBtn() = 0;
    virtual void resetStream() = 0;
    virtual void clearViewers() = 0;
    virtual void updateFiles() = 0;
    virtual void setScaling(bool scaled) = 0;
    virtual void handInput(bool isOn) = 0;
    // The only callback with a result, which becomes the answer to the server's call.
    virtual double onBWCheck(const Value& ignored) = 0;
    // MyClient passes NaN for bw when the server sent no number.
    virtual void onBWDone(double bw, const QString& streamName) = 0;
    virtual void selectText(const Value& indexes) = 0;
    virtual void showCursor(bool showing) = 0;
    virtual void setVideoVolume(double level) = 0;
    virtual void setSpeakerVolume(double level) = 0;
    virtual void loadVideo(const QString& streamName) = 0;
    virtual void loadFile(const QString& filename) = 0;
    virtual void loadWebpage(const QString& url) = 0;
    virtual void startPlaying() = 0;
    virtual void close() = 0;
    virtual void muteUser(const QString& userName) = 0;
    // Names the member to eject, who need not be the local user.
    virtual void ejectUser(const QString& userName) = 0;
    virtual void updateUser(const Value& user) = 0;
    // The callbacks ending in _01 that ClientInterfaceInfo lists are announced to the server at
    // login; keep names and flags in step.
    virtual void updateServerInterface_01(const Value& value) = 0;
    virtual void updateAdmins_01(const Value& admins) = 0;
    virtual void updateModerators_01(const Value& moderators) = 0;
    virtual void updateObservers_01(const Value& observers) = 0;
    // Unlike loadVideo, carries a start position; MyClient raises LOAD_VIDEO for both, with
    // position 0 for loadVideo.
    virtual void loadVideo_01(const QString& streamName, double playPosition) = 0;
    virtual void updateRoom(const Value& roomLayout) = 0;
    virtual void speakersFromSrvr(const Value& speakers, bool isChanged) = 0;
    virtual void msgFromSrvr(const QString& msg) = 0;
    virtual void msgFromSrvrPrivate(const QString& msg, const QString& screenName) = 0;
    virtual void startSpeaking() = 0;
    virtual void stopSpeaking() = 0;
};

} // namespace services::boundary
