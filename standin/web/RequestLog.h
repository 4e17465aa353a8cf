#pragma once

#include "FormCodec.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <deque>
#include <optional>

namespace standin::web {

// One HTTP request as the stand-in received it.
struct LoggedRequest {
    QByteArray method;  // "GET", "POST", ...
    QString path;       // decoded: "/blog/my feed.xml"
    QByteArray rawPath; // as sent: "/blog/my%20feed.xml"
    QByteArray query;   // as sent, without the "?"
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body; // at most RequestLog::MAX_BODY bytes are kept
    bool bodyTruncated = false;
    QString peer = {}; // the client's address (without its port)
    qint64 cost = 0;   // bytes held, for the log's bound

    // Query and body read by the service's form rules ("+" is a blank).
    std::optional<QString> queryItem(const QString& name) const;
    std::optional<QString> formItem(const QString& name) const;
    // The first header of that name, compared without regard to case; empty when absent.
    QByteArray header(const QByteArray& name) const;
};

// The requests received so far, oldest first, bounded so a long demo run does not grow without end:
// in entries, in each body's bytes, and in the bytes of the whole (the oldest go past MAX_BYTES).
class RequestLog {
public:
    static constexpr qsizetype MAX_ENTRIES = 2000;
    static constexpr qsizetype MAX_BODY = 1 << 20;
    static constexpr qint64 MAX_BYTES = 32LL * 1024 * 1024;

    void append(LoggedRequest request);
    void clear() {
        m_entries.clear();
        m_bytes = 0;
    }
    qint64 bytes() const { return m_bytes; }
    qsizetype size() const { return static_cast<qsizetype>(m_entries.size()); }
    const LoggedRequest& at(qsizetype i) const { return m_entries.at(static_cast<size_t>(i)); }
    const LoggedRequest& last() const { return m_entries.back(); }
    // Requests on one path, optionally only those whose query names that "type".
    QList<LoggedRequest> matching(const QString& path, const QString& type = {}) const;
    // How many were dropped at the front to keep the bound.
    qsizetype dropped() const { return m_dropped; }

private:
    std::deque<LoggedRequest> m_entries;
    qsizetype m_dropped = 0;
    qint64 m_bytes = 0;
};

} // namespace standin::web
