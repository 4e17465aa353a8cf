#pragma once

#include "platform/amf/Value.h"

#include <QList>
#include <QString>
#include <deque>

namespace standin::gateways {

namespace amf = platform::amf;

// One remoting call as the gateway received it.
struct CallRecord {
    QString operation;           // "AssetsService.GetFiles"
    QList<amf::Value> arguments; // as decoded
    quint16 envelopeVersion = 0; // 0: AMF0 client, 3: AMF3 client
};

// Every call received so far, oldest first; bounded so a long demo run does not grow without end.
class CallLog {
public:
    static constexpr qsizetype MAX_ENTRIES = 10'000;

    void append(CallRecord record);
    void clear() { m_entries.clear(); }
    qsizetype size() const { return qsizetype(m_entries.size()); }
    const CallRecord& at(qsizetype i) const { return m_entries.at(size_t(i)); }
    const CallRecord& last() const { return m_entries.back(); }
    QList<CallRecord> matching(const QString& operation) const;
    qsizetype dropped() const { return m_dropped; }

private:
    std::deque<CallRecord> m_entries;
    qsizetype m_dropped = 0;
};

} // namespace standin::gateways
