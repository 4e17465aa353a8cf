/*
 * Uploads one local file as a multipart form post and reports the outcome through events. upload()
 * builds the form and starts the request, finished() turns the reply into events, and m_reply
 * marks the one upload under way. Starting another upload drops the current one without an event
 * for it.
 */
#include "services/FileReference.h"

#include "platform/core/ErrorEvents.h"
#include "platform/core/UncaughtErrors.h"
#include "services/boundary/GatewayClient.h"

#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QMimeDatabase>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace services {

namespace {
// Quotes a name for a Content-Disposition parameter; quotes, backslashes and line breaks would end it.
QByteArray quoted(const QString& name) {
    QByteArray out = name.toUtf8();
    // Backslashes are doubled first, or those added before quotes would be doubled too: a"b
    // becomes "a\"b".
    out.replace('\\', "\\\\").replace('"', "\\\"").replace('\r', ' ').replace('\n', ' ');
    return '"' + out + '"';
}
} // namespace

FileReference::FileReference(QString path, QObject* parent)
    : QObject(parent), m_path(std::move(path)), m_network(new QNetworkAccessManager(this)) {}

FileReference::~FileReference() {
    if (m_reply)
        m_reply->abort();
}

QString FileReference::name() const {
    return QFileInfo(m_path).fileName();
}

void FileReference::upload(const QUrl& url, const QList<QPair<QString, QString>>& variables,
                           const QString& fieldName) {
    if (m_reply) {
        QNetworkReply* old = std::exchange(m_reply, nullptr);
        // Disconnected before the abort, because abort() emits finished and would report the
        // replaced upload.
        old->disconnect(this);
        old->abort();
        old->deleteLater();
    }
    auto* file = new QFile(m_path);
    if (!file->open(QIODevice::ReadOnly)) {
        delete file;
        platform::IOErrorEvent failed(QStringLiteral("Cannot read the file ") + name());
        dispatchEvent(failed);
        return;
    }
    auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto& [key, value] : variables) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=" + quoted(key));
        part.setBody(value.toUtf8());
        form->append(part);
    }
    QHttpPart filePart;
    filePart.setHeader(QNetworkRequest::ContentDispositionHeader,
                       "form-data; name=" + quoted(fieldName) + "; filename=" + quoted(name()));
    // The type is judged by the file name alone; the contents are not read for it.
    filePart.setHeader(QNetworkRequest::ContentTypeHeader,
                       QMimeDatabase().mimeTypeForFile(m_path, QMimeDatabase::MatchExtension).name());
    filePart.setBodyDevice(file);
    // The form is read while the request runs, so the file must outlive this function. It belongs
    // to the form and the form to the reply, so deleting the reply frees all three.
    file->setParent(form);
    form->append(filePart);

    QNetworkRequest request(boundary::GatewayClient::resolved(url));
    m_reply = m_network->post(request, form);
    form->setParent(m_reply);
    connect(m_reply, &QNetworkReply::finished, this,
            [this] { platform::guarded("FileReference upload", [this] { finished(); }); });
}

void FileReference::finished() {
    // Cleared first, so that a listener can start a new upload from an event below without this
    // reply being taken for a running one.
    QNetworkReply* reply = std::exchange(m_reply, nullptr);
    if (!reply)
        return;
    reply->deleteLater();
    // Stays 0 when no HTTP answer came. A 200 without error gives the status event and then
    // COMPLETE, a 404 the status event alone, and a refused connection an IO error event alone.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 0) {
        platform::HTTPStatusEvent answered(status);
        dispatchEvent(answered);
    }
    if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300) {
        platform::Event complete(COMPLETE);
        dispatchEvent(complete);
    } else if (status == 0) {
        platform::IOErrorEvent failed(reply->errorString());
        dispatchEvent(failed);
    }
}

} // namespace services
