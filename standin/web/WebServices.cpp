#include "WebServices.h"

#include "HttpBase.h"
#include "platform/core/Error.h"
#include "platform/core/Timer.h"
#include "platform/core/UncaughtErrors.h"

#include <QAbstractHttpServer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QMetaEnum>
#include <QMimeDatabase>
#include <QPointer>
#include <QTcpSocket>

namespace standin::web {

namespace {

constexpr qint64 MAX_DATA_FILE = 64 * 1024 * 1024;

QByteArray methodName(QHttpServerRequest::Method m) {
    const char* key = QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(static_cast<int>(m));
    return key ? QByteArray(key).toUpper() : QByteArrayLiteral("UNKNOWN");
}

} // namespace

// The HTTP server proper; every request goes to WebServices::onRequest with its socket, so an
// answer can be written later than the request (or never).
class HttpFront final : public QAbstractHttpServer {
public:
    explicit HttpFront(WebServices* owner) : m_owner(owner) {}
    using QAbstractHttpServer::makeResponder;

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override {
        platform::guarded("WebServices.handleRequest", [&] { m_owner->onRequest(request, socket); });
        return true;
    }
    void missingHandler(const QHttpServerRequest&, QTcpSocket*) override {}

private:
    WebServices* m_owner;
};

struct PendingReply {
    PendingReply(std::uint64_t id, QHttpServerResponder&& responder, QTcpSocket* socket, HttpAnswer answer)
        : id(id), responder(std::move(responder)), socket(socket), answer(std::move(answer)) {}
    std::uint64_t id;
    QHttpServerResponder responder;
    QPointer<QTcpSocket> socket; // the responder itself holds a raw pointer: check before writing
    HttpAnswer answer;
};

namespace {

void writeAnswer(QHttpServerResponder& responder, QTcpSocket* socket, const HttpAnswer& answer) {
    if (!socket || socket->state() != QAbstractSocket::ConnectedState)
        return; // the client gave up; nothing to answer
    const QByteArray type =
        answer.contentType.isEmpty() ? QByteArrayLiteral("text/plain") : answer.contentType;
    responder.write(answer.body, type, static_cast<QHttpServerResponder::StatusCode>(answer.status));
}

} // namespace

WebServices::WebServices(QObject* parent) : QObject(parent), m_front(std::make_unique<HttpFront>(this)) {}

WebServices::~WebServices() = default;

quint16 WebServices::listen(const QHostAddress& address, quint16 port) {
    if (isListening())
        throw platform::IllegalOperationError(QStringLiteral("The web services already listen"));
    auto* gate = new HttpGate(m_front.get());
    if (!gate->listen(address, port)) {
        const QString why = gate->errorString();
        delete gate;
        throw platform::IllegalOperationError(
            QStringLiteral("Cannot listen on %1:%2: %3").arg(address.toString()).arg(port).arg(why));
    }
    gate->setBodyLimit([this](const QByteArray& target) { return bodyLimit(target); });
    m_front->bind(gate);
    m_gate = gate;
    m_address = address;
    return gate->serverPort();
}

qint64 WebServices::bodyLimit(const QByteArray& target) const {
    const QString path = QUrl(QString::fromLatin1(target)).path(QUrl::FullyDecoded);
    for (const Route& route : m_routes)
        if (route.claims(path))
            return route.maxBodyBytes();
    return RequestLog::MAX_BODY;
}

bool WebServices::isListening() const {
    return !m_front->servers().isEmpty();
}

quint16 WebServices::port() const {
    const auto ports = m_front->serverPorts();
    return ports.isEmpty() ? 0 : ports.first();
}

QString WebServices::publicBase() const {
    if (!m_publicBase.isEmpty() || !isListening())
        return m_publicBase;
    return httpBase(m_address, port());
}

void WebServices::setPublicBase(const QString& base) {
    m_publicBase = base.endsWith(u'/') ? base.chopped(1) : base;
}

bool WebServices::isWritableStatus(int status) {
    // The server writes the reason phrase from its own table, which ends at 511.
    return status >= 200 && status <= 511 &&
           QMetaEnum::fromType<QHttpServerResponder::StatusCode>().valueToKey(status) != nullptr;
}

void WebServices::replaceReply(const QString& path, int status, const QByteArray& contentType,
                               const QByteArray& body, const QString& type, bool once) {
    if (!isWritableStatus(status))
        throw platform::ArgumentError(QStringLiteral("Unsupported HTTP status %1").arg(status));
    ReplyScript script;
    script.answer = HttpAnswer{status, contentType, body};
    script.once = once;
    m_scripts.set(path, std::move(script), type);
}

void WebServices::stallReplies(const QString& path, const QString& type) {
    ReplyScript script;
    script.timing = ReplyScript::Timing::Never;
    m_scripts.set(path, std::move(script), type);
}

void WebServices::delayReplies(const QString& path, int ms, const QString& type) {
    ReplyScript script;
    script.timing = ReplyScript::Timing::Delayed;
    script.delayMs = ms;
    m_scripts.set(path, std::move(script), type);
}

void WebServices::setMalformed(Malformed kind, bool on) {
    switch (kind) {
    case Malformed::Json:
        m_context.malformedJson = on;
        break;
    case Malformed::Form:
        m_context.malformedForm = on;
        break;
    case Malformed::Feed:
        m_context.malformedFeed = on;
        break;
    }
}

int WebServices::heldCount() const {
    return static_cast<int>(m_held.size());
}

void WebServices::releaseHeld() {
    std::list<PendingReply> held;
    held.swap(m_held);
    for (PendingReply& p : held)
        writeAnswer(p.responder, p.socket, p.answer);
}

void WebServices::deliver(std::uint64_t id) {
    auto it = std::find_if(m_held.begin(), m_held.end(), [id](const PendingReply& p) { return p.id == id; });
    if (it == m_held.end())
        return; // released already
    writeAnswer(it->responder, it->socket, it->answer);
    m_held.erase(it);
}

void WebServices::onRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    const QString routed = request.url().path(QUrl::FullyDecoded);
    for (const Route& route : m_routes) {
        if (route.claims(routed)) {
            route.handle(request, socket);
            return;
        }
    }
    LoggedRequest r;
    r.method = methodName(request.method());
    r.peer = request.remoteAddress().toString();
    const QUrl url = request.url();
    r.path = url.path(QUrl::FullyDecoded);
    r.rawPath = url.path(QUrl::FullyEncoded).toLatin1();
    r.query = url.query(QUrl::FullyEncoded).toLatin1();
    r.headers = request.headers();
    r.body = request.body();

