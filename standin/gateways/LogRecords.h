#pragma once

#include "platform/amf/Value.h"

#include <QList>
#include <QString>
#include <deque>

namespace standin::gateways {

namespace amf = platform::amf;

// One record that the logger gateway accepted, with its arguments as they arrived (raw AMF values,
// so a test sees a number where a text was due).
struct LogRecord {
    enum class Kind {
        Trace,        // "LoggerService.Log": text
        Error,        // "LoggerService.LogError": id, name, message, stack trace
        ErrorEvent,   // "LoggerService.LogErrorEvent": Type, Text, Code, Level, Status, Error, StackTrace
        GeneralError, // "LoggerService.LogGeneralError": text
    };
    Kind kind = Kind::Trace;
    QList<amf::Value> arguments;
    bool truncated = false; // arguments were cut to keep the bound
    qint64 cost = 0;

    amf::Value argument(qsizetype i) const { return arguments.value(i); }
};

// What the logger gateway received, oldest first, bounded in entries and in bytes as CallLog is.
class LogRecords {
public:
    static constexpr qsizetype MAX_ENTRIES = 10'000;
    static constexpr qint64 MAX_RECORD_BYTES = 256 * 1024;
    static constexpr qint64 MAX_BYTES = 32LL * 1024 * 1024;

    void append(LogRecord record);
    void clear() {
        m_entries.clear();
        m_bytes = 0;
    }
    qint64 bytes() const { return m_bytes; }
    qsizetype size() const { return qsizetype(m_entries.size()); }
    bool isEmpty() const { return m_entries.empty(); }
    const LogRecord& at(qsizetype i) const { return m_entries.at(size_t(i)); }
    QList<LogRecord> all() const { return {m_entries.begin(), m_entries.end()}; }
    QList<LogRecord> ofKind(LogRecord::Kind kind) const;
    qsizetype dropped() const { return m_dropped; }

private:
    std::deque<LogRecord> m_entries;
    qsizetype m_dropped = 0;
    qint64 m_bytes = 0;
};

} // namespace standin::gateways
