#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

namespace platform::rtmp {

// One HTTP/1.1 request or response as the tunnel uses them: a start line, headers, a body sized by
// Content-Length.
struct HttpMessage {
    // Request.
    QByteArray method;
    QByteArray target;
    // Response.
    int status = 0;
    QByteArray reason;

    QByteArray version = "HTTP/1.1";
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // Case-insensitive; empty when absent.
    QByteArray header(const QByteArray& name) const;
    // HTTP/1.1 keeps the connection unless "Connection: close"; HTTP/1.0 only with keep-alive.
    bool keepAlive() const;

    static QByteArray request(const QByteArray& method, const QByteArray& target, const QByteArray& host,
                              const QByteArray& contentType, const QByteArray& body);
    static QByteArray response(int status, const QByteArray& reason, const QByteArray& contentType,
                               const QByteArray& body, bool keepAlive = true);
};

} // namespace platform::rtmp
