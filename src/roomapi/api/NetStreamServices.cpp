/*
 * Opens a stream for a speakers queue and tracks it by queue ID. The caller owns the stream
 * through a shared pointer while the map here holds it weakly, so an entry can outlive its stream.
 * In playback, queue 1 is the exception: its stream is also owned here, handed out again for later
 * rows and left open on destroy.
 */
#include "roomapi/api/NetStreamServices.h"

#include "platform/core/Logging.h"
#include "roomapi/api/HalvexAPI.h"
#include "roomapi/datamodel/SpeakersQueue.h"

namespace roomapi {

namespace {
// The queue that a recorded session's playback shares.
constexpr int kPlaybackQueue = 1;
} // namespace

NetStreamServices::NetStreamServices(HalvexAPI& api) : m_api(api) {}

NetStreamServices::~NetStreamServices() = default;

NetStreamClient* NetStreamServices::clientOf(int queueID) const {
    auto it = m_streams.find(queueID);
    // The cast relies on makeStream giving each stream a NetStreamClient as its receiver; an
    // expired entry gives null.
    const auto stream = it == m_streams.end() ? nullptr : it->second.lock();
    return stream ? static_cast<NetStreamClient*>(stream->receiver()) : nullptr;
}

std::shared_ptr<QueueNetStream> NetStreamServices::CreateSpeakersQueueNetStream(SpeakersQueue& queue) {
    if (queue.ID() == kPlaybackQueue && m_api.ConnectedPlayback()) {
        if (m_playbackStream) {
            m_playbackStream->receiveAudio(true);
            m_playbackStream->receiveVideo(true);
            return m_playbackStream;
        }
        auto stream = makeStream(queue);
        if (stream) {
            // Swapped in before the signal, so listeners that read PlaybackStream already get the
            // new one.
            const std::shared_ptr<QueueNetStream> old = std::exchange(m_playbackStream, stream);
            emit PlaybackStreamChanged();
            notifyPropertyChange(this, "PlaybackStream", toVariant(static_cast<QObject*>(old.get())),
                                 toVariant(static_cast<QObject*>(stream.get())));
        }
        return stream;
    }
    return makeStream(queue);
}

std::shared_ptr<QueueNetStream> NetStreamServices::makeStream(SpeakersQueue& queue) {
    platform::rtmp::NetConnection* connection = m_api.NetConn();
    FMSStream* source = queue.FMSStream();
    if (!connection || !connection->isServerConnection() || !source) {
        qCDebug(lcRoomApi) << "NetStreamServices.CreateSpeakersQueueNetStream(): no stream for queue"
                           << queue.ID() << (source ? "without an open connection" : "without a stream row");
        return nullptr;
    }
    auto client = std::make_unique<NetStreamClient>(m_api, queue.shared<SpeakersQueue>());
    auto* ns = new platform::rtmp::NetStream(connection);
    // The last owner's release goes through releaseLater instead of a direct delete.
    std::shared_ptr<QueueNetStream> stream(new QueueNetStream(ns, std::move(client)),
                                           [](QueueNetStream* s) { releaseLater(s); });
    // Registered before play, so clientOf finds the receiver once messages come; a queue's earlier
    // entry is replaced.
    m_streams[queue.ID()] = stream;
    const double start = m_api.ConnectedPlayback() ? m_api.PlaybackSvcs()->RecordingStartOffset() : -1;
    ns->play(source->Name(), start);
    stream->receiveAudio(true);
    stream->receiveVideo(true);
    return stream;
}

void NetStreamServices::DestroySpeakersQueueNetStream(SpeakersQueue& queue,
                                                      const std::shared_ptr<PlayedStream>& stream) {
    if (queue.ID() == kPlaybackQueue && m_api.ConnectedPlayback())
        return;
    auto* played = qobject_cast<QueueNetStream*>(stream.get());
    if (played)
        played->close();
    auto it = m_streams.find(queue.ID());
    // A newer stream may already hold this queue's entry, so it is erased only when it still
    // points to the closed one.
    if (played && it != m_streams.end() && it->second.lock().get() == played)
        m_streams.erase(it);
}

} // namespace roomapi
