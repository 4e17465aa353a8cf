#pragma once

#include "app/FormVariables.h"
#include "app/RemoteEvent.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/Timer.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <optional>

class QNetworkReply;

namespace app {

// An HTTP request client whose replies are URL-encoded variables. Each request that ends reports
// exactly one RemoteEvent on the client: "success", or "error" with the title "Server Error".
// One request at a time: a new one drops the one before.
class RemoteService : public QObject, public platform::EventDispatcher {
    Q_OBJECT
public:
    static inline const QString ERROR_TITLE = QStringLiteral("Server Error");
    static inline const QString NO_DATA_TEXT = QStringLiteral("Data could not be retrieved.");
    static inline const QString IO_ERROR_TEXT =
        QStringLiteral("An I/O error occured while trying to communicate with the Brevant server. ");
    static inline const QString SECURITY_ERROR_TEXT =
        QStringLiteral("A Security error occured while trying to communicate with the Brevant server. ");
    static inline const QString SECURITY_ERROR_TAIL =
        QStringLiteral("\n\nPlease check your browser security settings and try again.");
    static inline const QString TIMEOUT_TEXT =
        QStringLiteral("The Brevant server is currently not responding. Please try again later.");
    static constexpr int REQUEST_TIMEOUT_MS = 30000;
    static constexpr qint64 MAX_REPLY_BYTES = 1 << 20;

    explicit RemoteService(QObject* parent = nullptr);
    ~RemoteService() override;

    // A GET of the address; with form variables (even none) a POST whose body is the variables.
    void remoteRequest(const QString& address, const std::optional<FormPairs>& form = std::nullopt);

    // The reply variables of the last completed request; none while a request runs.
    const std::optional<FormPairs>& urlVariables() const { return m_urlVariables; }
    void setUrlVariables(std::optional<FormPairs> v) { m_urlVariables = std::move(v); }
    std::optional<QString> urlVariable(const QString& name) const;

protected:
    virtual void onComplete(const QByteArray& body);
    virtual void onIOError(const QString& text);
    virtual void onSecurityError(const QString& text);
    virtual void onRequestTimeout();
    virtual void dispatchErrorEvent(const QString& message, const QString& stackTrace = {});
    virtual void dispatchSuccessEvent();
    void removeListeners();

private:
    void onFinished(QNetworkReply* reply);

    QNetworkAccessManager m_loader;
    QPointer<QNetworkReply> m_reply;
    std::optional<FormPairs> m_urlVariables;
    bool m_errorGate = false;
    platform::Timer m_timeout{REQUEST_TIMEOUT_MS, true};
};

} // namespace app
