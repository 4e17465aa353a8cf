#pragma once

#include "AssetStore.h"
#include "AssetsGateway.h"
#include "CallLog.h"
#include "CallScripts.h"
#include "LoggerGateway.h"
#include "ResourcesGateway.h"

#include "platform/remoting/server/RemotingGateway.h"
#include "standin/web/WebServices.h"

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>

class QHttpServerRequest;
class QTcpSocket;

namespace standin::gateways {

class GatewayFront;
struct HeldReply;

// One upload as the upload address received it.
struct UploadRecord {
    std::optional<QString> ticket;   // the form variable, none when absent
    std::optional<QString> fileName; // as the client named it, none when no file came
    QString storedName;              // under which it was stored ("" when it was not)
    qint64 size = 0;
    bool video = false;
    int status = 0; // the HTTP status answered
};

// The hosted service's gateways, on one HTTP server: the logger, resources and assets services over
// AMF remoting at GATEWAY_PATH (one gateway, as the three client settings share the address), the
// asset upload at UPLOAD_PATH (multipart POST: the form variable "ticket" names the room, the file
// part is "Filedata" or else the first part with a file name), and the stored files at
// FILES_PATH<room>/<name>. Every call is logged; scripts fault, delay, stall or drop the answers.
//
// An upload is stored only for a room's own ticket (addRoom): any other is refused with 403, and
// each room's uploads are bounded by kMaxUploadBytesPerRoom. The services listen on a port of their
// own (listen) or share the web services' front (serveOn), behind an HttpGate either way.
class GatewayServices : public QObject {
    Q_OBJECT

public:
    static inline const QString GATEWAY_PATH = QStringLiteral("/Gateway.aspx");
    static inline const QString UPLOAD_PATH = QStringLiteral("/UploadAsset.axd");
    static inline const QString FILES_PATH = QStringLiteral("/Assets/ByName/");
    // The operation name under which scripts act on uploads.
    static inline const QString UPLOAD_OPERATION = QStringLiteral("upload");
    static inline const QString FILE_FIELD = QStringLiteral("Filedata");
    static inline const QString TICKET_FIELD = QStringLiteral("ticket");
    static constexpr qint64 kDefaultMaxUploadBytes = 32LL * 1024 * 1024;
    static constexpr qint64 kMaxUploadBytesPerRoom = 64LL * 1024 * 1024;

    explicit GatewayServices(QObject* parent = nullptr);
    ~GatewayServices() override;

    // Starts serving on `address`; port 0 takes a free one. Returns the port. Raises an
    // IllegalOperationError when the port cannot be had or the services already listen.
    quint16 listen(const QHostAddress& address = QHostAddress::LocalHost, quint16 port = 0);
    bool isListening() const;
    quint16 port() const;
    // Serves every path of ours through the web services' port instead of one of our own.
    void serveOn(web::WebServices& web);

    // The rooms whose uploads are taken, each with its ticket (the upload's "ticket" variable).
    void addRoom(const QString& room, const QString& ticket) { m_roomTickets.insert(ticket, room); }
    void removeRoom(const QString& room);
    // The room a ticket is for; empty when none.
    QString roomOfTicket(const QString& ticket) const { return m_roomTickets.value(ticket); }
    // The largest request body this front takes (an upload with its form, or an envelope).
    qint64 maxRequestBytes() const;

    // This host as clients reach it ("http://127.0.0.1:18081"), the base of the file addresses in
    // replies. Defaults to the listen address and port.
    QString publicBase() const;
    void setPublicBase(const QString& base);
    QUrl gatewayUrl() const { return QUrl(publicBase() + GATEWAY_PATH); }
    QUrl uploadUrl() const { return QUrl(publicBase() + UPLOAD_PATH); }
    QString fileUrl(const QString& room, const QString& fileName) const;

    // For another HTTP server that reads the request: whether the path is one of ours, and the
    // answer through the request's socket (now, later or never, as the scripts say).
    static bool serves(const QString& path);
    void handleRequest(const QHttpServerRequest& request, QTcpSocket* socket);

    LogRecords& logRecords() { return m_logger.records(); }
    ResourcesGateway& resources() { return m_resources; }
    AssetStore& assets() { return m_assets; }
    const CallLog& calls() const { return m_calls; }
    const QList<UploadRecord>& uploads() const { return m_uploads; }
    void clearRecords();
    CallScripts& scripts() { return m_scripts; }
    // For operations beyond the three services (each is logged and scripted like the others).
    void addOperation(const QString& operation, platform::remoting::RemotingGateway::Handler handler);

    void setMaxUploadBytes(qint64 bytes) { m_maxUploadBytes = bytes; }
    qint64 maxUploadBytes() const { return m_maxUploadBytes; }

    // Replies held back by a stall or a delay that is not due yet.
    int heldCount() const;
    // Sends every held reply now.
    void releaseHeld();

signals:
    void callReceived();
    void uploadReceived();

private:
    struct Answer {
        int status = 200;
        QByteArray contentType;
        QByteArray body;
    };
    // What the scripts of one request ask of its reply.
    struct Disposition {
        bool drop = false;
        bool stall = false;
        int delayMs = 0;
        void merge(const CallScript& s);
    };

    Answer answerRemoting(const QHttpServerRequest& request);
    Answer answerUpload(const QHttpServerRequest& request);
    Answer answerFile(const QUrl& url) const;
    Answer store(const QByteArray& contentType, const QByteArray& body, UploadRecord& record);
    // Bytes of the room's uploads, leaving out the one named `replacing`.
    qint64 roomBytes(const QString& room, const QString& replacing) const;
    void deliver(std::uint64_t id);

    std::unique_ptr<GatewayFront> m_front;
    QPointer<web::WebServices> m_host;     // the web services whose port we share, if any
    QHash<QString, QString> m_roomTickets; // ticket -> room
    platform::remoting::RemotingGateway m_gateway;
    LoggerGateway m_logger;
    ResourcesGateway m_resources;
    AssetStore m_assets;
    AssetsGateway m_assetsGateway;
    CallLog m_calls;
    QList<UploadRecord> m_uploads;
    CallScripts m_scripts;
    Disposition m_disposition; // of the request being answered
    quint16 m_envelopeVersion = 0;
    qint64 m_maxUploadBytes = kDefaultMaxUploadBytes;
    QString m_publicBase;
    QHostAddress m_address;
    std::uint64_t m_nextId = 1;
    std::list<HeldReply> m_held; // after m_front: destroyed before the server's sockets
};

} // namespace standin::gateways
