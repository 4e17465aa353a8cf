#pragma once

#include "platform/amf/Value.h"

#include <QString>
#include <exception>
#include <memory>

namespace platform::remoting {
class RemotingConnection;
}

namespace services {

class Settings;

// The remote logger, one for the whole program: four queues (traces, errors, error events, general
// errors), each sent oldest first to the logger gateway at the settings' LoggerGatewayUrl with one
// call in flight per queue. The gateway connection is made by the first record that finds an
// address and then serves every later room entry.
//
// Against a gateway that does not answer, each call fails after kCallTimeoutMs and the queue moves
// on; each queue holds at most kMaxQueuedRecords records, and when full the oldest waiting record
// gives way (never the one in flight). Registered secrets and the settings' Ticket are replaced by
// "[redacted]" in everything sent or written to the debug output.
class Logger {
public:
    enum class Queue { Traces, Errors, ErrorEvents, GeneralErrors };

    static constexpr int kMaxQueuedRecords = 500;
    static constexpr int kCallTimeoutMs = 30'000;
    static constexpr int kMaxSecrets = 64;
    static inline const QString REDACTED = QStringLiteral("[redacted]");

    static inline const QString LOG = QStringLiteral("LoggerService.Log");
    static inline const QString LOG_ERROR = QStringLiteral("LoggerService.LogError");
    static inline const QString LOG_ERROR_EVENT = QStringLiteral("LoggerService.LogErrorEvent");
    static inline const QString LOG_GENERAL_ERROR = QStringLiteral("LoggerService.LogGeneralError");

    Logger() = delete;

    // Keeps the settings (the last ones given win); connects nothing.
    static void Initialize(std::shared_ptr<Settings> settings);
    static Settings* settings();

    static void LogTrace(const QString& text);
    static void LogError(const std::exception_ptr& error);
    static void LogErrorEvent(const QString& type, const QString& text = QLatin1String(""),
                              const QString& code = QLatin1String(""),
                              const QString& level = QLatin1String(""), int status = -1,
                              const QString& error = QLatin1String(""),
                              const QString& stackTrace = QLatin1String(""));
    static void LogGeneralError(const QString& text);

    // Texts that must never leave the program (session identifiers, chat lines): replaced in every
    // record sent and every debug line. The last kMaxSecrets are kept; texts under 4 characters
    // are ignored, as replacing them would garble everything else.
    static void addSecret(const QString& secret);
    static QString redact(QString text);

    // For tests and the debug output.
    static qsizetype queued(Queue queue); // waiting and in flight
    static bool isBusy(Queue queue);
    static qsizetype dropped(Queue queue); // records that gave way to newer ones
    static platform::remoting::RemotingConnection* connection();
    // Tests: no settings, no connection, empty queues, no secrets.
    static void resetForTests();
};

} // namespace services
