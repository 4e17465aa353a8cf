/*
 * Turns the loosely typed connect arguments into a checked LegacyLogin or throws an ArgumentError.
 * parse() first settles which of the three kinds applies and then reads only the fields of that
 * kind, taking texts through optionalText() and names through checkScreenName().
 */
#include "LegacyLogin.h"

#include "platform/core/Error.h"

namespace standin::legacy {

using amf::Value;
using platform::ArgumentError;

namespace {

QString optionalText(const Value& object, const char* key) {
    const Value v = object.get(QString::fromLatin1(key));
    // Null and undefined both read as an empty text, so callers that need to tell absent from
    // empty must ask contains() first.
    if (v.isNullOrUndefined())
        return {};
    if (!v.isString())
        throw ArgumentError(QStringLiteral("'%1' must be a text").arg(QLatin1String(key)));
    if (v.toString().size() > LegacyLogin::kMaxTextLength)
        throw ArgumentError(QStringLiteral("'%1' is too long").arg(QLatin1String(key)));
    return v.toString();
}

} // namespace

void LegacyLogin::checkScreenName(const QString& name) {
    // Trimming serves the test only; the name is kept with its outer blanks, and they count
    // towards the length.
    if (name.trimmed().isEmpty())
        throw ArgumentError(QStringLiteral("No screen name"));
    if (name.size() > kMaxScreenNameLength)
        throw ArgumentError(
            QStringLiteral("Screen name longer than %1 characters").arg(kMaxScreenNameLength));
    for (QChar c : name)
        if (c.category() == QChar::Other_Control)
            throw ArgumentError(QStringLiteral("Screen name with control characters"));
}

LegacyLogin LegacyLogin::parse(const QList<Value>& args, bool playback) {
    // value(0) yields a default Value when the list is empty, so a call without arguments ends in
    // the refusal below.
    const Value user = args.value(0);
    if (!user.isObject() && !user.isEcmaArray())
        throw ArgumentError(QStringLiteral("No login object"));
    LegacyLogin login;
    // Playback returns early: a ticket, role flags, session or interface flags in the arguments
    // are ignored.
    if (playback) {
        login.kind = Kind::Playback;
        login.screenName = optionalText(user, "screenName");
        checkScreenName(login.screenName);
        return login;
    }
    // The key alone decides. A null ticket is refused as empty and does not fall back to a server
    // login; a ticket login leaves the screen name and role flags at their defaults.
    if (user.contains(QStringLiteral("ticket"))) {
        login.kind = Kind::Ticket;
        login.ticket = optionalText(user, "ticket");
        if (login.ticket.isEmpty())
            throw ArgumentError(QStringLiteral("Empty ticket"));
    } else {
        login.screenName = optionalText(user, "screenName");
        checkScreenName(login.screenName);
        login.visa = optionalText(user, "visa");
        login.isModerator = user.get(QStringLiteral("isModerator")).toBool();
        login.isObserver = user.get(QStringLiteral("isObserver")).toBool();
        login.isAdmin = user.get(QStringLiteral("isAdmin")).toBool();
        login.thumbnailUrl = optionalText(user, "thumbnailurl");
    }
    // Stays unset when the key is absent, but becomes an empty text when the key is there with
    // null.
    if (user.contains(QStringLiteral("sessionID")))
        login.sessionID = optionalText(user, "sessionID");
    const Value info = args.value(1);
    if (info.isObject() || info.isEcmaArray())
        login.interfaceInfo = info;
    return login;
}

} // namespace standin::legacy
