#pragma once

#include "LegacyLogin.h"

namespace platform::rtmp {
class ServerClient;
}

namespace standin::legacy {

// One client of a room, as the room keeps it.
struct LegacyMember {
    platform::rtmp::ServerClient* client = nullptr;
    QString screenName;
    QString visa;
    bool isModerator = false;
    bool isObserver = false;
    bool isAdmin = false;
    QString thumbnailUrl;
    std::optional<QString> sessionID;
    QString ticket; // empty unless logged in with one
    bool playback = false;
    bool handRaised = false;
    bool audioWorking = true;
    bool muted = false;
    amf::Value interfaceInfo;

    bool canModerate() const { return isModerator || isAdmin; }
    // Whether the client said it understands that "_01" callback.
    bool supports(const QString& callback) const { return interfaceInfo.get(callback).toBool(); }

    // The user object of "updateUser" and of the member lists. It is also what the client sends
    // back as its login object when it logs in again, so it keeps the ticket of a ticket login.
    amf::Value toValue() const;
};

} // namespace standin::legacy
