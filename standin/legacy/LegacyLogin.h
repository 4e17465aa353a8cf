#pragma once

#include "platform/amf/Value.h"

#include <QList>
#include <QString>
#include <optional>

namespace standin::legacy {

namespace amf = platform::amf;

// The connect arguments of the older client, read: a login object (server login with screen name,
// visa and role flags; ticket login; playback login with the screen name only) and, for server
// logins, the client's interface flags (which "_01" callbacks it understands).
struct LegacyLogin {
    static constexpr int kMaxScreenNameLength = 64;
    static constexpr int kMaxTextLength = 1024;

    enum class Kind { Server, Ticket, Playback };
    Kind kind = Kind::Server;
    QString screenName;
    QString visa;
    bool isModerator = false;
    bool isObserver = false;
    bool isAdmin = false;
    QString thumbnailUrl;
    std::optional<QString> sessionID;
    QString ticket;
    amf::Value interfaceInfo; // undefined when the client sent none

    // Throws an ArgumentError that says why the arguments are refused (the reason of the
    // rejection). A login object that holds a "ticket" is a ticket login.
    static LegacyLogin parse(const QList<amf::Value>& args, bool playback);
    // A screen name the room can show: not blank, no control characters, not too long.
    static void checkScreenName(const QString& name);
};

} // namespace standin::legacy
