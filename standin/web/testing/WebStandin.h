#pragma once

#include "support/Wait.h"

#include "standin/gateways/GatewayServices.h"
#include "standin/web/WebServices.h"

#include "platform/rtmp/AddressResolver.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace standin::web::testing {

// The tests' own waiting (tests/support): the event loop runs until a condition holds, or for a time.
using testsupport::runFor;
using testsupport::waitFor;

struct HttpResult {
    bool finished = false;
    int status = 0; // 0 when no HTTP answer came
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray contentType;
    QByteArray body;
};

// The web services on a free loopback port, with the gateways and the upload on the same port,
// as the hosted service's one web host. For its lifetime the "Room" bundle's addresses point at
// it, and the address resolver leads the build's web host (HALVEX_WEB_HOST) to it, so the app's
// clients made during a test, with the client settings' default addresses, talk to this stand-in.
// Port 80 of the web host (ManageAssetsGatewayUrl names it) leads here too, unless an earlier
// mapping (the media stand-in's RTMPT port 80 on the same host) already claims it: the resolver
// knows no schemes.
class WebStandin {
public:
    struct Options {
        bool demo = false;
        bool pointRoomBundle = true;
        bool mapWebHost = true;
    };
    // The room whose uploads the gateways take, and its ticket.
    static inline const QString UPLOAD_ROOM = QStringLiteral("lobby");
    static inline const QString UPLOAD_TICKET = QStringLiteral("lobby");

    WebStandin() : WebStandin(Options{}) {}
    explicit WebStandin(Options options);
    ~WebStandin();
    WebStandin(const WebStandin&) = delete;
    WebStandin& operator=(const WebStandin&) = delete;

    WebServices& services() { return m_services; }
    gateways::GatewayServices& gateways() { return m_gateways; }
    // The build's web host ("127.0.0.1:18080") and its port, as the client settings name them.
    static QString webHost();
    static quint16 webHostPort();
    SiteDirectory& directory() { return m_services.directory(); }
    const RequestLog& requests() const { return m_services.requests(); }

    // "http://127.0.0.1:<port>", what the bundle's "baseServerURL" holds meanwhile.
    QString base() const { return m_services.publicBase(); }
    QUrl url(const QString& pathAndQuery) const { return QUrl(base() + pathAndQuery); }
    QUrl siteServiceUrl(const QString& query) const {
        return url(WebServices::SITE_SERVICE_PATH + QLatin1Char('?') + query);
    }

    bool waitForRequests(qsizetype count, int limitMs = 5000);

    // A request from a plain HTTP client of its own, waited for up to `limitMs`.
    HttpResult get(const QString& pathAndQuery, int limitMs = 5000);
    HttpResult post(const QString& pathAndQuery, const QByteArray& body,
                    const QByteArray& contentType = "application/x-www-form-urlencoded", int limitMs = 5000);
    // Starts a GET and leaves the reply to the caller (for replies that are held back).
    QNetworkReply* startGet(const QString& pathAndQuery);
    static HttpResult resultOf(QNetworkReply* reply);
    QNetworkAccessManager& network() { return m_network; }

private:
    HttpResult finish(QNetworkReply* reply, int limitMs);

    WebServices m_services;
    gateways::GatewayServices m_gateways;
    std::unique_ptr<platform::rtmp::AddressResolver::Scope> m_resolver;
    QNetworkAccessManager m_network;
    bool m_pointed = false;
    QStringList m_savedChain;
};

// A GoogleTest fixture with one empty stand-in per test.
class WebStandinTest : public ::testing::Test {
protected:
    WebStandin standin;
};

} // namespace standin::web::testing
