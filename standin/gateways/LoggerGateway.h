#pragma once

#include "Arguments.h"
#include "LogRecords.h"

namespace standin::gateways {

// "LoggerService.Log", "LogError", "LogErrorEvent" and "LogGeneralError": each well-formed call is
// kept in the records and answered with null; a call of the wrong shape (count, or a number where
// a text is due, such as a Status that is not decimal text) is answered with a fault and not kept.
class LoggerGateway {
public:
    static inline const QString LOG = QStringLiteral("LoggerService.Log");
    static inline const QString LOG_ERROR = QStringLiteral("LoggerService.LogError");
    static inline const QString LOG_ERROR_EVENT = QStringLiteral("LoggerService.LogErrorEvent");
    static inline const QString LOG_GENERAL_ERROR = QStringLiteral("LoggerService.LogGeneralError");

    void install(const Registrar& add);

    LogRecords& records() { return m_records; }
    const LogRecords& records() const { return m_records; }

private:
    LogRecords m_records;
};

} // namespace standin::gateways
