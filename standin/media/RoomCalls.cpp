// The client calls of the room protocol: each checks its arguments and the caller's role, then
// changes the tables; the changes reach every member when the call returns.
#include "Room.h"

#include "platform/core/Error.h"
#include "platform/core/UncaughtErrors.h"
#include "platform/rtmp/server/ServerClient.h"

#include <cmath>

namespace standin::media {

using platform::ArgumentError;
using platform::amf::Value;
using platform::rtmp::CallResult;
using platform::rtmp::ServerClient;

namespace {
// Bounds for device lists and texts that clients send. The device bound counts per member and per
// table, so a member may have 16 mics and 16 cams. The message in replaceDevices spells the 16
// out, so change both together.
constexpr int kMaxDevices = 16;
constexpr int kMaxDeviceName = 200;
constexpr int kMaxUrl = 2000;
// These two texts are stored in the Type field of the chat links. openLiveSupportChat writes them
// and closeLiveSupportChat compares against them to tell the two sides of a chat apart.
const QString kSupportee = QStringLiteral("Supportee");
const QString kSupporter = QStringLiteral("Supporter");

// Thrown when a call is well formed but the caller's role or the state of the room does not allow
// it; malformed or unknown arguments throw ArgumentError instead. Room::call turns it into an
// error result carrying the message.
class Refused : public platform::Error {
public:
    explicit Refused(const QString& why) : platform::Error(why, 0, QStringLiteral("Refused")) {}
};
} // namespace

// The arguments of one client call, with readers that check type and range and throw through
// bad(). It holds the argument list by reference, so it must not outlive the Room::call that
// builds it.
struct Room::Call {
    QString name;
    const QList<Value>& args;

