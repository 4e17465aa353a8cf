#pragma once

#include "app/FormVariables.h"
#include "app/XmlTree.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QNetworkReply;

namespace app {

// One answer of the site web service (or a feed host): the text, and the element tree when the
// text is well-formed XML.
struct RestReply {
    QByteArray body;
    QString text;
    std::shared_ptr<const XmlElement> xml; // none when the reply is not well-formed XML
    QString xmlError;
    bool isEmpty() const { return body.isEmpty(); }
};

// A request that got no usable answer: the transfer failed or the server answered with an HTTP error.
struct RestFault {
    QString message;
    int httpStatus = 0; // 0 when no HTTP answer came
};

// The handlers of one request: exactly one of them is called, once, for that request only.
struct RestHandlers {
    std::function<void(const RestReply&)> onResult;
    std::function<void(const RestFault&)> onFault;
};

// The client of the site web service. Several requests may be outstanding; each answer reaches only
// the handlers given with its request.
class RESTService : public QObject {
    Q_OBJECT
    struct Token {
        explicit Token() = default;
    };

public:
    static inline const QString SERVICE_ERROR_KEY = QStringLiteral("error");
    // Replies longer than this are dropped as a fault: nothing the service sends comes near it.
    static constexpr qint64 MAX_REPLY_BYTES = 8 << 20;

    static RESTService& getRESTService();
    // Tests: drops the instance, so the next one takes the service address afresh.
    static void resetForTests();

    RESTService(Token, QObject* parent = nullptr);
    ~RESTService() override;

    // "<baseServerURL>/<restServiceName>", fixed when the client is made.
    QString serviceAddress() const { return m_serviceAddress; }

    void requestActiveSites(RestHandlers handlers);
    // The id goes into the query as it stands, as the service expects it.
    void requestHero(const QString& affiliateUserId, RestHandlers handlers);
    void requestBlog(const QString& address, RestHandlers handlers);
    void createNewSite(bool create, const FormPairs& form, RestHandlers handlers);
    // The generic request: the service address + "?" + the URI-encoded query.
    void request(const QString& query, const QByteArray& method, RestHandlers handlers);

    static bool isServerError(const RestReply& reply);
    static std::optional<QString> getServerError(const RestReply& reply);
    // The URI encoding of blog addresses: UTF-8 percent escapes for everything but ASCII letters and
    // digits and the characters @;,/?:&=+$-_.!~*'()#. So "%" itself always becomes "%25".
    static QByteArray encodeURI(const QString& text);

private:
    void send(const QUrl& url, const QByteArray& method, const QByteArray& body, RestHandlers handlers);
    void finish(QNetworkReply* reply, const std::shared_ptr<RestHandlers>& handlers, bool tooLarge);

    QString m_serviceAddress;
    QNetworkAccessManager m_network;
};

} // namespace app
