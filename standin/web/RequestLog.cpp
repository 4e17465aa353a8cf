/*
 * Keeps received requests in arrival order with their cost in bytes, and reads single items by
 * decoding the query or body anew on each call.
 */
#include "RequestLog.h"

namespace standin::web {

std::optional<QString> LoggedRequest::queryItem(const QString& name) const {
    return formValue(decodeForm(query), name);
}

std::optional<QString> LoggedRequest::formItem(const QString& name) const {
    return formValue(decodeForm(body), name);
}

QByteArray LoggedRequest::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

void RequestLog::append(LoggedRequest request) {
    if (request.body.size() > MAX_BODY) {
        request.body.truncate(MAX_BODY);
        request.bodyTruncated = true;
    }
    // Counted after the cut, so only kept bytes weigh; a QString takes two bytes per character.
    // The cost stays with the entry so that dropping it subtracts exactly what was added.
    request.cost = request.method.size() + 2 * request.path.size() + request.rawPath.size() +
                   request.query.size() + request.body.size();
    for (const auto& [key, value] : std::as_const(request.headers))
        request.cost += key.size() + value.size();
    m_bytes += request.cost;
    m_entries.push_back(std::move(request));
    // The newest entry stays even if it alone passes MAX_BYTES, so last() is valid after an
    // append.
    while (size() > MAX_ENTRIES || (m_bytes > MAX_BYTES && size() > 1)) {
        m_bytes -= m_entries.front().cost;
        m_entries.pop_front();
        ++m_dropped;
    }
}

QList<LoggedRequest> RequestLog::matching(const QString& path, const QString& type) const {
    QList<LoggedRequest> out;
    for (const LoggedRequest& r : m_entries) {
        // A request without a "type" equals no given type and is left out.
        if (r.path == path && (type.isEmpty() || r.queryItem(QStringLiteral("type")) == type))
            out.append(r);
    }
    return out;
}

} // namespace standin::web
