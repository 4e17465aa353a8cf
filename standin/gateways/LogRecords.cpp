#include "LogRecords.h"

namespace standin::gateways {

void LogRecords::append(LogRecord record) {
    if (size() >= MAX_ENTRIES) {
        m_entries.pop_front();
        ++m_dropped;
    }
    m_entries.push_back(std::move(record));
}

QList<LogRecord> LogRecords::ofKind(LogRecord::Kind kind) const {
    QList<LogRecord> out;
    for (const LogRecord& r : m_entries)
        if (r.kind == kind)
            out.append(r);
    return out;
}

} // namespace standin::gateways