    // Indexes count from 0 in the code and from 1 in the message: bad(0, "an integer") in a
    // SetSpeakerTime call reads "Argument 1 of SetSpeakerTime must be an integer."
    [[noreturn]] void bad(int i, const char* what) const {
        throw ArgumentError(
            QStringLiteral("Argument %1 of %2 must be %3.").arg(i + 1).arg(name, QLatin1String(what)));
    }
    // An index past the end gives a default-constructed Value instead of failing, so the handlers
    // need not check how many arguments came.
    Value at(int i) const { return args.value(i); }
    bool given(int i) const { return !args.value(i).isNullOrUndefined(); }
    // Accepts a whole number or a text that holds one: 7 and "7" both give 7. A text that does not
    // parse falls through to the number test and is refused there.
    int integer(int i) const {
        const Value v = args.value(i);
        if (v.isString()) {
            bool ok = false;
            const int n = v.toString().toInt(&ok);
            if (ok)
                return n;
        }
        // The range is tested on the double, before the cast, because converting a double that
        // does not fit an int is undefined. 2.5 fails the trunc test, NaN and infinity fail
        // isfinite, and 2147483648 fails the last test.
        const double d = v.toDouble();
        if (!v.isNumber() || !std::isfinite(d) || d != std::trunc(d) || std::abs(d) >= 2147483648.0)
            bad(i, "an integer");
        return int(d);
    }
    // Only an argument that is left out, null or undefined counts as not given; one that is
    // present but not an integer still throws.
    std::optional<int> optionalInteger(int i) const {
        if (!given(i))
            return std::nullopt;
        return integer(i);
    }
    // Strict on purpose of the protocol's types: a number such as 1 or a text such as "true" is
    // refused, not converted.
    bool boolean(int i) const {
        const Value v = args.value(i);
        if (!v.isBool())
            bad(i, "true or false");
        return v.toBool();
    }
    // The length is QString's size, which counts UTF-16 code units, so a character outside the
    // basic plane counts as two. An empty text is refused unless allowEmpty is set.
    QString text(int i, int maxLength, bool allowEmpty = false) const {
        const Value v = args.value(i);
        if (!v.isString() || (!allowEmpty && v.toString().isEmpty()) || v.toString().size() > maxLength)
            bad(i, "a text of the right length");
        return v.toString();
    }
};

// Maps the method name on the wire to the member function that serves it. A new call needs an
// entry here besides its declaration, or clients get "No such method". Names match exactly,
// including case, and the table is built once, on first use.
const QHash<QString, Room::Handler>& Room::handlers() {
    static const QHash<QString, Handler> table = {
        {QStringLiteral("AddSpeakerToQueue"), &Room::addSpeakerToQueue},
        {QStringLiteral("RemoveRoomMemberFromQueue"), &Room::removeRoomMemberFromQueue},
        {QStringLiteral("SetSpeakerTime"), &Room::setSpeakerTime},
        {QStringLiteral("UpdateAnything"), &Room::updateAnything},
        {QStringLiteral("ShowAsset"), &Room::showAsset},
        {QStringLiteral("HideAsset"), &Room::hideAsset},
        {QStringLiteral("ShowCursor"), &Room::showCursor},
        {QStringLiteral("SetCursorPosition"), &Room::setCursorPosition},
        {QStringLiteral("HideCursor"), &Room::hideCursor},
        {QStringLiteral("ShowWhiteboard"), &Room::showWhiteboard},
        {QStringLiteral("DrawLine"), &Room::drawLine},
        {QStringLiteral("SetRoomMemberHandRaised"), &Room::setRoomMemberHandRaised},
        {QStringLiteral("SendTextMessage"), &Room::sendTextMessage},
        {QStringLiteral("ClearTextChat"), &Room::clearTextChat},
        {QStringLiteral("SetHandPollEnabled"), &Room::setHandPollEnabled},
        {QStringLiteral("SetRoomMemberMuted"), &Room::setRoomMemberMuted},
        {QStringLiteral("OpenLiveSupportChat"), &Room::openLiveSupportChat},
        {QStringLiteral("CloseLiveSupportChat"), &Room::closeLiveSupportChat},
        {QStringLiteral("StartRoomRecording"), &Room::startRoomRecording},
        {QStringLiteral("StopRoomRecording"), &Room::stopRoomRecording},
        {QStringLiteral("AddMic"), &Room::addMic},
        {QStringLiteral("AddCam"), &Room::addCam},
        {QStringLiteral("UpdateMicList"), &Room::updateMicList},
        {QStringLiteral("UpdateCamList"), &Room::updateCamList},
        {QStringLiteral("EjectRoomMember"), &Room::ejectRoomMember},
        {QStringLiteral("ResetRoomMemberStream"), &Room::resetRoomMemberStream},
        {QStringLiteral("CheckRoomMemberBandwidth"), &Room::checkRoomMemberBandwidth},
        {QStringLiteral("SendMicAndCamList"), &Room::sendMicAndCamList},
        {QStringLiteral("AddSpeakersQueue"), &Room::addSpeakersQueue},
        {QStringLiteral("CloseRoom"), &Room::closeRoom},
        {QStringLiteral("GetRecordingData"), &Room::getRecordingData},
        {QStringLiteral("GetStreamLength"), &Room::getStreamLength},
    };
    return table;
}

// Runs one client call: finds the caller's member, looks up the handler, runs it and flushes, so
// that the table changes of the whole call go out together. Handlers report failure by throwing,
// and the catch below makes an error result of it.
CallResult Room::call(ServerClient& client, const QString& name, const QList<Value>& args) {
    Member* m = member(&client);
    if (!m)
        return CallResult::error(QStringLiteral("Not in the room."));
    const auto it = handlers().constFind(name);
    if (it == handlers().constEnd())
        return CallResult::error(QStringLiteral("No such method: %1.").arg(name));
    const Call c{name, args};
    try {
        // A handler may remove the caller itself, as ejectRoomMember and closeRoom do, so m must
        // not be used after this line. The result is held by value for that reason too.
        const Value result = (this->*(*it))(*m, c);
        flush();
        return CallResult::result(result);
    } catch (const platform::Error& e) {
        // There is no rollback. A handler should therefore finish its checks before its first
        // change, since a later throw leaves the earlier changes in the tables.
        flush(); // what was changed before the error stands, and every member sees it
        return CallResult::error(e.message());
    }
}

// ---- shared rules

Member& Room::memberNamed(const Call& c, int index) {
    Member* m = memberById(c.integer(index));
    if (!m)
        throw ArgumentError(QStringLiteral("No member %1 in the room.").arg(c.integer(index)));
    return *m;
}

// Takes a bare ID, so it can guard calls that do not look the member up first. A member always
// passes for its own ID, whatever its role.
void Room::requireSelfOrModerator(const Member& caller, int memberId) const {
    if (caller.id != memberId && !isModerator(caller.who.role))
        throw Refused(QStringLiteral("Only a moderator may do that for another member."));
}

void Room::requireModerator(const Member& caller) const {
    if (!isModerator(caller.who.role))
        throw Refused(QStringLiteral("Only a moderator may do that."));
}

// Member IDs are also the row IDs of the RoomMember table, which is why the ID can be used as the
// row here.
void Room::setHand(int memberId, bool raised) {
    m_tables.update(table::RoomMember, memberId, QStringLiteral("HandRaised"), raised);
}

// ---- queues

Value Room::addSpeakerToQueue(Member& caller, const Call& c) {
    Member& target = memberNamed(c, 0);
    const int queue = c.integer(1);
    requireSelfOrModerator(caller, target.id);
    if (!m_tables.contains(table::SpeakersQueue, queue))
        throw ArgumentError(QStringLiteral("No speakers queue %1.").arg(queue));
    // These defaults stand for "not given". For a caller who is no moderator they are what
    // queueEnter gets, because arguments 2 and 3 are then not even read.
    int position = -1;
    std::optional<int> seconds;
    if (isModerator(caller.who.role)) {
        position = c.optionalInteger(2).value_or(-1);
        seconds = c.optionalInteger(3);
        // -1 means no limit, so it is the lowest value let through: -1 and 0 pass, -2 throws.
        if (seconds && *seconds < -1)
            throw ArgumentError(QStringLiteral("A speaking time is -1 or more."));
    } else {
        if (!m_tables.row(table::SpeakersQueue, queue)["Enabled"].toBool())
            throw Refused(QStringLiteral("The speakers queue is closed."));
        if (target.who.role == Role::Observer)
            throw Refused(QStringLiteral("Observers do not speak."));
    }
    return queueEnter(queue, target.id, position, seconds);
}

// The member ID is not looked up, so an ID that is no longer in the room causes no argument error
// here. The result is true whether or not the member was queued.
Value Room::removeRoomMemberFromQueue(Member& caller, const Call& c) {
    const int memberId = c.integer(0);
    const int queue = c.integer(1);
    requireSelfOrModerator(caller, memberId);
    queueLeave(queue, memberId);
    return true;
}

// Changes the time of the member who is speaking now, the first in the queue by position. Returns
// false when the queue has no speakers.
Value Room::setSpeakerTime(Member& caller, const Call& c) {
    requireModerator(caller);
    const int queue = c.integer(0);
    const int seconds = c.integer(1);
    if (seconds < -1)
        throw ArgumentError(QStringLiteral("A speaking time is -1 or more."));
    const QList<int> speakers = speakersOf(queue);
    if (speakers.isEmpty())
        return false;
    // The allowance is stored as well as started, so the value kept for this speaker row agrees
    // with the time now running. queueChanged comes last, when both are in place.
    m_allowance[speakers[0]] = seconds;
    startSpeaking(speakers[0], seconds);
    queueChanged(queue);
    return true;
}

Value Room::addSpeakersQueue(Member& caller, const Call& c) {
    requireModerator(caller);
    // The bound is tested before adding: with maxQueues at 4, the fourth queue is still made and
    // the fifth is refused.
    if (int(m_tables.rows(table::SpeakersQueue).size()) >= m_config.maxQueues)
        throw Refused(QStringLiteral("Too many speakers queues."));
    int channel = c.optionalInteger(0).value_or(0);
    // An unknown channel is not an error: the queue then goes to the first chat channel. Leaving
    // the argument out takes the same path unless a channel with ID 0 exists.
    if (!m_tables.contains(table::ChatChannel, channel))
        channel = m_tables.rows(table::ChatChannel).begin()->first;
    const int queue = addQueue(channel);
    return queue;
}

// ---- fields a member may change

Value Room::updateAnything(Member& caller, const Call& c) {
    enum class Who { Self, SelfOrModerator, Moderator, Administrator };
    struct Rule {
        int table;
        const char* field;
        Who who;
    };
    // The list of what members may change; a table and field pair that is not in it is refused. An
    // entry under Self or SelfOrModerator must belong to RoomMember, since the row ID is compared
    // with the caller's member ID.
    static const Rule rules[] = {
        {table::RoomMember, "Volume", Who::SelfOrModerator},
        {table::RoomMember, "NeedsLiveSupport", Who::Self},
        {table::RoomMember, "Bandwidth", Who::Self},
        {table::RoomMember, "RoomStatus", Who::Self},
        {table::RoomMember, "HandRaised", Who::SelfOrModerator},
        {table::RoomMember, "Muted", Who::Moderator},
        {table::SpeakersQueue, "DefaultSpeakerTime", Who::Moderator},
        {table::SpeakersQueue, "Enabled", Who::Moderator},
        {table::SpeakersQueue, "Name", Who::Moderator},
        {table::ChatChannel, "TextChatEnabled", Who::Moderator},
        {table::ChatChannel, "Name", Who::Moderator},
        {table::Room, "HandPollEnabled", Who::Moderator},
        {table::Room, "WhiteboardVisible", Who::Moderator},
        {table::Asset, "Name", Who::Moderator},
        {table::Asset, "ScreenPosition", Who::Moderator},
        {table::Settings, "DefaultSpeakerTime", Who::Administrator},
    };
    const QString tableText = c.text(0, 64);
    const int t = tableIndex(tableText);
    const int id = c.integer(1);
    const QString field = c.text(2, 64);
    const Value value = c.at(3);
    const Rule* rule = nullptr;
    for (const Rule& r : rules)
        if (r.table == t && field == QLatin1String(r.field))
            rule = &r;
    if (!rule)
        throw Refused(QStringLiteral("%1.%2 is not changed by members.").arg(tableText, field));
    switch (rule->who) {
    case Who::Self:
        if (id != caller.id)
            throw Refused(QStringLiteral("Only the member itself may change %1.").arg(field));
        break;
    case Who::SelfOrModerator:
        requireSelfOrModerator(caller, id);
        break;
    case Who::Moderator:
        requireModerator(caller);
        break;
    case Who::Administrator:
        if (caller.who.role != Role::Administrator)
            throw Refused(QStringLiteral("Only an administrator may change %1.").arg(field));
        break;
    }
    if (!m_tables.contains(t, id))
        throw ArgumentError(QStringLiteral("No %1 row %2.").arg(tableText).arg(id));
    // Conversion follows the type in the schema, so each field named in the rules must exist there
    // under the same name. A value that cannot be converted comes back undefined or null and is
    // refused.
    const Value converted = RoomTables::convert(roomSchema()[size_t(t)].field(field)->type, value);
    if (converted.isUndefined() || converted.isNull())
        throw ArgumentError(QStringLiteral("Bad value for %1.%2.").arg(tableText, field));
    // n is computed for every field but counts only for the numeric ones below. A speaker time may
    // run from -1, no limit, to 86400 seconds, which is one day; a volume of 100 passes and 101
    // does not.
    const int n = converted.toInt();
    if ((field == QLatin1String("Volume") && (n < 0 || n > 100)) ||
        (field == QLatin1String("Bandwidth") && n < 0) ||
        (field == QLatin1String("DefaultSpeakerTime") && (n < -1 || n > 86'400)) ||
        (field == QLatin1String("RoomStatus") && converted != Value("Occupied") &&
         converted != Value("Away")) ||
        (field == QLatin1String("Name") &&
         (converted.toString().isEmpty() || converted.toString().size() > m_config.maxNameLength)))
        throw ArgumentError(QStringLiteral("%1 out of range for %2.").arg(converted.toString(), field));
    // The rule lets a moderator touch another member's hand, but only to lower it: raising needs
    // the member itself and an open hand poll. Lowering works with the poll off as well.
    if (field == QLatin1String("HandRaised")) {
        if (converted.toBool() && !m_tables.rows(table::Room).begin()->second["HandPollEnabled"].toBool())
            throw Refused(QStringLiteral("The hand poll is off."));
        if (converted.toBool() && caller.id != id)
            throw Refused(QStringLiteral("Only the member itself raises its hand."));
    }
    m_tables.update(t, id, field, converted);
    // Closing the poll lowers every raised hand, so no hand stays up without a poll.
    // setHandPollEnabled keeps the same rule, and the two must stay in step.
    if (t == table::Room && field == QLatin1String("HandPollEnabled") && !converted.toBool())
        for (int member : m_tables.find(table::RoomMember, QStringLiteral("HandRaised"), true))
            setHand(member, false);
    return true;
}

// ---- hands, mute, chat

Value Room::setRoomMemberHandRaised(Member& caller, const Call& c) {
    Member& target = memberNamed(c, 0);
    const bool raised = c.boolean(1);
    if (raised) {
        if (target.id != caller.id)
            throw Refused(QStringLiteral("Only the member itself raises its hand."));
        if (caller.who.role == Role::Observer)
            throw Refused(QStringLiteral("Observers do not raise hands."));
        if (!m_tables.rows(table::Room).begin()->second["HandPollEnabled"].toBool())
            throw Refused(QStringLiteral("The hand poll is off."));
    } else {
        requireSelfOrModerator(caller, target.id);
    }
    setHand(target.id, raised);
    return true;
}

// The flag is read from argument 1, and argument 0 is not used. The flag is updated first and the
// hands follow, in the order in which members will see the changes.
Value Room::setHandPollEnabled(Member& caller, const Call& c) {
    requireModerator(caller);
    const bool on = c.boolean(1);
    const int room = m_tables.rows(table::Room).begin()->first;
    m_tables.update(table::Room, room, QStringLiteral("HandPollEnabled"), on);
    if (!on)
        for (int member : m_tables.find(table::RoomMember, QStringLiteral("HandRaised"), true))
            setHand(member, false);
    return true;
}

Value Room::setRoomMemberMuted(Member& caller, const Call& c) {
    requireModerator(caller);
    Member& target = memberNamed(c, 0);
    m_tables.update(table::RoomMember, target.id, QStringLiteral("Muted"), c.boolean(1));
    return true;
}

// Adds a chat line after checking the sender, the channel, the sender's link to it and whether
// chat is on. Moderators may write without a link and while text chat is off, but still only under
// their own ID.
Value Room::sendTextMessage(Member& caller, const Call& c) {
    const int memberId = c.integer(0);
    const int channel = c.integer(1);
    const QString text = c.text(2, m_config.maxChatLength);
    if (memberId != caller.id)
        throw Refused(QStringLiteral("A member writes under its own name only."));
    if (!m_tables.contains(table::ChatChannel, channel))
        throw ArgumentError(QStringLiteral("No chat channel %1.").arg(channel));
    const bool moderator = isModerator(caller.who.role);
    bool linked = false;
    // A member can be linked to several channels, so all its links are examined until one names
    // this channel.
    for (int link : m_tables.find(table::RoomMember_ChatChannel, QStringLiteral("RoomMemberID"), caller.id))
        linked =
            linked || m_tables.row(table::RoomMember_ChatChannel, link)["ChatChannelID"].toInt() == channel;
    if (!linked && !moderator)
        throw Refused(QStringLiteral("Not a member of chat channel %1.").arg(channel));
    if (!m_tables.row(table::ChatChannel, channel)["TextChatEnabled"].toBool() && !moderator)
        throw Refused(QStringLiteral("Text chat is off in this channel."));
    // Time is an AMF date taken from the platform clock, while assets and recordings store now(),
    // in seconds. The sender's screen name is copied into the row next to its ID.
    const int id =
        m_tables.add(table::TextMessage, {{"Name", caller.who.screenName},
                                          {"Time", Value::date(double(platform::Clock::instance().now()))},
                                          {"Message", text},
                                          {"ChatChannelID", channel},
                                          {"RoomMemberID", caller.id}});
    // Trims the channel to its history limit from the front of the list. With a limit of 3 and 5
    // lines, i = 0 and 1 are removed and 2 + 3 < 5 ends the loop. The list is a snapshot, so
    // removing rows does not shift the indexes.
    QList<int> lines = m_tables.find(table::TextMessage, QStringLiteral("ChatChannelID"), channel);
    for (qsizetype i = 0; i + m_config.chatHistoryLimit < lines.size(); ++i)
        m_tables.remove(table::TextMessage, lines[i]);
    return id;
}

Value Room::clearTextChat(Member& caller, const Call& c) {
    requireModerator(caller);
    const int channel = c.integer(0);
    for (int line : m_tables.find(table::TextMessage, QStringLiteral("ChatChannelID"), channel))
        m_tables.remove(table::TextMessage, line);
    return true;
}

// Opens a private chat channel for two members and links both to it. The channel row comes first
// because both links need its ID; the request flag of the supportee is cleared last. Returns the
// channel ID.
Value Room::openLiveSupportChat(Member& caller, const Call& c) {
    requireModerator(caller);
    Member& supportee = memberNamed(c, 0);
    Member& supporter = memberNamed(c, 1);
    const int room = m_tables.rows(table::Room).begin()->first;
    const int channel = m_tables.add(
        table::ChatChannel,
        {{"Name", "Live support"}, {"Type", "LiveSupport"}, {"RoomID", room}, {"TextChatEnabled", true}});
    // The supportee's link first: a client flags the supportee when the supporter's link comes.
    m_tables.add(table::RoomMember_ChatChannel,
                 {{"RoomMemberID", supportee.id}, {"ChatChannelID", channel}, {"Type", kSupportee}});
    m_tables.add(table::RoomMember_ChatChannel,
                 {{"RoomMemberID", supporter.id}, {"ChatChannelID", channel}, {"Type", kSupporter}});
    m_tables.update(table::RoomMember, supportee.id, QStringLiteral("NeedsLiveSupport"), false);
    return channel;
}

// Takes the named supporter out of each live support channel in which the other member is the
// supportee, and drops a channel once no supporter is left. With supporters 5 and 6, closing for 5
// keeps the channel, and closing for 6 then removes it. Having nothing to close still returns
// true.
Value Room::closeLiveSupportChat(Member& caller, const Call& c) {
    requireModerator(caller);
    const int supportee = c.integer(0);
    const int supporter = c.integer(1);
    for (int link : m_tables.find(table::RoomMember_ChatChannel, QStringLiteral("RoomMemberID"), supportee)) {
        const Value l = m_tables.row(table::RoomMember_ChatChannel, link);
        if (l["Type"] != Value(kSupportee))
            continue;
        const int channel = l["ChatChannelID"].toInt();
        int supporters = 0;
        for (int other :
             m_tables.find(table::RoomMember_ChatChannel, QStringLiteral("ChatChannelID"), channel)) {
            const Value o = m_tables.row(table::RoomMember_ChatChannel, other);
            // Only supporters are counted. The supportee's own link must not keep the channel
            // alive.
            if (o["Type"] != Value(kSupporter))
                continue;
            if (o["RoomMemberID"].toInt() == supporter)
                m_tables.remove(table::RoomMember_ChatChannel, other);
            else
                ++supporters;
        }
        if (supporters == 0)
            m_tables.remove(table::ChatChannel, channel);
    }
    return true;
}

// ---- assets, cursors, whiteboard

Value Room::showAsset(Member& caller, const Call& c) {
    requireModerator(caller);
    const QString type = c.text(1, 16);
    if (type != QLatin1String("Video") && type != QLatin1String("Image") && type != QLatin1String("Web"))
        throw ArgumentError(QStringLiteral("An asset is a Video, an Image or a Web page."));
    const QString url = c.text(2, kMaxUrl);
    const QString name = c.given(3) ? c.text(3, kMaxUrl) : url;
    const int room = m_tables.rows(table::Room).begin()->first;
    return m_tables.add(
        table::Asset,
        {{"Name", name}, {"Type", type}, {"Url", url}, {"OpenTimeStamp", now()}, {"RoomID", room}});
}

Value Room::hideAsset(Member& caller, const Call& c) {
    const int asset = c.integer(0);
    // Every member's video window sends this when it closes; only a moderator's hides the asset.
    if (!isModerator(caller.who.role))
        return false;
    // A false result instead of an error keeps the routine closing of a window by an ordinary
    // member from looking like a failed call.
    m_tables.remove(table::Asset, asset);
    return true;
}

// A member has at most one cursor: a second request returns false and adds nothing, while the
// first returns the ID of the new row.
Value Room::showCursor(Member& caller, const Call& c) {
    Member& target = memberNamed(c, 0);
    requireSelfOrModerator(caller, target.id);
    if (!m_tables.find(table::Cursor, QStringLiteral("RoomMemberID"), target.id).isEmpty())
        return false;
    const int room = m_tables.rows(table::Room).begin()->first;
    return m_tables.add(table::Cursor,
                        {{"Name", target.who.screenName}, {"RoomMemberID", target.id}, {"RoomID", room}});
}

Value Room::setCursorPosition(Member& caller, const Call& c) {
    const int memberId = c.integer(0);
    const int x = c.integer(1);
    const int y = c.integer(2);
    requireSelfOrModerator(caller, memberId);
    // Without a shown cursor the loop does nothing and the call still returns true, so a position
    // that arrives after hideCursor is harmless. X and Y are two updates but leave in the same
    // flush.
    for (int cursor : m_tables.find(table::Cursor, QStringLiteral("RoomMemberID"), memberId)) {
        m_tables.update(table::Cursor, cursor, QStringLiteral("X"), x);
        m_tables.update(table::Cursor, cursor, QStringLiteral("Y"), y);
    }
    return true;
}

Value Room::hideCursor(Member& caller, const Call& c) {
    const int memberId = c.integer(0);
    requireSelfOrModerator(caller, memberId);
    for (int cursor : m_tables.find(table::Cursor, QStringLiteral("RoomMemberID"), memberId))
        m_tables.remove(table::Cursor, cursor);
    return true;
}

Value Room::showWhiteboard(Member& caller, const Call& c) {
    requireModerator(caller);
    const bool visible = c.boolean(1);
    m_tables.update(table::Room, m_tables.rows(table::Room).begin()->first,
                    QStringLiteral("WhiteboardVisible"), visible);
    return true;
}

Value Room::drawLine(Member& caller, const Call& c) {
    requireModerator(caller);
    // On the wire: x, y, colour, whether a new line starts here, then the room.
    const int x = c.integer(0);
    const int y = c.integer(1);
    const int color = c.integer(2);
    const bool start = c.boolean(3);
    const int room = m_tables.rows(table::Room).begin()->first;
    // One row is one point, and the start flag tells whether it begins a new line or continues the
    // last one. The room argument is not read; the row gets the ID of this room's own Room row.
    const int id = m_tables.add(
        table::Whiteboard, {{"X", x}, {"Y", y}, {"RoomID", room}, {"Color", color}, {"StartDrawing", start}});
    // points must refer to the live rows, not to a copy: each removal shrinks it, and that is what
    // ends the loop. Points go from the front of the table until the limit holds.
    const auto& points = m_tables.rows(table::Whiteboard);
    while (int(points.size()) > m_config.maxWhiteboardPoints)
        m_tables.remove(table::Whiteboard, points.begin()->first);
    return id;
}

// ---- devices, bandwidth, streams

Value Room::addDevice(Member& caller, const Call& c, int t) {
    Member& target = memberNamed(c, 0);
    requireSelfOrModerator(caller, target.id);
    const QString name = c.text(1, kMaxDeviceName);
    const bool selected = c.given(2) ? c.boolean(2) : false;
    // Tested before adding, so a member with 15 devices in this table gets its sixteenth, and one
    // with 16 is refused.
    if (m_tables.find(t, QStringLiteral("RoomMemberID"), target.id).size() >= kMaxDevices)
        throw Refused(QStringLiteral("Too many devices."));
    return m_tables.add(t, {{"Name", name}, {"Selected", selected}, {"RoomMemberID", target.id}});
}

// Replaces a member's whole device list in table t, for updateMicList and updateCamList. Even a
// moderator may not do this for someone else. An empty list is valid and removes all the member's
// devices of that kind.
Value Room::replaceDevices(Member& caller, const Call& c, int t) {
    Member& target = memberNamed(c, 0);
    if (target.id != caller.id)
        throw Refused(QStringLiteral("A member reports its own devices only."));
    const Value list = c.at(1);
    if (!list.isArray() || list.size() > kMaxDevices)
        c.bad(1, "a list of at most 16 devices");
    // The whole list is checked and copied before any row is touched. Since call() keeps changes
    // made before an error, a bad record found halfway through would otherwise leave the member
    // with its old devices gone.
    QList<std::pair<QString, bool>> devices;
    for (const Value& d : list.elements()) {
        const Value name = d["Name"];
        if (!d.hasMembers() || !name.isString() || name.toString().size() > kMaxDeviceName ||
            !(d["Selected"].isBool() || d["Selected"].isNullOrUndefined()))
            c.bad(1, "a list of {Name, Selected} records");
        devices.append({name.toString(), d["Selected"].toBool()});
    }
    for (int old : m_tables.find(t, QStringLiteral("RoomMemberID"), target.id))
        m_tables.remove(t, old);
    for (const auto& [name, selected] : devices)
        m_tables.add(t, {{"Name", name}, {"Selected", selected}, {"RoomMemberID", target.id}});
    return true;
}

Value Room::addMic(Member& caller, const Call& c) {
    return addDevice(caller, c, table::Mic);
}
Value Room::addCam(Member& caller, const Call& c) {
    return addDevice(caller, c, table::Cam);
}
Value Room::updateMicList(Member& caller, const Call& c) {
    return replaceDevices(caller, c, table::Mic);
}
Value Room::updateCamList(Member& caller, const Call& c) {
    return replaceDevices(caller, c, table::Cam);
}

// This call and the two after it change no table: they queue a command for the target member,
// which the flush at the end of call() sends after any pending changes.
Value Room::sendMicAndCamList(Member& caller, const Call& c) {
    Member& target = memberNamed(c, 0);
    requireSelfOrModerator(caller, target.id);
    command(target, QStringLiteral("SendMicAndCamList"));
    return true;
}

Value Room::checkRoomMemberBandwidth(Member& caller, const Call& c) {
    Member& target = memberNamed(c, 0);
    requireSelfOrModerator(caller, target.id);
    command(target, QStringLiteral("CheckBandwidth"));
    return true;
}

Value Room::resetRoomMemberStream(Member& caller, const Call& c) {
    Member& target = memberNamed(c, 0);
    requireSelfOrModerator(caller, target.id);
    command(target, QStringLiteral("ResetStream"));
    return true;
}

// ---- leaving

Value Room::ejectRoomMember(Member& caller, const Call& c) {
    Member& target = memberNamed(c, 0);
    if (target.id == caller.id) {
        // Leaving: the member's rows go, and so does its connection once this call is answered
        // (a connection outside the member list must not go on getting the room's media).
        QPointer<ServerClient> client = caller.client;
        // The connection was copied above because caller is gone after this. The disconnect is
        // queued to the event loop so that call() can still return its answer first; if the client
        // object is destroyed before then, Qt drops the queued call.
        removeMember(caller);
        if (client)
            QMetaObject::invokeMethod(
                client, [client] { platform::guarded("room self-eject", [&] { client->disconnect(); }); },
                Qt::QueuedConnection);
        return true;
    }
    requireModerator(caller);
    if (target.who.role == Role::Administrator && caller.who.role != Role::Administrator)
        throw Refused(QStringLiteral("Only an administrator ejects an administrator."));
    // Sending may end any member's connection (one whose queue is past its bound) and with it the
    // member: nothing read before the flush is used after it.
    const int targetId = target.id;
    QPointer<ServerClient> client = target.client;
    // The command is flushed while the target is still a member, because command() works through
    // its Member record. Only then do its rows go, and the connection itself follows after
    // ejectGraceMs.
    command(target, QStringLiteral("Disconnect"));
    flush();
    if (Member* still = memberById(targetId))
        removeMember(*still);
    if (client)
        platform::Timer::singleShot(m_config.ejectGraceMs, client, [client] {
            if (client)
                client->disconnect();
        });
    return true;
}

// Tells all members to disconnect, the caller included, then removes them one by one and ends each
// connection after ejectGraceMs. The caller's role is read before the first flush, as caller may
// be gone afterwards.
Value Room::closeRoom(Member& caller, const Call&) {
    if (caller.who.role != Role::Administrator)
        throw Refused(QStringLiteral("Only an administrator closes the room."));
    for (Member* m : members())
        command(*m, QStringLiteral("Disconnect"));
    flush();
    // The IDs are collected after the flush, since sending may already have ended some members.
    // Each is looked up again in the loop for the same reason.
    QList<int> ids;
    for (Member* m : members())
        ids.append(m->id);
    for (int id : std::as_const(ids)) { // by ID: each removal may send, and sending may end others
        Member* m = memberById(id);
        if (!m)
            continue;
        QPointer<ServerClient> client = m->client;
        removeMember(*m);
        if (client)
            platform::Timer::singleShot(m_config.ejectGraceMs, client, [client] {
                if (client)
                    client->disconnect();
            });
    }
    return true;
}

// ---- recordings

Value Room::startRoomRecording(Member& caller, const Call& c) {
    requireModerator(caller);
    const QString name = c.text(1, 100);
    // Names are compared only with the logs still kept, so the name of a log dropped for space can
    // be used again.
    for (const RecordingLog& log : m_recordings) {
        if (log.open)
            throw Refused(QStringLiteral("The room is being recorded already."));
        if (log.name == name)
            throw ArgumentError(QStringLiteral("There is a recording named %1 already.").arg(name));
    }
    const double start = now();
    const int room = m_tables.rows(table::Room).begin()->first;
    const int recording = m_tables.add(table::Recording, {{"Name", name},
                                                          {"EventFileName", name + QStringLiteral(".events")},
                                                          {"RoomID", room},
                                                          {"StartTime", start}});
    // The queue streams are recorded as their speakers publish them, under their own names.
    for (const auto& [id, stream] : m_tables.rows(table::FMSStream))
        m_tables.add(table::FMSStreamRecording, {{"Name", stream["Name"]},
                                                 {"StartTime", start},
                                                 {"FMSStreamID", id},
                                                 {"RecordingID", recording}});
    // The new rows must go out before the log opens. The key frame below already contains them,
    // and flushing later would put the same changes into the log a second time.
    flush();
    // Makes room by dropping the oldest log: with a maximum of 5 and 5 kept, one goes and the new
    // one makes 5 again. It cannot be an open one, because the loop above refuses to start while
    // one is open.
    if (int(m_recordings.size()) >= m_config.maxRecordings)
        m_recordings.erase(m_recordings.begin());
    RecordingLog log;
    log.name = name;
    log.recordingId = recording;
    log.open = true;
    // The key frame is taken for recipient -1 and not for the caller, so the log does not hold the
    // caller's personal view of the tables.
    log.records = keyFrameFor(-1);
    m_recordings.push_back(std::move(log));
    return recording;
}

// Stamps the same stop time on the recording and on its stream rows, then closes the log. The log
// itself is kept for later playback; the result is false if nothing was being recorded.
Value Room::stopRoomRecording(Member& caller, const Call&) {
    requireModerator(caller);
    for (RecordingLog& log : m_recordings) {
        if (!log.open)
            continue;
        const double stop = now();
        m_tables.update(table::Recording, log.recordingId, QStringLiteral("StopTime"), stop);
        for (int r : m_tables.find(table::FMSStreamRecording, QStringLiteral("RecordingID"), log.recordingId))
            m_tables.update(table::FMSStreamRecording, r, QStringLiteral("StopTime"), stop);
        flush();
        // Closed only after the flush, so that the stop times just written can still reach the
        // log.
        log.open = false;
        return true;
    }
    return false;
}

// The work is done in recordingData, which also serves the playback connection and reports failure
// in its result. Inside a room call, failure has to be an exception, so the description is
// rethrown here and call() turns it back into an error result. getStreamLength does the same.
Value Room::getRecordingData(Member&, const Call& c) {
    const CallResult r = recordingData(c.args);
    if (!r.ok)
        throw ArgumentError(r.value["description"].toString());
    return r.value;
}

Value Room::getStreamLength(Member&, const Call& c) {
    const CallResult r = streamLength(c.args);
    if (!r.ok)
        throw ArgumentError(r.value["description"].toString());
    return r.value;
}

} // namespace standin::media
