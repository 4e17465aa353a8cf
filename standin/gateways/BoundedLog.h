#pragma once

#include "ValueCost.h"

#include <QList>
#include <deque>
#include <utility>

namespace standin::gateways {

// Records kept oldest first, bounded so a long demo run or a hostile caller cannot grow them without
// end, in entries and in bytes: one record keeps at most MAX_RECORD_BYTES of its arguments (the rest
// is cut, see boundedArguments), and the oldest records go while the whole passes MAX_BYTES.
// `Record` has `arguments`, `truncated` and `cost`.
template <typename Record> class BoundedLog {
public:
    static constexpr qsizetype MAX_ENTRIES = 10'000;
    static constexpr qint64 MAX_RECORD_BYTES = 256 * 1024;
    static constexpr qint64 MAX_BYTES = 32LL * 1024 * 1024;

    void append(Record record) {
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
    void clear() {
        m_entries.clear();
        m_bytes = 0;
    }
    qint64 bytes() const { return m_bytes; }
    qsizetype size() const { return qsizetype(m_entries.size()); }
    bool isEmpty() const { return m_entries.empty(); }
    const Record& at(qsizetype i) const { return m_entries.at(size_t(i)); }
    const Record& last() const { return m_entries.back(); }
    QList<Record> all() const { return {m_entries.begin(), m_entries.end()}; }
    qsizetype dropped() const { return m_dropped; }

    // The records for which `keep` holds, oldest first.
    template <typename Pred> QList<Record> where(Pred keep) const {
        QList<Record> out;
        for (const Record& r : m_entries)
            if (keep(r))
                out.append(r);
        return out;
    }

private:
    std::deque<Record> m_entries;
    qsizetype m_dropped = 0;
    qint64 m_bytes = 0;
};

} // namespace standin::gateways
