#pragma once

#include "BoundedLog.h"
#include "platform/amf/Value.h"

#include <QList>
#include <QString>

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

// What the logger gateway received, oldest first, bounded as BoundedLog says.
class LogRecords : public BoundedLog<LogRecord> {
public:
    QList<LogRecord> ofKind(LogRecord::Kind kind) const {
        return where([&](const LogRecord& r) { return r.kind == kind; });
    }
};

} // namespace standin::gateways
