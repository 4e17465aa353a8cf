#pragma once

#include "platform/amf/Value.h"
#include "platform/core/Observable.h"

#include <QObject>

namespace roomapi {

class HalvexAPI;

// The commands the server sends by Type: "Disconnect", "RedirectToUrl", "ResetStream",
// "CheckBandwidth", "Publish", "Unpublish", "SendMicAndCamList". Other types are ignored.
class CommandServices : public QObject, public platform::Observable {
    Q_OBJECT
    // Where "RedirectToUrl" leads (the session binds the client setting of the same name).
    Q_PROPERTY(QString ExitRoomUrl READ ExitRoomUrl WRITE setExitRoomUrl NOTIFY ExitRoomUrlChanged)
public:
    explicit CommandServices(HalvexAPI& api);

    void RunCommand(const platform::amf::Value& command);
    void RunCommands(const platform::amf::Value& commands);

    const QString& ExitRoomUrl() const { return m_exitRoomUrl; }
    void setExitRoomUrl(const QString& url);

signals:
    void ExitRoomUrlChanged();

private:
    void redirectToUrl();

    HalvexAPI& m_api;
    QString m_exitRoomUrl;
};

} // namespace roomapi