    const bool isService = r.path == SITE_SERVICE_PATH || r.path == ROOM_CREATION_PATH;
    const QString type = isService ? r.queryItem(QStringLiteral("type")).value_or(QString()) : QString();
    const std::optional<ReplyScript> script = m_scripts.take(r.path, type);

    HttpAnswer answer;
    if (script && script->answer) {
        answer = *script->answer;
    } else {
        try {
            answer = serve(r);
        } catch (const std::exception& e) {
            answer = {500, TEXT_TYPE, QByteArray("error: ") + e.what()};
        }
    }
    m_log.append(std::move(r));

    QHttpServerResponder responder = HttpFront::makeResponder(request, socket);
    const auto timing = script ? script->timing : ReplyScript::Timing::Now;
    if (timing == ReplyScript::Timing::Now) {
        writeAnswer(responder, socket, answer);
    } else {
        // Entries whose client has gone are of no use any more.
        std::erase_if(m_held, [](const PendingReply& p) { return !p.socket; });
        const std::uint64_t id = m_nextId++;
        m_held.emplace_back(id, std::move(responder), socket, std::move(answer));
        if (timing == ReplyScript::Timing::Delayed)
            platform::Timer::singleShot(script->delayMs, this, [this, id] { deliver(id); });
    }
    emit requestReceived();
}

HttpAnswer WebServices::serve(const LoggedRequest& r) {
    m_context.publicBase = publicBase();
    if (r.path == SITE_SERVICE_PATH)
        return answerSiteService(r, m_directory, m_context);
    if (r.path == ROOM_CREATION_PATH)
        return answerRoomCreation(r, m_directory, m_context);
    if (auto feed = answerFeed(r.path, m_directory, m_context))
        return *feed;
    if (const StaticFile* file = m_directory.file(r.path))
        return {200, file->contentType, file->bytes};
    if (auto file = serveDataFile(r.path))
        return *file;
    return {404, TEXT_TYPE, QByteArrayLiteral("Not found")};
}

std::optional<HttpAnswer> WebServices::serveDataFile(const QString& path) const {
    if (m_dataDir.isEmpty() || !path.startsWith(u'/') || path.contains(u'\\') || path.contains(QChar(0)))
        return std::nullopt;
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.contains(QStringLiteral("..")) || parts.contains(QStringLiteral(".")))
        return std::nullopt;
    const QString root = QFileInfo(m_dataDir).canonicalFilePath();
    const QFileInfo info(QDir(m_dataDir).filePath(parts.join(u'/')));
    const QString canonical = info.canonicalFilePath();
    // A link inside the folder must not lead out of it.
    if (root.isEmpty() || canonical.isEmpty() || !canonical.startsWith(root + u'/') || !info.isFile() ||
        info.size() > MAX_DATA_FILE)
        return std::nullopt;
    QFile file(canonical);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    static const QMimeDatabase mimes;
    return HttpAnswer{200, mimes.mimeTypeForFile(info).name().toLatin1(), file.readAll()};
}

} // namespace standin::web
