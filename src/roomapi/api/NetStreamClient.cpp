/*
 * Dispatches the data messages of a played stream by name: invoke converts the loosely typed
 * arguments and calls the matching handler. Time stamps drive the playback replay and the video
 * flag goes to the queue. The end of play is kept as a flag until the next time stamp.
 */
#include "roomapi/api/NetStreamClient.h"

#include "platform/core/Logging.h"
#include "platform/rtmp/NetStatusEvent.h"
#include "roomapi/api/HalvexAPI.h"
#include "roomapi/datamodel/SpeakersQueue.h"

namespace roomapi {

using platform::amf::Value;

NetStreamClient::NetStreamClient(HalvexAPI& api, const std::shared_ptr<SpeakersQueue>& queue)
    : m_api(api), m_queue(queue) {}

void NetStreamClient::VideoOnStream(bool on) {
    // The queue is held weakly, so a message that comes after it has gone is dropped.
    if (auto queue = m_queue.lock())
        queue->setStreaming(on);
}

void NetStreamClient::TimeStamp(double seconds) {
    m_api.PlaybackEventSvcs()->CheckAndFireEvents(seconds);
    // A new time stamp means the stream runs again, so an earlier completion no longer counts.
    m_playComplete = false;
}

void NetStreamClient::customEvent(const QString& name, const QString&, const Value& list) {
    if (name == QLatin1String("timestamp"))
        TimeStamp(list.at(0).toDouble());
}

void NetStreamClient::onPlayStatus(const Value& status) {
    if (status["code"].toString() == platform::rtmp::status::PlayComplete)
        m_playComplete = true;
}

void NetStreamClient::onMetaData(const Value& metadata) {
    qCDebug(lcRoomApi) << "NetStreamClient.onMetaData()" << metadata;
}

bool NetStreamClient::hasOperation(const QString& name) const {
    // Keep these names in step with the chain in invoke, where an unmatched name does nothing.
    static const QStringList names{QStringLiteral("VideoOnStream"), QStringLiteral("TimeStamp"),
                                   QStringLiteral("customEvent"), QStringLiteral("onPlayStatus"),
                                   QStringLiteral("onMetaData")};
    return names.contains(name);
}

Value NetStreamClient::invoke(const QString& name, const QList<Value>& args) {
    // value() gives a default Value for a missing argument, so a short call doesn't read past the
    // list.
    const Value first = args.value(0);
    if (name == QLatin1String("VideoOnStream"))
        VideoOnStream(first.toBool());
    else if (name == QLatin1String("TimeStamp"))
        TimeStamp(first.toDouble());
    else if (name == QLatin1String("customEvent"))
        customEvent(first.toString(), args.value(1).toString(), args.value(2));
    else if (name == QLatin1String("onPlayStatus"))
        onPlayStatus(first);
    else if (name == QLatin1String("onMetaData"))
        onMetaData(first);
    return Value();
}

} // namespace roomapi
