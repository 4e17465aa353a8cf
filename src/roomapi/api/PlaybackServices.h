#pragma once

#include "platform/amf/Value.h"
#include "platform/core/ChainWatcher.h"
#include "platform/core/Observable.h"
#include "platform/core/Timer.h"

#include <QObject>

namespace roomapi {

class HalvexAPI;

// Playback of a recorded session: asks the server for a recording's event log and stream length,
// and controls the shared played stream of queue 1. While connected for playback a 250 ms poll
// follows the stream's position (seconds).
class PlaybackServices : public QObject, public platform::Observable {
    Q_OBJECT
    Q_PROPERTY(double RecordingLength READ RecordingLength NOTIFY RecordingLengthChanged)
    Q_PROPERTY(double RecordingOffset READ RecordingOffset NOTIFY RecordingOffsetChanged)
    Q_PROPERTY(double RecordingStartOffset READ RecordingStartOffset WRITE setRecordingStartOffset NOTIFY
                   RecordingStartOffsetChanged)
    Q_PROPERTY(bool Paused READ Paused NOTIFY PausedChanged)
public:
    static constexpr int kPollMs = 250;

    explicit PlaybackServices(HalvexAPI& api);
    ~PlaybackServices() override;

    double RecordingLength() const { return m_recordingLength; }
    double RecordingOffset() const { return m_recordingOffset; }
    // Where played recorded streams start.
    double RecordingStartOffset() const { return m_recordingStartOffset; }
    void setRecordingStartOffset(double seconds);
    bool Paused() const { return m_paused; }
    const QString& recordingName() const { return m_recordingName; }
    bool isPolling() const { return m_poll.isActive(); }

    // Asks for the recording's log ("GetRecordingData"), then its default stream's length.
    void PlayRecording(const QString& name);
    // Both only with a playback stream.
    void Seek(double seconds);
    void TogglePause();

    // The server's answers (public so a recorded answer can be replayed).
    void onRecordingData(const platform::amf::Value& records);
    void onStreamLength(const platform::amf::Value& seconds);
    // One step of the position poll.
    void poll();

signals:
    void RecordingLengthChanged();
    void RecordingOffsetChanged();
    void RecordingStartOffsetChanged();
    void PausedChanged();

private:
    void setRecordingLength(double seconds);
    void setRecordingOffset(double seconds);
    void setPaused(bool paused);

    HalvexAPI& m_api;
    double m_recordingLength = 0;
    double m_recordingOffset = 0;
    double m_recordingStartOffset = 0;
    bool m_paused = false;
    QString m_recordingName;
    platform::Timer m_poll;
    platform::WatcherList m_watchers;
};

} // namespace roomapi
