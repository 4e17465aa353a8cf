#include "GatewayServices.h"

#include "MultipartForm.h"

#include "platform/core/Error.h"
#include "platform/core/Timer.h"
#include "platform/core/UncaughtErrors.h"
#include "platform/remoting/Envelope.h"
#include "platform/remoting/server/ServerFault.h"
#include "standin/web/HttpBase.h"

#include <QAbstractHttpServer>
#include <QFileInfo>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QMetaEnum>
#include <QPointer>
#include <QTcpSocket>

namespace standin::gateways {

using platform::remoting::ServerFault;

namespace {

constexpr qsizetype kMaxUploadRecords = 1000;
const QByteArray kAmfType = QByteArrayLiteral("application/x-amf");
const QByteArray kTextType = QByteArrayLiteral("text/plain; charset=utf-8");

QByteArray mediaType(const QByteArray& contentType) {
    return contentType.split(';').first().trimmed().toLower();
}

} // namespace

// The HTTP server proper; every request reaches GatewayServices::handleRequest with its socket, so
// an answer can be written later than the request, or never.
class GatewayFront final : public QAbstractHttpServer {
public:
    explicit GatewayFront(GatewayServices* owner) : m_owner(owner) {}
    using QAbstractHttpServer::makeResponder;

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override {
        platform::guarded("GatewayServices.handleRequest", [&] { m_owner->handleRequest(request, socket); });
        return true;
    }
    void missingHandler(const QHttpServerRequest&, QTcpSocket*) override {}

private:
    GatewayServices* m_owner;
};

struct HeldReply {
    HeldReply(std::uint64_t id, QHttpServerResponder&& responder, QTcpSocket* socket, int status,
              QByteArray contentType, QByteArray body)
        : id(id), responder(std::move(responder)), socket(socket), status(status),
          contentType(std::move(contentType)), body(std::move(body)) {}
    std::uint64_t id;
    QHttpServerResponder responder;
    QPointer<QTcpSocket> socket; // the responder holds a raw pointer: check before writing
    int status;
    QByteArray contentType;
    QByteArray body;
};

namespace {

void write(QHttpServerResponder& responder, QTcpSocket* socket, int status, const QByteArray& type,
           const QByteArray& body) {
    if (!socket || socket->state() != QAbstractSocket::ConnectedState)
        return; // the client gave up
    responder.write(body, type, static_cast<QHttpServerResponder::StatusCode>(status));
}

} // namespace

void GatewayServices::Disposition::merge(const CallScript& s) {
    drop = drop || s.action == CallScript::Action::Drop;
    stall = stall || s.action == CallScript::Action::Stall;
    delayMs = std::max(delayMs, s.delayMs);
}

GatewayServices::GatewayServices(QObject* parent)
    : QObject(parent), m_front(std::make_unique<GatewayFront>(this)),
      m_assetsGateway(m_assets,
                      [this](const QString& room, const QString& name) { return fileUrl(room, name); }) {
    const Registrar add = [this](const QString& op, platform::remoting::RemotingGateway::Handler h) {
        addOperation(op, std::move(h));
    };
    m_logger.install(add);
    m_resources.install(add);
    m_assetsGateway.install(add);
}

GatewayServices::~GatewayServices() = default;

void GatewayServices::addOperation(const QString& operation,
                                   platform::remoting::RemotingGateway::Handler handler) {
    m_gateway.registerHandler(
        operation,
        [this, operation, handler = std::move(handler)](const QList<amf::Value>& args) -> amf::Value {
            m_calls.append({operation, args, m_envelopeVersion});
            const std::optional<CallScript> script = m_scripts.take(operation);
            if (script) {
                m_disposition.merge(*script);
                if (script->action == CallScript::Action::Result)
                    return script->result;
                if (script->action == CallScript::Action::Fault)
                    throw ServerFault(script->code, script->description, script->details, script->level);
            }
            return handler(args);
        });
}

quint16 GatewayServices::listen(const QHostAddress& address, quint16 port) {
    if (isListening())
        throw platform::IllegalOperationError(QStringLiteral("The gateways already listen"));
    auto* gate = new web::HttpGate(m_front.get());
    if (!gate->listen(address, port)) {
        const QString why = gate->errorString();
        delete gate;
        throw platform::IllegalOperationError(
            QStringLiteral("Cannot listen on %1:%2: %3").arg(address.toString()).arg(port).arg(why));
    }
    gate->setBodyLimit([this](const QByteArray&) { return maxRequestBytes(); });
    m_front->bind(gate);
    m_address = address;
    return gate->serverPort();
}

void GatewayServices::serveOn(web::WebServices& host) {
    if (isListening())
        throw platform::IllegalOperationError(QStringLiteral("The gateways already listen"));
    m_host = &host;
    web::WebServices::Route route;
    route.claims = [](const QString& path) { return serves(path); };
    route.handle = [this](const QHttpServerRequest& request, QTcpSocket* socket) {
        handleRequest(request, socket);
    };
    route.maxBodyBytes = [this] { return maxRequestBytes(); }; // follows setMaxUploadBytes
    host.addRoute(std::move(route));
}

qint64 GatewayServices::maxRequestBytes() const {
    return std::max<qint64>(platform::remoting::kMaxEnvelopeBytes,
                            m_maxUploadBytes + MultipartForm::kMaxParts * MultipartForm::kMaxHeaderBytes);
}

void GatewayServices::removeRoom(const QString& room) {
    for (auto it = m_roomTickets.begin(); it != m_roomTickets.end();)
        it = it.value() == room ? m_roomTickets.erase(it) : std::next(it);
}

bool GatewayServices::isListening() const {
    return m_host ? m_host->isListening() : !m_front->servers().isEmpty();
}

quint16 GatewayServices::port() const {
    if (m_host)
        return m_host->port();
    const auto ports = m_front->serverPorts();
    return ports.isEmpty() ? 0 : ports.first();
}

QString GatewayServices::publicBase() const {
    if (!m_publicBase.isEmpty() || !isListening())
        return m_publicBase;
    if (m_host)
        return m_host->publicBase();
    return web::httpBase(m_address, port());
}

void GatewayServices::setPublicBase(const QString& base) {
    m_publicBase = base.endsWith(u'/') ? base.chopped(1) : base;
}

QString GatewayServices::fileUrl(const QString& room, const QString& fileName) const {
    return publicBase() + FILES_PATH + QString::fromLatin1(QUrl::toPercentEncoding(room)) + u'/' +
           QString::fromLatin1(QUrl::toPercentEncoding(fileName));
}

bool GatewayServices::serves(const QString& path) {
    return path == GATEWAY_PATH || path == UPLOAD_PATH || path.startsWith(FILES_PATH);
}

void GatewayServices::clearRecords() {
    m_calls.clear();
    m_uploads.clear();
    m_logger.records().clear();
}

int GatewayServices::heldCount() const {
    return int(m_held.size());
}

void GatewayServices::releaseHeld() {
    std::list<HeldReply> held;
    held.swap(m_held);
    for (HeldReply& h : held)
        write(h.responder, h.socket, h.status, h.contentType, h.body);
}

void GatewayServices::deliver(std::uint64_t id) {
    auto it = std::find_if(m_held.begin(), m_held.end(), [id](const HeldReply& h) { return h.id == id; });
    if (it == m_held.end())
        return; // released already
    write(it->responder, it->socket, it->status, it->contentType, it->body);
    m_held.erase(it);
}

void GatewayServices::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    const QString path = request.url().path(QUrl::FullyDecoded);
    const bool post = request.method() == QHttpServerRequest::Method::Post;
    m_disposition = {};
    bool upload = false;
    Answer answer;
    if (path == GATEWAY_PATH) {
        answer = post ? answerRemoting(request) : Answer{405, kTextType, "POST only"};
    } else if (path == UPLOAD_PATH) {
        upload = post;
        answer = post ? answerUpload(request) : Answer{405, kTextType, "POST only"};
    } else if (path.startsWith(FILES_PATH) && request.method() == QHttpServerRequest::Method::Get) {
        answer = answerFile(request.url());
    } else {
        answer = {404, kTextType, "Not found"};
    }
    const Disposition d = m_disposition;

