/*
 * Turns failures into log entries, along two paths. Thrown errors reach CatchHandler through
 * guard, are logged and raised again; error and status events go to the Record functions, which
 * hand their details to the Logger. The error recorded last is shared by the whole program, and
 * comparing against it is what stops nested guards from logging one error repeatedly. The Ensure
 * checks raise errors for guards to catch.
 */
#include "services/ErrorServices.h"

#include "platform/core/Error.h"
#include "platform/core/ErrorEvents.h"
#include "platform/remoting/Fault.h"
#include "platform/rtmp/NetStatusEvent.h"
#include "services/Logger.h"
#include "services/errors/VariableNullError.h"

#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace services {

namespace {

// The error recorded last. Held, so that its address cannot be reused by a later error and be
// taken for it.
std::exception_ptr& recorded() {
    static std::exception_ptr error;
    return error;
}

QString demangled(const char* name) {
    int status = 0;
    char* text = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    // A name that cannot be demangled is used as it stands. The buffer comes from malloc, hence
    // the free below, which accepts null.
    QString result = status == 0 && text ? QString::fromLatin1(text) : QString::fromLatin1(name);
    std::free(text);
    return result;
}

} // namespace

ErrorDescription ErrorDescription::of(const std::exception_ptr& error) {
    ErrorDescription d;
    if (!error)
        return d;
    // Rethrowing is the way to get at the type behind an exception_ptr. The handlers run from the
    // most detailed to the least, as the first match wins and only the first one fills in an id
    // and a stack.
    try {
        std::rethrow_exception(error);
    } catch (const platform::Error& e) {
        d = {e.errorID(), e.name(), e.message(), e.stackTrace()};
    } catch (const std::exception& e) {
        d.name = demangled(typeid(e).name());
        d.message = QString::fromUtf8(e.what());
    } catch (...) {
        // A thrown 5 ends here and is described by the type name int, with an empty message.
        const std::type_info* type = abi::__cxa_current_exception_type();
        d.name = type ? demangled(type->name()) : QStringLiteral("Error");
    }
    return d;
}

void ErrorServices::CatchHandler(std::exception_ptr error) {
    if (!error) // rethrowing nothing would be undefined
        throw platform::ArgumentError(QStringLiteral("Parameter error cannot be null"));
    // Compares the exception object, not its text. An error leaving two nested guards is logged by
    // the inner one, found equal by the outer one and only passed on; a second error with the same
    // message is logged again.
    if (recorded() != error) {
        recorded() = error;
        Logger::LogError(error);
    }
    std::rethrow_exception(error);
}

bool ErrorServices::isRecorded(const std::exception_ptr& error) {
    return error && recorded() == error;
}

void ErrorServices::resetForTests() {
    recorded() = nullptr;
}

// A variant holding 0 or false passes; only an invalid or null one raises.
void ErrorServices::EnsureVariableNotNull(const QVariant& value, const QString& name) {
    if (!value.isValid() || value.isNull())
        throw errors::VariableNullError(name);
}

void ErrorServices::EnsureVariableNotNull(const void* value, const QString& name) {
    if (!value)
        throw errors::VariableNullError(name);
}

void ErrorServices::EnsureVariableStringNotNullOrEmpty(const QString& text, const QString& name) {
    if (text.isEmpty())
        throw errors::VariableNullError(name);
}

void ErrorServices::RecordIOErrorEvent(const platform::IOErrorEvent& event) {
    Logger::LogErrorEvent(event.type, event.text, {}, {}, -1, {}, platform::currentStackTrace());
}

void ErrorServices::RecordAsyncErrorEvent(const platform::AsyncErrorEvent& event) {
    QString error;
    // The event may carry no error, and the text then stays empty; a std::runtime_error with the
    // message x gives "std::runtime_error: x".
    if (event.error) {
        const ErrorDescription d = ErrorDescription::of(event.error);
        error = d.name + QStringLiteral(": ") + d.message;
    }
    Logger::LogErrorEvent(event.type, event.text, {}, {}, -1, error, platform::currentStackTrace());
}

void ErrorServices::RecordSecurityErrorEvent(const platform::SecurityErrorEvent& event) {
    Logger::LogErrorEvent(event.type, event.text, {}, {}, -1, {}, platform::currentStackTrace());
}

void ErrorServices::RecordNetStatusEvent(const platform::rtmp::NetStatusEvent& event) {
    Logger::LogErrorEvent(event.type, event.description(), event.code(), event.level(), -1, {},
                          platform::currentStackTrace());
}

void ErrorServices::RecordStatusEvent(const platform::StatusEvent& event) {
    Logger::LogErrorEvent(event.type, QLatin1String(""), event.code, event.level, -1, {},
                          platform::currentStackTrace());
}

void ErrorServices::RecordHTTPStatusEvent(const platform::HTTPStatusEvent& event) {
    Logger::LogErrorEvent(event.type, QLatin1String(""), {}, {}, event.status, {},
                          platform::currentStackTrace());
}

QString ErrorServices::responderStatusText(const platform::amf::Value& status) {
    QString text;
    for (const auto& [key, value] : status.members()) {
        // A null member a followed by a text member b holding x gives "a:'null', b:'x', ", with
        // the closing comma and space kept.
        text += key + QStringLiteral(":'") +
                (value.isNullOrUndefined() ? QStringLiteral("null") : value.toString()) +
                QStringLiteral("', ");
    }
    return text;
}

void ErrorServices::RecordResponderStatusEvent(const platform::amf::Value& status) {
    Logger::LogGeneralError(responderStatusText(status));
}

void ErrorServices::RecordResponderStatusEvent(const platform::remoting::Fault& fault) {
    // A body that was no object has been read into the four fields; walk those instead.
    const platform::amf::Value& status =
        fault.raw.hasMembers()
            ? fault.raw
            : platform::remoting::Fault::make(fault.level, fault.code, fault.description, fault.details).raw;
    // Picks the overload taking a value, so this is no recursion.
    RecordResponderStatusEvent(status);
}

} // namespace services
