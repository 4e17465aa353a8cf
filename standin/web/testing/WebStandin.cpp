#include "WebStandin.h"

#include "standin/web/DemoData.h"

#include "platform/resources/ResourceManager.h"

#include <QCoreApplication>
#include <QNetworkRequest>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <memory>

namespace standin::web::testing {

namespace {
// A locale of its own at the front of the chain overrides just the address texts.
const QString OVERRIDE_LOCALE = QStringLiteral("x_standin");
const QString ROOM_BUNDLE = QStringLiteral("Room");
} // namespace

QString WebStandin::webHost() {
    return QUrl(QString::fromUtf8(HALVEX_WEB_HOST)).host();
}

quint16 WebStandin::webHostPort() {
    return quint16(QUrl(QString::fromUtf8(HALVEX_WEB_HOST)).port(80));
}

WebStandin::WebStandin(Options options) {
    if (options.demo)
        fillDemo(m_services.directory());
    m_gateways.serveOn(m_services);
    m_gateways.addRoom(UPLOAD_ROOM, UPLOAD_TICKET);
    m_services.listen(QHostAddress::LocalHost, 0);
    if (options.mapWebHost) {
        using platform::rtmp::AddressResolver;
        const bool port80Taken =
            AddressResolver::resolve(webHost(), 80) != AddressResolver::Endpoint{webHost(), 80};
        const quint16 own = m_services.port();
        m_resolver = std::make_unique<AddressResolver::Scope>(
            [this, own, port80Taken](const QString& host, quint16 port) {
                if (host == webHost() && (port == webHostPort() || (port == 80 && !port80Taken)))
                    return AddressResolver::Endpoint{QStringLiteral("127.0.0.1"), own};
                return m_resolver->previous(host, port);
            });
    }
    if (options.pointRoomBundle) {
        auto& resources = platform::ResourceManager::instance();
        m_savedChain = resources.localeChain();
        resources.addResourceBundle(
            OVERRIDE_LOCALE, ROOM_BUNDLE,
            {{QStringLiteral("baseServerURL"), base()},
             {QStringLiteral("blogDefaultUrl"), base() + DEFAULT_FEED_PATH},
             {QStringLiteral("introductoryVideoUrl"), base() + QStringLiteral("/intro.html")}});
        resources.setLocaleChain(QStringList{OVERRIDE_LOCALE} + m_savedChain);
        m_pointed = true;
    }
}

WebStandin::~WebStandin() {
    if (m_pointed) {
        auto& resources = platform::ResourceManager::instance();
        resources.setLocaleChain(m_savedChain);
        resources.removeResourceBundle(OVERRIDE_LOCALE, ROOM_BUNDLE);
    }
}

bool WebStandin::waitForRequests(qsizetype count, int limitMs) {
    return waitFor([&] { return requests().size() >= count; }, limitMs);
}

QNetworkReply* WebStandin::startGet(const QString& pathAndQuery) {
    return m_network.get(QNetworkRequest(url(pathAndQuery)));
}

HttpResult WebStandin::get(const QString& pathAndQuery, int limitMs) {
    return finish(startGet(pathAndQuery), limitMs);
}

HttpResult WebStandin::post(const QString& pathAndQuery, const QByteArray& body,
                            const QByteArray& contentType, int limitMs) {
    QNetworkRequest request(url(pathAndQuery));
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    return finish(m_network.post(request, body), limitMs);
}

HttpResult WebStandin::resultOf(QNetworkReply* reply) {
    HttpResult r;
    r.finished = reply->isFinished();
    if (!r.finished)
        return r;
    r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    r.error = reply->error();
    r.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    r.body = reply->readAll();
    return r;
}

HttpResult WebStandin::finish(QNetworkReply* reply, int limitMs) {
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owned(reply, [](QNetworkReply* r) {
        r->abort();
        r->deleteLater();
    });
    waitFor([&] { return reply->isFinished(); }, limitMs);
    return resultOf(reply);
}

} // namespace standin::web::testing