    if (d.drop) {
        // The reply breaks off after its headers: an HTTP client resends a request whose
        // connection closed before any answer, and the call would then be carried out twice.
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + answer.contentType +
                      "\r\nContent-Length: " + QByteArray::number(answer.body.size() + 1) + "\r\n\r\n");
        socket->disconnectFromHost();
    } else {
        QHttpServerResponder responder = GatewayFront::makeResponder(request, socket);
        if (!d.stall && d.delayMs <= 0) {
            write(responder, socket, answer.status, answer.contentType, answer.body);
        } else {
            std::erase_if(m_held, [](const HeldReply& h) { return !h.socket; });
            const std::uint64_t id = m_nextId++;
            m_held.emplace_back(id, std::move(responder), socket, answer.status, answer.contentType,
                                answer.body);
            if (!d.stall)
                platform::Timer::singleShot(d.delayMs, this, [this, id] { deliver(id); });
        }
    }
    if (upload)
        emit uploadReceived();
    else if (path == GATEWAY_PATH)
        emit callReceived();
}

GatewayServices::Answer GatewayServices::answerRemoting(const QHttpServerRequest& request) {
    if (mediaType(request.value("Content-Type")) != kAmfType)
        return {415, kTextType, "Expected Content-Type application/x-amf"};
    const QByteArray body = request.body();
    if (body.size() > platform::remoting::kMaxEnvelopeBytes)
        return {413, kTextType, "Envelope too large"};
    m_envelopeVersion = body.size() >= 2 ? quint16((quint8(body[0]) << 8) | quint8(body[1])) : 0;
    try {
        return {200, kAmfType, m_gateway.respond(body)};
    } catch (const platform::Error& e) {
        return {400, kTextType, ("Malformed AMF envelope: " + e.message()).toUtf8()};
    }
}

