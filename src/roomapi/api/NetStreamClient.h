#pragma once

#include "platform/rtmp/ClientObject.h"

#include <memory>

namespace roomapi {

class HalvexAPI;
class SpeakersQueue;

// The receiver of the data messages on a speakers queue's played stream.
class NetStreamClient : public platform::rtmp::ClientObject {
public:
    NetStreamClient(HalvexAPI& api, const std::shared_ptr<SpeakersQueue>& queue);

    // The sender says whether its video runs: the queue's Streaming.
    void VideoOnStream(bool on);
    // A recorded session's time (seconds): the playback replay step.
    void TimeStamp(double seconds);
    // "timestamp" runs TimeStamp with the list's first element; other names are ignored.
    void customEvent(const QString& name, const QString& text, const platform::amf::Value& list);
    void onPlayStatus(const platform::amf::Value& status);
    void onMetaData(const platform::amf::Value& metadata);

    bool playComplete() const { return m_playComplete; }

    bool hasOperation(const QString& name) const override;
    platform::amf::Value invoke(const QString& name, const QList<platform::amf::Value>& args) override;

private:
    HalvexAPI& m_api;
    std::weak_ptr<SpeakersQueue> m_queue;
    bool m_playComplete = false;
};

} // namespace roomapi
