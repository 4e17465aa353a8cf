#pragma once

#include "platform/core/Observable.h"
#include "roomapi/api/NetStreamClient.h"
#include "roomapi/api/QueueNetStream.h"

#include <QObject>
#include <map>
#include <memory>

namespace roomapi {

class HalvexAPI;
class SpeakersQueue;

// One played stream per speakers queue, made when the queue's row is set up and ended when it is
// destroyed; during a recorded-session playback queue 1 keeps one stream (PlaybackStream) across
// its rows.
class NetStreamServices : public QObject, public platform::Observable {
    Q_OBJECT
    Q_PROPERTY(roomapi::QueueNetStream* PlaybackStream READ PlaybackStream NOTIFY PlaybackStreamChanged)
public:
    explicit NetStreamServices(HalvexAPI& api);
    ~NetStreamServices() override;

    // Plays the queue's FMSStream name (live only, or from the playback start offset while
    // connected for playback) and receives audio and video. Null when there is nothing to play it
    // on: no open room connection, or a queue without a stream row.
    std::shared_ptr<QueueNetStream> CreateSpeakersQueueNetStream(SpeakersQueue& queue);
    void DestroySpeakersQueueNetStream(SpeakersQueue& queue, const std::shared_ptr<PlayedStream>& stream);

    QueueNetStream* PlaybackStream() const { return m_playbackStream.get(); }
    // The receiver of the data messages of a queue's current stream, by queue ID.
    NetStreamClient* clientOf(int queueID) const;

signals:
    void PlaybackStreamChanged();

private:
    std::shared_ptr<QueueNetStream> makeStream(SpeakersQueue& queue);

    HalvexAPI& m_api;
    std::shared_ptr<QueueNetStream> m_playbackStream;
    // Each queue's current stream, which owns the queue's receiver.
    std::map<int, std::weak_ptr<QueueNetStream>> m_streams;
};

} // namespace roomapi
