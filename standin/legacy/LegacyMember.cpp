/*
 * Builds the user object that describes a room member to clients.
 */
#include "LegacyMember.h"

namespace standin::legacy {

amf::Value LegacyMember::toValue() const {
    amf::Value v = amf::Value::object({{QStringLiteral("screenName"), screenName},
                                       {QStringLiteral("visa"), visa},
                                       {QStringLiteral("isModerator"), isModerator},
                                       {QStringLiteral("isObserver"), isObserver},
                                       {QStringLiteral("isAdmin"), isAdmin},
                                       {QStringLiteral("thumbnailurl"), thumbnailUrl},
                                       {QStringLiteral("handRaised"), handRaised},
                                       {QStringLiteral("audioWorking"), audioWorking},
                                       {QStringLiteral("muted"), muted}});
    // The key is left out, not sent empty: LegacyLogin::parse() takes any object with a "ticket"
    // key for a ticket login, so an empty one would get a server login refused when the client
    // sends this object back.
    if (!ticket.isEmpty())
        v.set(QStringLiteral("ticket"), ticket);
    if (sessionID)
        v.set(QStringLiteral("sessionID"), *sessionID);
    return v;
}

} // namespace standin::legacy
