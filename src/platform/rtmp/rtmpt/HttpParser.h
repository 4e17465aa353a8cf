#pragma once

#include "HttpMessage.h"

#include <QString>
#include <deque>
#include <optional>

namespace platform::rtmp {

// Push parser for HTTP/1.1 requests (server side of the tunnel) or responses (client side). Bodies
// must be sized by Content-Length; anything else, or a head or body past the limits, puts the parser
// in the error state (the caller then drops the connection).
class HttpParser {
public:
    enum class Kind { Request, Response };
    static constexpr qsizetype kMaxHeadBytes = 8 * 1024;
    static constexpr int kMaxHeaders = 64;

    HttpParser(Kind kind, qsizetype maxBodyBytes) : m_kind(kind), m_maxBody(maxBodyBytes) {}

    bool feed(const QByteArray& bytes);
    std::optional<HttpMessage> take();
    bool hasError() const { return !m_error.isEmpty(); }
    // Bytes of a request or response begun but not complete.
    bool hasPartial() const { return !m_buffer.isEmpty() || m_current.has_value(); }
    const QString& errorString() const { return m_error; }

private:
    bool fail(const QString& message);
    bool parseHead(const QByteArray& head);

    Kind m_kind;
    qsizetype m_maxBody;
    QByteArray m_buffer;
    std::optional<HttpMessage> m_current; // head parsed, waiting for the body
    qsizetype m_bodyLength = 0;
    std::deque<HttpMessage> m_done;
    QString m_error;
};

} // namespace platform::rtmp
