#pragma once

#include "LegacyRoomApp.h"

#include "platform/rtmp/server/Server.h"

#include <QHostAddress>
#include <QObject>
#include <QTemporaryDir>

namespace standin::legacy {

// The older room application on a media server of its own: the server's one application is the
// legacy one, so it takes a port of its own. Speakers publish "speakers" in "append" mode, which
// the server records into a temporary folder unless one is given.
class LegacyMediaServer : public QObject {
    Q_OBJECT
public:
    explicit LegacyMediaServer(QObject* parent = nullptr);
    ~LegacyMediaServer() override;

    // Port 0 takes a free one. Returns the port; raises an IllegalOperationError when the port
    // cannot be had.
    quint16 listen(const QHostAddress& address = QHostAddress::LocalHost, quint16 port = 0);
    quint16 port() const { return m_server.port(); }
    void close() { m_server.close(); }
    // "rtmp://127.0.0.1:<port>/Classic/", the base address a client puts the room name after.
    QString baseUrl() const;

    void setRecordingFolder(const QString& folder) { m_server.setRecordingFolder(folder); }

    platform::rtmp::Server& server() { return m_server; }
    LegacyRoomApp& app() { return m_app; }

private:
    QTemporaryDir m_recordings;
    platform::rtmp::Server m_server;
    LegacyRoomApp m_app;
    QHostAddress m_address;
};

} // namespace standin::legacy
