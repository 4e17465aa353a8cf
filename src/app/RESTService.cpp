#include "app/RESTService.h"

#include "app/RoomTexts.h"
#include "platform/core/Logging.h"
#include "platform/core/UncaughtErrors.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace app {

namespace {

std::unique_ptr<RESTService>& slot() {
    static std::unique_ptr<RESTService> instance;
    return instance;
}

} // namespace

RESTService& RESTService::getRESTService() {
    auto& s = slot();
    if (!s)
        s = std::make_unique<RESTService>(Token{});
    return *s;
}

void RESTService::resetForTests() {
    slot().reset();
}

RESTService::RESTService(Token, QObject* parent)
    : QObject(parent), m_serviceAddress(RoomTexts::baseServerURL() + QLatin1Char('/') +
                                        RoomTexts::get(QStringLiteral("restServiceName"))) {}

RESTService::~RESTService() {
    // Outstanding replies go with the manager; their handlers are not called any more.
    for (QNetworkReply* r : m_network.findChildren<QNetworkReply*>())
        r->disconnect(this);
}

void RESTService::requestActiveSites(RestHandlers handlers) {
    send(QUrl(m_serviceAddress + QStringLiteral("?type=getActiveSites")), "GET", {}, std::move(handlers));
}

void RESTService::requestHero(const QString& affiliateUserId, RestHandlers handlers) {
    send(QUrl(m_serviceAddress + QStringLiteral("?affiliateUserId=") + affiliateUserId +
              QStringLiteral("&type=getHeroById")),
         "GET", {}, std::move(handlers));
}

void RESTService::requestBlog(const QString& address, RestHandlers handlers) {
    // Already encoded once: QUrl must take the escapes as they are, not encode "%25" again.
    send(QUrl::fromEncoded(encodeURI(address), QUrl::StrictMode), "GET", {}, std::move(handlers));
}

void RESTService::createNewSite(bool create, const FormPairs& form, RestHandlers handlers) {
    send(QUrl(m_serviceAddress + QStringLiteral("?type=setHero&create=") +
              (create ? QStringLiteral("true") : QStringLiteral("false"))),
         "POST", FormVariables::encode(form), std::move(handlers));
}

void RESTService::request(const QString& query, const QByteArray& method, RestHandlers handlers) {
    send(QUrl::fromEncoded(m_serviceAddress.toUtf8() + '?' + encodeURI(query), QUrl::TolerantMode),
         method.isEmpty() ? QByteArray("GET") : method, method == "POST" ? QByteArray("") : QByteArray(),
         std::move(handlers));
}

bool RESTService::isServerError(const RestReply& reply) {
    return reply.text.size() > 6 && reply.text.left(5) == SERVICE_ERROR_KEY;
}

std::optional<QString> RESTService::getServerError(const RestReply& reply) {
    if (!isServerError(reply))
        return std::nullopt;
    return reply.text.mid(5);
}

QByteArray RESTService::encodeURI(const QString& text) {
    static const QByteArray kept = QByteArrayLiteral("@;,/?:&=+$-_.!~*'()#");
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(utf8.size());
    for (const char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || kept.contains(c)) {
            out.append(c);
        } else {
            static const char hex[] = "0123456789ABCDEF";
            out.append('%');
            out.append(hex[u >> 4]);
            out.append(hex[u & 0xF]);
        }
    }
    return out;
}

void RESTService::send(const QUrl& url, const QByteArray& method, const QByteArray& body,
                       RestHandlers handlers) {
    auto shared = std::make_shared<RestHandlers>(std::move(handlers));
    QNetworkRequest request(url);
    QNetworkReply* reply = nullptr;
    if (method == "POST") {
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArrayLiteral("application/x-www-form-urlencoded"));
        reply = m_network.post(request, body);
    } else if (method == "GET") {
        reply = m_network.get(request);
    } else {
        reply = m_network.sendCustomRequest(request, method, body);
    }
    auto tooLarge = std::make_shared<bool>(false);
    connect(reply, &QNetworkReply::downloadProgress, this, [reply, tooLarge](qint64 received, qint64) {
        if (received > MAX_REPLY_BYTES && !*tooLarge) {
            *tooLarge = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, shared, tooLarge] { finish(reply, shared, *tooLarge); });
}

void RESTService::finish(QNetworkReply* reply, const std::shared_ptr<RestHandlers>& handlers, bool tooLarge) {
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = tooLarge ? QByteArray() : reply->readAll();
    // An HTTP error page is no answer of the service, whatever its body says.
    if (tooLarge || reply->error() != QNetworkReply::NoError || status >= 400) {
        RestFault fault;
        fault.httpStatus = status;
        fault.message = tooLarge ? QStringLiteral("the reply is larger than %1 bytes").arg(MAX_REPLY_BYTES)
                        : status >= 400
                            ? QStringLiteral("HTTP %1 from %2").arg(status).arg(reply->url().toString())
                            : reply->errorString();
        qCInfo(lcSites) << "request failed:" << fault.message;
        if (handlers->onFault)
            platform::guarded("RESTService fault", [&] { handlers->onFault(fault); });
        return;
    }
    RestReply result;
    result.body = body;
    result.text = QString::fromUtf8(body);
    if (!body.isEmpty())
        result.xml = XmlTree::parse(body, &result.xmlError);
    if (handlers->onResult)
        platform::guarded("RESTService result", [&] { handlers->onResult(result); });
}

} // namespace app
