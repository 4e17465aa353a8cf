/*
 * Turns a byte stream, cut at arbitrary points, into whole HTTP messages. feed gathers bytes until
 * a head is complete, has parseHead check it and set the expected body length, then waits for that
 * many bytes and queues the message for take. One feed may finish several messages or none. The
 * first failure is final, since feed then refuses further input.
 */
#include "HttpParser.h"

namespace platform::rtmp {

bool HttpParser::fail(const QString& message) {
    m_error = message;
    // With both cleared, hasPartial turns false. Messages already in m_done stay there and can
    // still be taken.
    m_buffer.clear();
    m_current.reset();
    return false;
}

bool HttpParser::parseHead(const QByteArray& head) {
    // Splitting at the line feed leaves a carriage return at the end of each line, which the
    // trimming below removes.
    const QList<QByteArray> lines = head.split('\n');
    if (lines.isEmpty())
        return fail(QStringLiteral("Empty HTTP head"));
    HttpMessage msg;
    const QList<QByteArray> start = lines[0].trimmed().split(' ');
    if (m_kind == Kind::Request) {
        if (start.size() != 3 || !start[2].startsWith("HTTP/1."))
            return fail(QStringLiteral("Bad HTTP request line"));
        msg.method = start[0];
        msg.target = start[1];
        msg.version = start[2];
    } else {
        bool ok = false;
        if (start.size() < 2 || !start[0].startsWith("HTTP/1."))
            return fail(QStringLiteral("Bad HTTP status line"));
        msg.version = start[0];
        msg.status = start[1].toInt(&ok);
        if (!ok || msg.status < 100 || msg.status > 999)
            return fail(QStringLiteral("Bad HTTP status"));
        // The 2 covers the two separating spaces. For "HTTP/1.1 404 Not Found" the offset is 8 + 3
        // + 2 = 13, where the reason begins; with no reason the offset lies past the end and mid
        // gives an empty array.
        msg.reason = lines[0].trimmed().mid(start[0].size() + start[1].size() + 2);
    }
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        const qsizetype colon = line.indexOf(':');
        // Rejects a line without a colon (-1) as well as one with an empty name (0).
        if (colon <= 0)
            return fail(QStringLiteral("Bad HTTP header line"));
        if (msg.headers.size() >= kMaxHeaders)
            return fail(QStringLiteral("Too many HTTP headers"));
        msg.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    if (!msg.header("Transfer-Encoding").isEmpty())
        return fail(QStringLiteral("HTTP transfer encodings are not supported"));
    const QByteArray length = msg.header("Content-Length");
    bool ok = true;
    // A missing length means no body, so such a message completes as soon as its head is parsed.
    const qint64 n = length.isEmpty() ? 0 : length.toLongLong(&ok);
    if (!ok || n < 0)
        return fail(QStringLiteral("Bad Content-Length"));
    // Checked before the narrowing below and before any of the body is awaited, so an oversized
    // message fails on its head alone.
    if (n > m_maxBody)
        return fail(QStringLiteral("HTTP body of %1 bytes exceeds the limit of %2").arg(n).arg(m_maxBody));
    m_bodyLength = qsizetype(n);
    m_current = std::move(msg);
    return true;
}

bool HttpParser::feed(const QByteArray& bytes) {
    if (hasError())
        return false;
    m_buffer.append(bytes);
    for (;;) {
        if (!m_current) {
            const qsizetype end = m_buffer.indexOf("\r\n\r\n");
            if (end < 0) {
                // Limits what is buffered while the end of the head has not been seen.
                if (m_buffer.size() > kMaxHeadBytes)
                    return fail(QStringLiteral("HTTP head exceeds %1 bytes").arg(kMaxHeadBytes));
                return true;
            }
            // A long head can arrive together with its blank line in one feed, which the check
            // above does not catch.
            if (end > kMaxHeadBytes)
                return fail(QStringLiteral("HTTP head exceeds %1 bytes").arg(kMaxHeadBytes));
            const QByteArray head = m_buffer.left(end);
            // The 4 is the length of the blank-line separator, so the buffer now starts at the
            // body.
            m_buffer.remove(0, end + 4);
            if (!parseHead(head))
                return false;
        }
        if (m_buffer.size() < m_bodyLength)
            return true;
        m_current->body = m_buffer.left(m_bodyLength);
        m_buffer.remove(0, m_bodyLength);
        m_done.push_back(std::move(*m_current));
        // Moving the message out leaves the optional engaged; without the reset the next head
        // would be taken for body bytes.
        m_current.reset();
    }
}

std::optional<HttpMessage> HttpParser::take() {
    if (m_done.empty())
        return std::nullopt;
    HttpMessage msg = std::move(m_done.front());
    m_done.pop_front();
    return msg;
}

} // namespace platform::rtmp
