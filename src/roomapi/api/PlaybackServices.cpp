/*
 * Starts a recording by chaining two server requests, first the event log and then the stream
 * length, and copies the played stream's clock into observable properties. The log goes to the
 * event services, whose default stream name then decides which length is asked for. Seek,
 * TogglePause and poll each look up the playback stream anew and do nothing while there is none.
 */
#include "roomapi/api/PlaybackServices.h"

#include "platform/core/Logging.h"
#include "roomapi/api/HalvexAPI.h"

namespace roomapi {

using platform::amf::Value;

PlaybackServices::PlaybackServices(HalvexAPI& api) : m_api(api), m_poll(kPollMs) {
    m_poll.onTimeout([this] { poll(); });
    m_watchers.add(platform::ChainWatcher::bindSetter(&api, QStringLiteral("ConnectedPlayback"),
                                                      [this](const QVariant& on) {
                                                          if (on.toBool())
                                                              m_poll.start();
                                                          else
                                                              m_poll.stop();
                                                      }));
}

PlaybackServices::~PlaybackServices() {
    // The watchers go first, so that a change of ConnectedPlayback cannot start the timer again
    // once it is stopped.
    m_watchers.clear();
    m_poll.stop();
}

void PlaybackServices::PlayRecording(const QString& name) {
    // Kept because the answer arrives later and Initialize needs the name along with the log.
    m_recordingName = name;
    // No fault handler: a fault answer changes nothing.
    m_api.OutAPI()->GetRecordingData(name, [this](const Value& records) { onRecordingData(records); });
}

void PlaybackServices::onRecordingData(const Value& records) {
    PlaybackEventServices* events = m_api.PlaybackEventSvcs();
    events->Initialize(records, m_recordingName);
    // Read only after Initialize has taken the log. Without a name there is no stream to measure,
    // and RecordingLength keeps its former value.
    if (events->DefaultStreamName().isEmpty())
        return;
    m_api.OutAPI()->GetStreamLength(events->DefaultStreamName(),
                                    [this](const Value& length) { onStreamLength(length); });
}

void PlaybackServices::onStreamLength(const Value& seconds) {
    // The length counts from the start offset: a stream of 3600 with an offset of 120 gives 3480.
    // The offset is read when the answer arrives, so it must be set before then.
    setRecordingLength(seconds.toDouble() - m_recordingStartOffset);
}

void PlaybackServices::Seek(double seconds) {
    QueueNetStream* stream = m_api.NetStreamSvcs()->PlaybackStream();
    if (!stream || !stream->netStream())
        return;
    stream->netStream()->seek(seconds);
    // The replayed rows belong to the old position, so the event services have to learn of the
    // jump as well.
    m_api.PlaybackEventSvcs()->Seek();
}

void PlaybackServices::TogglePause() {
    QueueNetStream* stream = m_api.NetStreamSvcs()->PlaybackStream();
    if (!stream || !stream->netStream())
        return;
    if (m_paused)
        stream->netStream()->resume();
    else
        stream->netStream()->pause();
    setPaused(!m_paused);
}

void PlaybackServices::poll() {
    QueueNetStream* stream = m_api.NetStreamSvcs()->PlaybackStream();
    if (stream && stream->netStream())
        setRecordingOffset(stream->netStream()->time());
}

void PlaybackServices::setRecordingStartOffset(double seconds) {
    writeProperty(this, m_recordingStartOffset, seconds, "RecordingStartOffset",
                  &PlaybackServices::RecordingStartOffsetChanged);
}

void PlaybackServices::setRecordingLength(double seconds) {
    writeProperty(this, m_recordingLength, seconds, "RecordingLength",
                  &PlaybackServices::RecordingLengthChanged);
}

void PlaybackServices::setRecordingOffset(double seconds) {
    writeProperty(this, m_recordingOffset, seconds, "RecordingOffset",
                  &PlaybackServices::RecordingOffsetChanged);
}

void PlaybackServices::setPaused(bool paused) {
    writeProperty(this, m_paused, paused, "Paused", &PlaybackServices::PausedChanged);
}

} // namespace roomapi
