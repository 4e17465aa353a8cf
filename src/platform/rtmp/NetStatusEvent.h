#pragma once

#include "platform/amf/Value.h"
#include "platform/core/Event.h"

namespace platform::rtmp {

// A status report of a connection, stream or shared object. `info` is the whole info object: the
// server's as it came (with whatever else it carried), or one made here, always with code, level
// and description.
class NetStatusEvent : public Event {
public:
    static inline const QString NET_STATUS = QStringLiteral("netStatus");

    explicit NetStatusEvent(amf::Value info) : Event(NET_STATUS), info(std::move(info)) {}

    amf::Value info;

    QString code() const { return info["code"].toString(); }
    QString level() const { return info["level"].toString(); }
    QString description() const {
        return info["description"].isString() ? info["description"].toString() : QString();
    }
};

// The standard codes, as constants so callers do not spell them.
namespace status {
inline const QString ConnectSuccess = QStringLiteral("NetConnection.Connect.Success");
inline const QString ConnectRejected = QStringLiteral("NetConnection.Connect.Rejected");
inline const QString ConnectFailed = QStringLiteral("NetConnection.Connect.Failed");
inline const QString ConnectClosed = QStringLiteral("NetConnection.Connect.Closed");
inline const QString ConnectInvalidApp = QStringLiteral("NetConnection.Connect.InvalidApp");
inline const QString ConnectAppShutdown = QStringLiteral("NetConnection.Connect.AppShutdown");
inline const QString CallFailed = QStringLiteral("NetConnection.Call.Failed");
inline const QString PublishStart = QStringLiteral("NetStream.Publish.Start");
inline const QString UnpublishSuccess = QStringLiteral("NetStream.Unpublish.Success");
inline const QString PlayStart = QStringLiteral("NetStream.Play.Start");
inline const QString PlayReset = QStringLiteral("NetStream.Play.Reset");
inline const QString PlayStop = QStringLiteral("NetStream.Play.Stop");
inline const QString PlayComplete = QStringLiteral("NetStream.Play.Complete");
inline const QString SeekNotify = QStringLiteral("NetStream.Seek.Notify");
inline const QString StreamFailed = QStringLiteral("NetStream.Failed");
} // namespace status

} // namespace platform::rtmp
