/*
 * Joins a media server and the legacy room application into one object that can be started on a
 * port and asked for its address.
 */
#include "LegacyMediaServer.h"

#include "platform/core/Error.h"

namespace standin::legacy {

// The application refers to the server, so m_server must stay declared before m_app.
LegacyMediaServer::LegacyMediaServer(QObject* parent) : QObject(parent), m_app(m_server) {
    m_server.setApplication(&m_app);
    if (m_recordings.isValid())
        m_server.setRecordingFolder(m_recordings.path());
}

LegacyMediaServer::~LegacyMediaServer() {
    m_server.close(); // clients leave while the application is still there
}

quint16 LegacyMediaServer::listen(const QHostAddress& address, quint16 port) {
    if (!m_server.listen(address, port))
        throw platform::IllegalOperationError(QStringLiteral("Cannot listen on %1:%2: %3")
                                                  .arg(address.toString())
                                                  .arg(port)
                                                  .arg(m_server.errorString()));
    // Stored only once listening worked, as baseUrl() builds on it.
    m_address = address;
    return m_server.port();
}

QString LegacyMediaServer::baseUrl() const {
    QHostAddress host = m_address;
    // A client cannot connect to a wildcard address, so loopback stands in; the same holds before
    // listen(), while the address is still null.
    if (host == QHostAddress::Any || host == QHostAddress::AnyIPv4 || host.isNull())
        host = QHostAddress::LocalHost;
    return QStringLiteral("rtmp://%1:%2/%3/").arg(host.toString()).arg(m_server.port()).arg(m_app.appName());
}

} // namespace standin::legacy
