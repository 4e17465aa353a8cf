/*
 * Receives the calls the server makes by name and turns them into database updates, commands and
 * clock corrections. The connection side uses hasOperation and invoke; invoke unpacks the
 * arguments and calls the matching typed method. Row changes go to the room's UpdateState, singly
 * or in bulk, and commands go to the command services. The one state kept here is the offset
 * between server and local time, which TimeStamp sets and the two time conversions read.
 */
#include "roomapi/api/IncomingAPI.h"

#include "platform/core/Clock.h"
#include "platform/core/Error.h"
#include "platform/core/Logging.h"
#include "platform/core/UncaughtErrors.h"
#include "roomapi/api/BulkRecord.h"
#include "roomapi/api/HalvexAPI.h"
#include "roomapi/events/BandwidthEvent.h"

namespace roomapi {

using platform::amf::Value;

namespace {

// A list of records as the server sends it: an array, or a collection wrapping one.
QList<Value> recordList(const Value& list, const char* operation) {
    // A missing list counts as an empty one, while any other value that is not a list raises
    // FormatError.
    if (list.isNullOrUndefined())
        return {};
    if (list.isArray())
        return list.elements();
    if (const Value body = list.externalBody(); body.isArray())
        return body.elements();
    throw platform::FormatError(
        QStringLiteral("%1 expects a list, not %2").arg(QLatin1String(operation), list.toString()));
}

} // namespace

IncomingAPI::IncomingAPI(HalvexAPI& api) : m_api(api) {}

double IncomingAPI::localNow() {
    // Divides the clock reading by 1000, so 2500 gives 2.5; server times must use the same unit.
    return double(platform::Clock::instance().now()) / 1000.0;
}

void IncomingAPI::WhoAmI(int roomMemberID) {
    m_api.SetRoomMemberID(roomMemberID);
}

void IncomingAPI::TimeStamp(double serverTime) {
    // With server time 105 and local time 100 the offset is 5. At local 110 GetCurrentServerTime
    // gives 115, and ConvertServerToLocalTime(115) gives back 110.
    m_timeDifference = serverTime - localNow();
}

double IncomingAPI::GetCurrentServerTime() const {
    return localNow() + m_timeDifference;
}

double IncomingAPI::ConvertServerToLocalTime(double serverTime) const {
    return serverTime - m_timeDifference;
}

void IncomingAPI::UpdateEvent(int eventID, const QString& tableName, const Value& id, const Value& key,
                              const Value& value) {
    m_api.Room()->UpdateState(eventID, tableName, id, key, value);
}

void IncomingAPI::UpdateEventBulk(const Value& events) {
    const QList<Value> records = recordList(events, "UpdateEventBulk");
    bool keyFrame = false;
    {
        // Views catch up with the whole bulk before the key frame is announced.
        const RoomState::BulkScope bulk(*m_api.Room());
        for (qsizetype i = 0; i < records.size(); ++i) {
            try {
                const BulkRecord record(records[i]);
                if (record.isClear())
                    keyFrame = true;
                // Applied before the record itself, so code that runs during the update already
                // sees the corrected server time.
                if (!record.timeStamp().isNullOrUndefined())
                    TimeStamp(record.timeStamp().toDouble());
                UpdateEvent(record.eventID(), record.tableName(), record.id(), record.key(), record.value());
            } catch (...) {
                // The rest of the bulk is not applied, and it counts as no key frame.
                qCInfo(lcRoomApi).noquote()
                    << "IncomingAPI.UpdateEventBulk(): record" << i << "of" << records.size()
                    << "failed:" << platform::describeError(std::current_exception());
                // Leaves the method before the key frame step. If record 2 fails, records 0 and 1
                // have already been passed to the room and are not undone here.
                throw;
            }
        }
    }
    if (keyFrame)
        m_api.Room()->setKeyFrameLoaded(true);
}

void IncomingAPI::RunCommand(const Value& command) {
    m_api.CommandSvcs()->RunCommand(command);
}

void IncomingAPI::RunCommands(const Value& commands) {
    m_api.CommandSvcs()->RunCommands(commands);
}

void IncomingAPI::onBWDone(int bandwidth) {
    BandwidthEvent done(BandwidthEvent::DONE, bandwidth);
    dispatchEvent(done);
    // During playback the measured value is dispatched to listeners but not written to the
    // member's row.
    if (!m_api.ConnectedPlayback())
        m_api.OutAPI()->UpdateAnything(QStringLiteral("RoomMember"), m_api.RoomMemberID(),
                                       QStringLiteral("Bandwidth"), bandwidth);
}

bool IncomingAPI::hasOperation(const QString& name) const {
    // Must list the same names as the branches of invoke; a name missing there falls through and
    // returns an undefined value.
    static const QStringList names{
        QStringLiteral("WhoAmI"),          QStringLiteral("TimeStamp"),  QStringLiteral("UpdateEvent"),
        QStringLiteral("UpdateEventBulk"), QStringLiteral("RunCommand"), QStringLiteral("RunCommands"),
        QStringLiteral("onBWCheck"),       QStringLiteral("onBWDone"),   QStringLiteral("close")};
    return names.contains(name);
}

Value IncomingAPI::invoke(const QString& name, const QList<Value>& args) {
    // value() gives a default Value for a missing argument, so a call with too few arguments does
    // not read out of range.
    const Value first = args.value(0);
    if (name == QLatin1String("UpdateEvent")) {
        UpdateEvent(first.toInt(), args.value(1).toString(), args.value(2), args.value(3), args.value(4));
    } else if (name == QLatin1String("UpdateEventBulk")) {
        UpdateEventBulk(first);
    } else if (name == QLatin1String("WhoAmI")) {
        WhoAmI(first.toInt());
    } else if (name == QLatin1String("TimeStamp")) {
        TimeStamp(first.toDouble());
    } else if (name == QLatin1String("RunCommand")) {
        RunCommand(first);
    } else if (name == QLatin1String("RunCommands")) {
        RunCommands(first);
    } else if (name == QLatin1String("onBWCheck")) {
        return onBWCheck();
    } else if (name == QLatin1String("onBWDone")) {
        onBWDone(first.toInt());
    } else if (name == QLatin1String("close")) {
        close();
    }
    return Value();
}

} // namespace roomapi
