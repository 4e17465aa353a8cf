#pragma once

#include "platform/amf/Value.h"
#include "platform/core/Observable.h"

#include <QObject>
#include <functional>
#include <map>
#include <optional>

namespace roomapi {

class HalvexAPI;

// Replays a recording's row-event log into the room database in step with the played stream,
// through the bulk operation it is given (the incoming UpdateEventBulk). A mirror of the rows
// replayed so far lets a seek rebuild the whole database as one key frame.
class PlaybackEventServices : public QObject, public platform::Observable {
    Q_OBJECT
    Q_PROPERTY(int RecordingID READ RecordingID WRITE setRecordingID NOTIFY RecordingIDChanged)
    Q_PROPERTY(QString DefaultStreamName READ DefaultStreamName WRITE setDefaultStreamName NOTIFY
                   DefaultStreamNameChanged)
    Q_PROPERTY(
        double StreamStartTime READ StreamStartTime WRITE setStreamStartTime NOTIFY StreamStartTimeChanged)
public:
    using Fire = std::function<void(const platform::amf::Value& events)>;
    // Per table name, row ID to a copy of the row's record.
    using Mirror = std::map<QString, std::map<int, platform::amf::Value>>;

    PlaybackEventServices(HalvexAPI& api, Fire fire);

    // Loads a recording's log (row event records in order) and replays it to its first time.
    void Initialize(const platform::amf::Value& log, const QString& recordingName);
    // The next step rebuilds the database from the mirror, replaying from the first record.
    void Seek();
    // The replay step at `seconds`; without a loaded log (every live room) it does nothing.
    void CheckAndFireEvents(double seconds);

    int RecordingID() const { return m_recordingID; }
    void setRecordingID(int id);
    const QString& DefaultStreamName() const { return m_defaultStreamName; }
    void setDefaultStreamName(const QString& name);
    double StreamStartTime() const { return m_streamStartTime; }
    void setStreamStartTime(double seconds);

    bool hasLog() const { return m_log.has_value(); }
    const Mirror& mirror() const { return m_mirror; }

signals:
    void RecordingIDChanged();
    void DefaultStreamNameChanged();
    void StreamStartTimeChanged();

private:
    void mirrorRecord(const platform::amf::Value& record);
    platform::amf::Value keyFrame() const;

    HalvexAPI& m_api;
    Fire m_fire;
    std::optional<QList<platform::amf::Value>> m_log;
    qsizetype m_position = 0;
    bool m_keyFrame = false;
    Mirror m_mirror;
    QString m_recordingName;
    int m_recordingID = 0;
    QString m_defaultStreamName;
    double m_streamStartTime = 0;
};

} // namespace roomapi
