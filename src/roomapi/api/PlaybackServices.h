#pragma once

#include "platform/core/Observable.h"

#include <QObject>

namespace roomapi {

class HalvexAPI;

// Playback of a recorded session: the played recording's length, position, start offset and pause
// state (seconds).
class PlaybackServices : public QObject, public platform::Observable {
    Q_OBJECT
    Q_PROPERTY(double RecordingLength READ RecordingLength NOTIFY RecordingLengthChanged)
    Q_PROPERTY(double RecordingOffset READ RecordingOffset NOTIFY RecordingOffsetChanged)
    Q_PROPERTY(double RecordingStartOffset READ RecordingStartOffset WRITE setRecordingStartOffset NOTIFY
                   RecordingStartOffsetChanged)
    Q_PROPERTY(bool Paused READ Paused NOTIFY PausedChanged)
public:
    explicit PlaybackServices(HalvexAPI& api) : m_api(api) {}

    double RecordingLength() const { return m_recordingLength; }
    double RecordingOffset() const { return m_recordingOffset; }
    // Where played recorded streams start.
    double RecordingStartOffset() const { return m_recordingStartOffset; }
    void setRecordingStartOffset(double seconds) {
        writeProperty(this, m_recordingStartOffset, seconds, "RecordingStartOffset",
                      &PlaybackServices::RecordingStartOffsetChanged);
    }
    bool Paused() const { return m_paused; }

signals:
    void RecordingLengthChanged();
    void RecordingOffsetChanged();
    void RecordingStartOffsetChanged();
    void PausedChanged();

private:
    [[maybe_unused]] HalvexAPI& m_api;
    double m_recordingLength = 0;
    double m_recordingOffset = 0;
    double m_recordingStartOffset = 0;
    bool m_paused = false;
};

} // namespace roomapi
