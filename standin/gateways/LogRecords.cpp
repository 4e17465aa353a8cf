#include "LogRecords.h"

#include "ValueCost.h"

namespace standin::gateways {

void LogRecords::append(LogRecord record) {
    bool cut = false;
    record.arguments = boundedArguments(record.arguments, MAX_RECORD_BYTES, &cut);
    record.truncated = record.truncated || cut;
    record.cost = 0;
    for (const amf::Value& a : std::as_const(record.arguments))
        record.cost += valueCost(a, MAX_RECORD_BYTES);
    m_bytes += record.cost;
    m_entries.push_back(std::move(record));
    while (size() > MAX_ENTRIES || (m_bytes > MAX_BYTES && size() > 1)) {
        m_bytes -= m_entries.front().cost;
        m_entries.pop_front();
        ++m_dropped;
    }
}

QList<LogRecord> LogRecords::ofKind(LogRecord::Kind kind) const {
    QList<LogRecord> out;
    for (const LogRecord& r : m_entries)
        if (r.kind == kind)
            out.append(r);
    return out;
}

} // namespace standin::gateways
