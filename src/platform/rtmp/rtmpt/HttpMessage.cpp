/*
 * Looks up headers in a parsed message and serialises requests and replies. The two builders keep
 * no state: each returns head and body joined in one array, so the tunnel and the gateway can pass
 * the result to a single socket write.
 */
#include "HttpMessage.h"

namespace platform::rtmp {

QByteArray HttpMessage::header(const QByteArray& name) const {
    // The first match in arrival order wins when a header is repeated.
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

bool HttpMessage::keepAlive() const {
    const QByteArray connection = header("Connection").toLower();
    // The defaults are opposite: with no Connection header, 1.0 gives false here and other
    // versions give true below.
    if (version == "HTTP/1.0")
        return connection.contains("keep-alive");
    return !connection.contains("close");
}

QByteArray HttpMessage::request(const QByteArray& method, const QByteArray& target, const QByteArray& host,
                                const QByteArray& contentType, const QByteArray& body) {
    QByteArray out;
    out.reserve(160 + body.size());
    out += method + ' ' + target + " HTTP/1.1\r\nHost: " + host +
           "\r\nUser-Agent: Shockwave Flash\r\nConnection: Keep-Alive\r\nCache-Control: no-cache\r\n";
    // The length counts bytes, and an empty body still announces 0, so the receiver knows the
    // message ends at the blank line.
    out += "Content-Type: " + contentType + "\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\n\r\n";
    out += body;
    return out;
}

QByteArray HttpMessage::response(int status, const QByteArray& reason, const QByteArray& contentType,
                                 const QByteArray& body, bool keepAlive) {
    QByteArray out;
    out.reserve(160 + body.size());
    out += "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    out += keepAlive ? "Connection: Keep-Alive\r\n" : "Connection: close\r\n";
    out += "Cache-Control: no-cache\r\nServer: FlashCom/3.5.7\r\n";
    out += "Content-Type: " + contentType + "\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\n\r\n";
    out += body;
    return out;
}

} // namespace platform::rtmp
