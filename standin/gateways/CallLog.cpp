#include "CallLog.h"

namespace standin::gateways {

void CallLog::append(CallRecord record) {
    if (size() >= MAX_ENTRIES) {
        m_entries.pop_front();
        ++m_dropped;
    }
    m_entries.push_back(std::move(record));
}

QList<CallRecord> CallLog::matching(const QString& operation) const {
    QList<CallRecord> out;
    for (const CallRecord& r : m_entries)
        if (r.operation == operation)
            out.append(r);
    return out;
}

} // namespace standin::gateways
