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
    m_entries.push_back(std::move(request));
    while (static_cast<qsizetype>(m_entries.size()) > MAX_ENTRIES) {
        m_entries.pop_front();
        ++m_dropped;
    }
}

QList<LoggedRequest> RequestLog::matching(const QString& path, const QString& type) const {
    QList<LoggedRequest> out;
    for (const LoggedRequest& r : m_entries) {
        if (r.path == path && (type.isEmpty() || r.queryItem(QStringLiteral("type")) == type))
            out.append(r);
    }
    return out;
}

} // namespace standin::web
