/*
 * Checks the argument object a client sends with its connect and turns it into either an identity
 * or a refusal with its reason. The session id is read first for both kinds of connect; then Type
 * decides whether name and role come from the client or from a configured ticket. Nothing is
 * stored here, so the caller must act on ok.
 */
#include "ConnectRequest.h"

#include <cmath>

namespace standin::media {

using platform::amf::Value;

namespace {

ConnectRequest refuse(const QString& why) {
    // Starts from a fresh object, so a refusal carries no session id or other half-read identity.
    ConnectRequest r;
    r.refusal = why;
    return r;
}

// A session id is optional; anything but text or null is a malformed connect.
bool readSessionId(const Value& v, QString* out) {
    if (v.isNullOrUndefined())
        return true;
    // An id longer than 128 characters refuses the whole connect rather than being cut.
    if (!v.isString() || v.toString().size() > 128)
        return false;
    *out = v.toString();
    return true;
}

} // namespace

ConnectRequest ConnectRequest::read(const QList<Value>& args, const RoomConfig& config, const QString& room) {
    const Value o = args.value(0);
    if (!o.hasMembers())
        return refuse(QStringLiteral("The connect needs an argument object."));
    const Value type = o["Type"];
    ConnectRequest r;
    if (!readSessionId(o["SessionID"], &r.identity.sessionId))
        return refuse(QStringLiteral("SessionID must be text."));

    if (type == Value("Anonymous")) {
        const Value name = o["ScreenName"];
        if (!name.isString() || name.toString().trimmed().isEmpty())
            return refuse(QStringLiteral("ScreenName must be a non-empty text."));
        if (name.toString().size() > config.maxNameLength)
            return refuse(QStringLiteral("ScreenName is too long."));
        const Value role = o["Role"];
        if (!role.isNumber() || !std::isfinite(role.toDouble()))
            return refuse(QStringLiteral("Role must be a number."));
        r.identity.screenName = name.toString().trimmed();
        // Without a ticket nobody is more than a participant.
        r.identity.role = role.toInt() == 0 ? Role::Observer : Role::Participant;
        r.ok = true;
        return r;
    }
    if (type == Value("Ticket")) {
        const Value ticket = o["Ticket"];
        if (!ticket.isString() || ticket.toString().isEmpty())
            return refuse(QStringLiteral("Ticket must be a non-empty text."));
        auto it = config.tickets.constFind(ticket.toString());
        if (it == config.tickets.constEnd())
            return refuse(QStringLiteral("Unknown ticket."));
        // A ticket with an empty room is good for any room; otherwise case is ignored, so "Lounge"
        // matches "lounge".
        if (!it->room.isEmpty() && it->room.compare(room, Qt::CaseInsensitive) != 0)
            return refuse(QStringLiteral("The ticket is not for this room."));
        // Name and role come from the ticket's entry, so a ScreenName or Role sent along has no
        // effect.
        r.identity.screenName = it->screenName;
        r.identity.role = it->role;
        r.identity.ticket = ticket.toString();
        r.ok = true;
        return r;
    }
    return refuse(QStringLiteral("Type must be \"Anonymous\" or \"Ticket\"."));
}

} // namespace standin::media
