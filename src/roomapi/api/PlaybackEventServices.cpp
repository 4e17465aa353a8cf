/*
 * Replays a recorded session's log of row events against a moving time. Initialize rewrites the
 * log for this playback and runs the first step; later calls of CheckAndFireEvents fire the
 * records that have come due and keep a mirror of the tables. After Seek the next step replays the
 * log into the mirror alone, then fires the resulting state as one key frame. Log, position and
 * mirror are shared by these steps and must move together.
 */
#include "roomapi/api/PlaybackEventServices.h"

#include "platform/core/Clock.h"
#include "roomapi/api/HalvexAPI.h"
#include "roomapi/datamodel/RoomState.h"

namespace roomapi {

using platform::amf::Value;

namespace {

const QString kTableName = QStringLiteral("TableName");
const QString kID = QStringLiteral("ID");
const QString kKey = QStringLiteral("Key");
const QString kValue = QStringLiteral("Value");
const QString kTimeStamp = QStringLiteral("TimeStamp");

bool present(const Value& record, const QString& field) {
    return !record[field].isNullOrUndefined();
}

// An add record has an ID and a value but no key; with a key it would change one field.
bool isAdd(const Value& r) {
    return present(r, kID) && present(r, kValue) && !present(r, kKey);
}

// The mirror keeps its own copies: the log's values are shared nodes that the database may alter.
Value deepCopy(const Value& v) {
    if (v.isObject() || v.isEcmaArray()) {
        QList<Value::Member> members;
        for (const auto& [key, member] : v.members())
            members.append({key, deepCopy(member)});
        return v.isObject() ? Value::object(members) : Value::ecmaArray(members);
    }
    if (v.isArray()) {
        QList<Value> dense;
        for (const Value& e : v.elements())
            dense.append(deepCopy(e));
        // An AMF array can have named members beside its dense part; both are copied.
        QList<Value::Member> associative;
        for (const auto& [key, member] : v.members())
            associative.append({key, deepCopy(member)});
        return Value::array(dense, associative);
    }
    return v;
}

Value now() {
    return Value::date(double(platform::Clock::instance().now()));
}

} // namespace

PlaybackEventServices::PlaybackEventServices(HalvexAPI& api, Fire fire)
    : m_api(api), m_fire(std::move(fire)) {}

void PlaybackEventServices::Initialize(const Value& log, const QString& recordingName) {
    m_mirror.clear();
    m_recordingName = recordingName;
    const QList<Value> records = log.elements();

    // Stays -1 when no add record of the Recording table has this name.
    int recordingID = -1;
    for (const Value& r : records) {
        if (r[kTableName].toString() == QLatin1String("Recording") && isAdd(r) &&
            r[kValue]["Name"].toString() == recordingName) {
            recordingID = r[kID].toInt();
            break;
        }
    }
    setRecordingID(recordingID);

    std::map<int, QString> recorded; // stream ID -> recorded stream name
    for (const Value& r : records)
        if (r[kTableName].toString() == QLatin1String("FMSStreamRecording") && isAdd(r) &&
            r[kValue]["RecordingID"].toInt() == recordingID)
            recorded[r[kValue]["FMSStreamID"].toInt()] = r[kValue]["Name"].toString();
    auto recordedName = [&recorded](int streamID) -> Value {
        auto it = recorded.find(streamID);
        return it == recorded.end() ? Value::null() : Value(it->second);
    };
    // The played queue streams then play the recorded streams.
    for (const Value& r : records)
        if (r[kTableName].toString() == QLatin1String("FMSStream") && isAdd(r)) {
            // The row shares its node with the log, so set changes the log's own record; a stream
            // without a recording gets a null name.
            Value row = r[kValue];
            row.set(QStringLiteral("Name"), recordedName(row[kID].toInt()));
        }
    const Value defaultName = recordedName(1);
    setDefaultStreamName(defaultName.isNull() ? QString() : defaultName.toString());

    for (const Value& r : records) {
        Value record = r;
        // Recorded times become the present time, in single-field changes and in whole rows alike.
        if (record[kKey].toString() == QLatin1String("Time"))
            record.set(kValue, now());
        else if (isAdd(record) && record[kValue].contains(QStringLiteral("Time")) &&
                 !record[kValue]["Time"].isNullOrUndefined()) {
            Value row = record[kValue];
            row.set(QStringLiteral("Time"), now());
        }
    }

    // Set once the rewriting is done, since CheckAndFireEvents does nothing without a log. An
    // empty log leaves the start time as it was.
    m_log = records;
    if (!records.isEmpty())
        setStreamStartTime(records.first()[kTimeStamp].toDouble());
    m_position = 0;
    CheckAndFireEvents(m_streamStartTime);
}

void PlaybackEventServices::Seek() {
    m_keyFrame = true;
    m_position = 0;
}

void PlaybackEventServices::CheckAndFireEvents(double seconds) {
    if (!m_log)
        return;
    // Stops at the first later record, so the log must be in time order: with stamps 10, 12 and
    // 15, a first call with 12 takes two records and leaves position 2.
    while (m_position < m_log->size() && (*m_log)[m_position][kTimeStamp].toDouble() <= seconds) {
        const Value record = (*m_log)[m_position];
        mirrorRecord(record);
        // Moved on before firing, so an error raised by m_fire doesn't make the next call fire the
        // same record again.
        ++m_position;
        if (!m_keyFrame)
            m_fire(Value::array({record}));
    }
    if (m_keyFrame) {
        m_keyFrame = false;
        // The room is emptied first, since the key frame holds the full state and not a
        // difference.
        m_api.Room()->Clear();
        m_fire(keyFrame());
    }
    // Server time follows the recording.
    m_api.InAPI()->TimeStamp(seconds);
}

Value PlaybackEventServices::keyFrame() const {
    QList<Value> records;
    for (const QString& table : RoomState::TopDownTableList()) {
        // A record with a table name alone is the clear form, as in mirrorRecord, and goes out
        // even for a table with no rows. A table holding row 3 gives the clear record, then ID 3
        // with its value.
        records.append(Value::object({{kTableName, table}}));
        auto it = m_mirror.find(table);
        if (it == m_mirror.end())
            continue;
        for (const auto& [id, row] : it->second)
            records.append(Value::object({{kTableName, table}, {kID, id}, {kValue, deepCopy(row)}}));
    }
    return Value::array(records);
}

void PlaybackEventServices::mirrorRecord(const Value& record) {
    auto& rows = m_mirror[record[kTableName].toString()];
    const bool id = present(record, kID), key = present(record, kKey), value = present(record, kValue);
    if (!id && !key && !value) {
        rows.clear();
    } else if (id && value && !key) {
        rows[record[kID].toInt()] = deepCopy(record[kValue]);
    } else if (id && !key && !value) {
        rows.erase(record[kID].toInt());
    } else if (id && key && value) {
        // A field change for a row not in the mirror is dropped, and so are the remaining mixes,
        // such as a key without a value.
        auto it = rows.find(record[kID].toInt());
        if (it != rows.end())
            it->second.set(record[kKey].toString(), deepCopy(record[kValue]));
    }
}

void PlaybackEventServices::setRecordingID(int id) {
    writeProperty(this, m_recordingID, id, "RecordingID", &PlaybackEventServices::RecordingIDChanged);
}

void PlaybackEventServices::setDefaultStreamName(const QString& name) {
    writeProperty(this, m_defaultStreamName, name, "DefaultStreamName",
                  &PlaybackEventServices::DefaultStreamNameChanged);
}

void PlaybackEventServices::setStreamStartTime(double seconds) {
    writeProperty(this, m_streamStartTime, seconds, "StreamStartTime",
                  &PlaybackEventServices::StreamStartTimeChanged);
}

} // namespace roomapi
