#pragma once

#include "platform/core/EventDispatcher.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace services {

// A file the user chose, and its upload by HTTP POST (multipart form: the form variables, then the
// file in the field `fieldName`). Dispatches "complete" when the server took it (HTTP 2xx), an
// "httpStatus" for any other answer and an "ioError" when the file or the connection failed.
class FileReference : public QObject, public platform::EventDispatcher {
    Q_OBJECT
public:
    static inline const QString COMPLETE = QStringLiteral("complete");
    static inline const QString DEFAULT_FIELD = QStringLiteral("Filedata");

    explicit FileReference(QString path, QObject* parent = nullptr);
    ~FileReference() override;

    QString path() const { return m_path; }
    QString name() const; // the file's name without its folders

    // Starts an upload; one at a time (a new one abandons the one running).
    void upload(const QUrl& url, const QList<QPair<QString, QString>>& variables,
                const QString& fieldName = DEFAULT_FIELD);
    bool isUploading() const { return m_reply != nullptr; }

private:
    void finished();

    QString m_path;
    QNetworkAccessManager* m_network;
    QNetworkReply* m_reply = nullptr;
};

} // namespace services
