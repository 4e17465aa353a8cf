#include "app/RemoteService.h"

#include "platform/core/Logging.h"
#include "platform/core/UncaughtErrors.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace app {

RemoteService::RemoteService(QObject* parent) : QObject(parent) {
    m_timeout.onTimeout([this] { onRequestTimeout(); });
}

RemoteService::~RemoteService() {
    removeListeners();
}

std::optional<QString> RemoteService::urlVariable(const QString& name) const {
    return m_urlVariables ? FormVariables::value(*m_urlVariables, name) : std::nullopt;
}

void RemoteService::remoteRequest(const QString& address, const std::optional<FormPairs>& form) {
    removeListeners();
    m_urlVariables.reset();
    const QUrl url(address, QUrl::StrictMode);
    m_errorGate = false;
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        dispatchErrorEvent(
            QStringLiteral("Cannot load \"%1\": %2")
                .arg(address, url.isValid() ? QStringLiteral("not an HTTP address") : url.errorString()),
            QStringLiteral("RemoteService::remoteRequest"));
        return;
    }
    QNetworkRequest request(url);
    QNetworkReply* reply = nullptr;
    if (form) {
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArrayLiteral("application/x-www-form-urlencoded"));
        reply = m_loader.post(request, FormVariables::encode(*form));
    } else {
        reply = m_loader.get(request);
    }
    m_reply = reply;
    connect(reply, &QNetworkReply::downloadProgress, this, [reply](qint64 received, qint64) {
        if (received > MAX_REPLY_BYTES)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onFinished(reply); });
    m_timeout.start();
}

void RemoteService::removeListeners() {
    m_timeout.stop();
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
    m_reply.clear();
}

void RemoteService::onFinished(QNetworkReply* reply) {
    platform::guarded("RemoteService reply", [&] {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QNetworkReply::NetworkError error = reply->error();
        const QByteArray body = reply->readAll();
        const QString errorText = reply->errorString();
        removeListeners();
        if (error == QNetworkReply::SslHandshakeFailedError || error == QNetworkReply::ContentAccessDenied) {
            onSecurityError(errorText);
        } else if (status >= 400) {
            // An HTTP error page is a failed request, whatever its body holds.
            onIOError(QStringLiteral("HTTP status %1").arg(status));
        } else if (error != QNetworkReply::NoError) {
            onIOError(error == QNetworkReply::OperationCanceledError
                          ? QStringLiteral("the reply is larger than %1 bytes").arg(MAX_REPLY_BYTES)
                          : errorText);
        } else {
            onComplete(body);
        }
    });
}

void RemoteService::onComplete(const QByteArray& body) {
    QString error;
    m_urlVariables = FormVariables::decode(body, &error);
    if (m_urlVariables && m_urlVariables->isEmpty())
        m_urlVariables.reset();
    if (!m_urlVariables && !body.isEmpty())
        qCInfo(lcSites) << "room-creation reply is no variables:" << error;
    const std::optional<QString> serverError = urlVariable(QStringLiteral("error"));
    if (serverError && !serverError->isEmpty())
        dispatchErrorEvent(*serverError);
    else if (!m_urlVariables)
        dispatchErrorEvent(NO_DATA_TEXT);
    else
        dispatchSuccessEvent();
}

void RemoteService::onIOError(const QString& text) {
    dispatchErrorEvent(IO_ERROR_TEXT + text);
}

void RemoteService::onSecurityError(const QString& text) {
    dispatchErrorEvent(SECURITY_ERROR_TEXT + text + SECURITY_ERROR_TAIL);
}

void RemoteService::onRequestTimeout() {
    removeListeners();
    dispatchErrorEvent(TIMEOUT_TEXT);
}

void RemoteService::dispatchErrorEvent(const QString& message, const QString& stackTrace) {
    if (m_errorGate)
        return;
    m_errorGate = true;
    RemoteEvent event(RemoteEvent::ERROR);
    event.errorTitle = ERROR_TITLE;
    event.errorMessage = message;
    event.errorStackTrace = stackTrace;
    dispatchEvent(event);
}

void RemoteService::dispatchSuccessEvent() {
    if (m_errorGate)
        return;
    RemoteEvent event(RemoteEvent::SUCCESS);
    dispatchEvent(event);
}

} // namespace app
