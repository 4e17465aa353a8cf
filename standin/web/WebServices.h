#pragma once

#include "ReplyScripts.h"
#include "RequestLog.h"
#include "ServiceHandlers.h"
#include "SiteDirectory.h"

#include "HttpGate.h"

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <vector>

class QHttpServerRequest;
class QTcpSocket;

namespace standin::web {

class HttpFront;
struct PendingReply;

// The hosted service's web side for tests and the demo: the site web service, the room-creation
// service, blog feeds and files (pictures, pages) of a SiteDirectory, over HTTP on one port.
// Every request is logged; scripts replace, delay or withhold answers, and switches make the
// services answer with broken JSON, forms or feeds. Other services of the same host (the
// gateways) join the same port through addRoute. An HttpGate stands in front of the server.
//
// Hero posts ("setHero" on both services): a site that has a ticket (Site::ticket) changes only
// for a post that carries it (form or query variable "ticket"); new sites are bounded, per client
// address and in all (ServiceHandlers.h).
class WebServices : public QObject {
    Q_OBJECT

public:
    static inline const QString SITE_SERVICE_PATH = QStringLiteral("/SiteService.axd");
    static inline const QString ROOM_CREATION_PATH = QStringLiteral("/FacebookApplicationService.axd");

    enum class Malformed { Json, Form, Feed };

    // A service that shares this front: the requests whose decoded path it claims reach it with
    // their socket (and are not in this log); maxBodyBytes bounds their bodies.
    struct Route {
        std::function<bool(const QString& path)> claims;
        std::function<void(const QHttpServerRequest& request, QTcpSocket* socket)> handle;
        std::function<qint64()> maxBodyBytes = [] { return qint64(RequestLog::MAX_BODY); };
    };
    void addRoute(Route route) { m_routes.push_back(std::move(route)); }
    HttpGate* gate() const { return m_gate; }

    explicit WebServices(QObject* parent = nullptr);
    ~WebServices() override;

    // Starts serving on `address`; port 0 takes a free one. Returns the port. Raises an
    // IllegalOperationError when the port cannot be had or the services already listen.
    quint16 listen(const QHostAddress& address = QHostAddress::LocalHost, quint16 port = 0);
    bool isListening() const;
    quint16 port() const;

    // This host's address as clients reach it, used for the full addresses in replies (feeds and
    // their entries). Defaults to "http://<listen address>:<port>" once listening.
    QString publicBase() const;
    void setPublicBase(const QString& base);

    // Files under this folder are served at their relative paths when the directory has nothing
    // at the path (e.g. <dir>/images/a.png at /images/a.png).
    void setDataDir(const QString& dir) { m_dataDir = dir; }
    QString dataDir() const { return m_dataDir; }

    SiteDirectory& directory() { return m_directory; }
    const RequestLog& requests() const { return m_log; }
    void clearRequests() { m_log.clear(); }

    // Scripting. `type` narrows a script on the two services to one request type ("getHeroById").
    ReplyScripts& scripts() { return m_scripts; }
    // Raises an ArgumentError for a status the HTTP server cannot write.
    void replaceReply(const QString& path, int status, const QByteArray& contentType, const QByteArray& body,
                      const QString& type = {}, bool once = false);
    void stallReplies(const QString& path, const QString& type = {});
    void delayReplies(const QString& path, int ms, const QString& type = {});
    void setMalformed(Malformed kind, bool on = true);

    // Requests whose answer is held back (stalled or not yet due).
    int heldCount() const;
    // Answers every held request now (for tests of late replies).
    void releaseHeld();

    static bool isWritableStatus(int status);

signals:
    void requestReceived();

private:
    friend class HttpFront;
    void onRequest(const QHttpServerRequest& request, QTcpSocket* socket);
    HttpAnswer serve(const LoggedRequest& request);
    std::optional<HttpAnswer> serveDataFile(const QString& path) const;
    void deliver(std::uint64_t id);

    qint64 bodyLimit(const QByteArray& target) const;

    std::unique_ptr<HttpFront> m_front;
    QPointer<HttpGate> m_gate;
    std::vector<Route> m_routes;
    SiteDirectory m_directory;
    RequestLog m_log;
    ReplyScripts m_scripts;
    ServiceContext m_context;
    QString m_publicBase;
    QString m_dataDir;
    QHostAddress m_address;
    std::uint64_t m_nextId = 1;
    std::list<PendingReply> m_held; // after m_front: destroyed before the server's sockets
};

} // namespace standin::web
