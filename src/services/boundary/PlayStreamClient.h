#pragma once

#include "platform/rtmp/ClientObject.h"
#include "platform/rtmp/NetStream.h"

#include <QPointer>

namespace services {
class ISession;
}

namespace services::boundary {

// The client object of the older speaker service's streams: the server's data messages on the
// stream reach it by name. Only "OnGetStreamTime" does anything: it sets the session's clock offset.
class PlayStreamClient : public platform::rtmp::ClientObject {
public:
    PlayStreamClient(ISession* session, platform::rtmp::NetStream* netStream);

    bool hasOperation(const QString& name) const override;
    platform::amf::Value invoke(const QString& name, const QList<platform::amf::Value>& args) override;

    void onMetaData(const platform::amf::Value&) {}
    void onPlayStatus(const platform::amf::Value&) {}
    void customEvent(const QString&, const platform::amf::Value&) {}
    // The offset is the app's millisecond clock minus (stream time + the stream's live delay), the
    // delay brought from seconds to milliseconds first.
    void OnGetStreamTime(int streamTime);

private:
    ISession* _Session;
    QPointer<platform::rtmp::NetStream> _NetStream;
};

} // namespace services::boundary
