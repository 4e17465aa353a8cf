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
    bool truncated = false;      // arguments were cut to keep the log's bound
    qint64 cost = 0;             // what the record holds, as valueCost() counts
};

// Every call received so far, oldest first; bounded so a long demo run does not grow without end,
// in entries and in bytes: one record keeps at most MAX_RECORD_BYTES of its arguments (the rest is
// cut, see boundedArguments), and the oldest records go while the whole passes MAX_BYTES.
class CallLog {
public:
    static constexpr qsizetype MAX_ENTRIES = 10'000;
    static constexpr qint64 MAX_RECORD_BYTES = 256 * 1024;
    static constexpr qint64 MAX_BYTES = 32LL * 1024 * 1024;

    void append(CallRecord record);
    void clear() {
        m_entries.clear();
        m_bytes = 0;
    }
    qint64 bytes() const { return m_bytes; }
    qsizetype size() const { return qsizetype(m_entries.size()); }
    const CallRecord& at(qsizetype i) const { return m_entries.at(size_t(i)); }
    const CallRecord& last() const { return m_entries.back(); }
    QList<CallRecord> matching(const QString& operation) const;
    qsizetype dropped() const { return m_dropped; }

private:
    std::deque<CallRecord> m_entries;
    qsizetype m_dropped = 0;
    qint64 m_bytes = 0;
};

} // namespace standin::gateways
