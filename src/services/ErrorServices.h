#pragma once

#include "platform/amf/Value.h"

#include <QString>
#include <QVariant>
#include <exception>
#include <memory>

namespace platform {
class IOErrorEvent;
class AsyncErrorEvent;
class SecurityErrorEvent;
class StatusEvent;
class HTTPStatusEvent;
namespace rtmp {
class NetStatusEvent;
}
namespace remoting {
struct Fault;
}
} // namespace platform

namespace services {

// What the remote logger reports of any thrown value: the error's id, its class name, its message
// and its stack (none where the thrower recorded none).
struct ErrorDescription {
    int id = 0;
    QString name;
    QString message;
    QString stackTrace;

    static ErrorDescription of(const std::exception_ptr& error);
};

// The room library's error recording, one for the whole program. Every operation of the service
// layer runs its body under guard(): an error is recorded and logged remotely once, however many
// guarded operations it passes on its way up, and always raised again unchanged.
class ErrorServices {
public:
    ErrorServices() = delete;

    // Records `error` unless it is the very object recorded last, then raises it again.
    [[noreturn]] static void CatchHandler(std::exception_ptr error);

    // Runs `body`; an error it raises goes through CatchHandler.
    template <class F> static decltype(auto) guard(F&& body) {
        try {
            return std::forward<F>(body)();
        } catch (...) {
            CatchHandler(std::current_exception());
        }
    }

    // Raise a VariableNullError naming `name` when the value is none (or, for texts, empty).
    static void EnsureVariableNotNull(const QVariant& value, const QString& name);
    static void EnsureVariableNotNull(const void* value, const QString& name);
    template <class T>
    static void EnsureVariableNotNull(const std::shared_ptr<T>& value, const QString& name) {
        EnsureVariableNotNull(static_cast<const void*>(value.get()), name);
    }
    static void EnsureVariableStringNotNullOrEmpty(const QString& text, const QString& name);

    // Each records one event with the remote logger's LogErrorEvent; the stack is the caller's.
    static void RecordIOErrorEvent(const platform::IOErrorEvent& event);
    static void RecordAsyncErrorEvent(const platform::AsyncErrorEvent& event);
    static void RecordSecurityErrorEvent(const platform::SecurityErrorEvent& event);
    static void RecordNetStatusEvent(const platform::rtmp::NetStatusEvent& event);
    static void RecordStatusEvent(const platform::StatusEvent& event);
    static void RecordHTTPStatusEvent(const platform::HTTPStatusEvent& event);

    // The status object of a failed remoting call, as "key:'value', " for each key in the order
    // the object yields them, sent with the remote logger's LogGeneralError.
    static void RecordResponderStatusEvent(const platform::amf::Value& status);
    static void RecordResponderStatusEvent(const platform::remoting::Fault& fault);
    static QString responderStatusText(const platform::amf::Value& status);

    // Whether `error` is the one recorded last (tests).
    static bool isRecorded(const std::exception_ptr& error);
    // Tests: forgets the recorded error.
    static void resetForTests();
};

} // namespace services
