/*
 * Passes a later start's arguments to the first running process through a named local socket, as
 * one line of compact JSON per hand-over. A starting process calls handOver first and calls listen
 * only when that returns false. In the listening process each connection gets its own read
 * handler, which parses complete lines and emits invoked for each well-formed one.
 */
#include "ui/shell/SingleInstance.h"

#include "platform/core/Logging.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>

namespace ui::shell {

SingleInstance::SingleInstance(QString serverName, QObject* parent)
    : QObject(parent), m_name(std::move(serverName)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultServerName() {
    const QString user = qEnvironmentVariable("USER", QStringLiteral("user"));
    return QStringLiteral("halvex-") + user;
}

bool SingleInstance::handOver(const QStringList& arguments) {
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(HANDOVER_TIMEOUT_MS))
        return false;
    // Compact JSON escapes line breaks inside strings, so the newline added below can only mean
    // the end of the message. The arguments a and b travel as ["a","b"] plus that newline.
    QByteArray message = QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact);
    message.append('\n');
    socket.write(message);
    if (!socket.waitForBytesWritten(HANDOVER_TIMEOUT_MS))
        return false;
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::listen() {
    m_server = std::make_unique<QLocalServer>();
    // Only this user may hand links over.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name)) {
        // A server left behind by a crash holds the name: no one answered handOver, so take it.
        QLocalServer::removeServer(m_name);
        if (!m_server->listen(m_name)) {
            qCWarning(lcShell) << "cannot listen for later starts on" << m_name << m_server->errorString();
            return false;
        }
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstance::onConnection);
    return true;
}

void SingleInstance::onConnection() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        // The handler below may abort the socket, which also leads here; deleteLater keeps the
        // socket alive until that handler has returned.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // A full line may still be arriving, so a partial one is left buffered until it passes
            // MAX_MESSAGE (65536 bytes) without a newline.
            if (socket->bytesAvailable() > MAX_MESSAGE && !socket->canReadLine()) {
                qCWarning(lcShell) << "dropped an oversized hand-over";
                socket->abort();
                return;
            }
            // One readyRead can bring several lines, or none that is complete yet.
            while (socket->canReadLine()) {
                const QByteArray line = socket->readLine(MAX_MESSAGE);
                QJsonParseError error{};
                const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
                if (error.error != QJsonParseError::NoError || !doc.isArray()) {
                    qCWarning(lcShell) << "dropped a malformed hand-over:" << error.errorString();
                    socket->abort();
                    return;
                }
                QStringList arguments;
                for (const QJsonValue& v : doc.array())
                    arguments << v.toString();
                emit invoked(arguments);
            }
        });
    }
}

} // namespace ui::shell