GatewayServices::Answer GatewayServices::answerUpload(const QHttpServerRequest& request) {
    UploadRecord record;
    Answer answer;
    const std::optional<CallScript> script = m_scripts.take(UPLOAD_OPERATION);
    if (script)
        m_disposition.merge(*script);
    if (script && script->action == CallScript::Action::Fault)
        answer = {500, kTextType, script->description.toUtf8()};
    else if (script && script->action == CallScript::Action::Result)
        answer = {200, kTextType, script->result.toString().toUtf8()};
    else
        answer = store(request.value("Content-Type"), request.body(), record);
    record.status = answer.status;
    if (m_uploads.size() >= kMaxUploadRecords)
        m_uploads.removeFirst();
    m_uploads.append(std::move(record));
    return answer;
}

GatewayServices::Answer GatewayServices::store(const QByteArray& contentType, const QByteArray& body,
                                               UploadRecord& record) {
    if (!MultipartForm::isMultipart(contentType))
        return {415, kTextType, "Expected multipart/form-data"};
    if (body.size() > m_maxUploadBytes + MultipartForm::kMaxParts * MultipartForm::kMaxHeaderBytes)
        return {413, kTextType, "Upload too large"};
    MultipartForm form;
    try {
        form = MultipartForm::parse(contentType, body);
    } catch (const platform::Error& e) {
        return {400, kTextType, ("Malformed form: " + e.message()).toUtf8()};
    }
    if (const FormPart* ticket = form.field(TICKET_FIELD))
        record.ticket = QString::fromUtf8(ticket->body);
    const FormPart* file = form.file(FILE_FIELD);
    if (file)
        record.fileName = file->fileName;
    if (!record.ticket || record.ticket->isEmpty())
        return {400, kTextType, "No ticket"};
    if (!file)
        return {400, kTextType, "No file"};
    record.size = file->body.size();
    if (file->body.size() > m_maxUploadBytes)
        return {413, kTextType, QStringLiteral("File larger than %1 bytes").arg(m_maxUploadBytes).toUtf8()};
    // The ticket names the room, and only the room's own ticket does.
    const QString room = roomOfTicket(*record.ticket);
    if (room.isEmpty())
        return {403, kTextType, "Not a room's ticket"};

    const QString name = AssetStore::safeFileName(*file->fileName);
    record.video = AssetStore::isVideoFileName(name);
    if (roomBytes(room, name) + file->body.size() > kMaxUploadBytesPerRoom)
        return {413, kTextType,
                QStringLiteral("The room's uploads may take at most %1 bytes")
                    .arg(kMaxUploadBytesPerRoom)
                    .toUtf8()};
    try {
        if (record.video)
            m_assets.addVideo(room, name, QFileInfo(name).completeBaseName(), file->body);
        else
            m_assets.addFile(room, name, file->contentType, file->body);
    } catch (const platform::Error& e) {
        return {400, kTextType, e.message().toUtf8()};
    }
    record.storedName = name;
    return {200, kTextType, "OK"};
}

qint64 GatewayServices::roomBytes(const QString& room, const QString& replacing) const {
    const RoomAssets* assets = m_assets.room(room);
    if (!assets)
        return 0;
    qint64 total = 0;
    for (const FileAsset& f : assets->files)
        total += f.fileName == replacing ? 0 : f.bytes.size();
    for (const VideoAsset& v : assets->videos)
        total += v.videoName == replacing ? 0 : v.bytes.size();
    return total;
}

GatewayServices::Answer GatewayServices::answerFile(const QUrl& url) const {
    // Split before decoding, so a "%2F" inside a name does not make a folder.
    const QString rest = url.path(QUrl::FullyEncoded).mid(FILES_PATH.size());
    const qsizetype slash = rest.indexOf(u'/');
    if (slash <= 0)
        return {404, kTextType, "Not found"};
    const QString room = QUrl::fromPercentEncoding(rest.left(slash).toLatin1());
    const QString name = QUrl::fromPercentEncoding(rest.mid(slash + 1).toLatin1());
    const FileAsset* f = m_assets.file(room, name);
    if (!f)
        return {404, kTextType, "Not found"};
    return {200, f->contentType.isEmpty() ? QByteArrayLiteral("application/octet-stream") : f->contentType,
            f->bytes};
}

} // namespace standin::gateways
