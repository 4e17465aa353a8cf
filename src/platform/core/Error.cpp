/*
 * Records the call stack where an Error is built and turns its frames into readable function
 * names.
 */
#include "Error.h"

#include <execinfo.h>

#include <QStringList>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>

namespace platform {
namespace {

// "module(mangled+0x12) [0x...]" -> the demangled function name where there is one.
QString frameText(const char* raw) {
    QString line = QString::fromLocal8Bit(raw);
    const char* open = std::strchr(raw, '(');
    const char* plus = open ? std::strchr(open, '+') : nullptr;
    // "app(_Z3foov+0x12)" yields "_Z3foov" and then "foo()". "app(+0x12)" has no name between the
    // marks, and "main" does not demangle, so both keep the raw line.
    if (open && plus && plus > open + 1) {
        std::string mangled(open + 1, plus);
        int status = 0;
        char* demangled = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
        if (status == 0 && demangled) {
            line = QString::fromLocal8Bit(demangled);
            std::free(demangled);
        }
    }
    return line;
}

QString captureStack() {
    void* frames[32];
    const int count = ::backtrace(frames, 32);
    char** symbols = ::backtrace_symbols(frames, count);
    if (!symbols)
        return {};
    QStringList lines;
    // Skip this function and the Error constructor.
    for (int i = 2; i < count; ++i)
        lines << QStringLiteral("\tat ") + frameText(symbols[i]);
    // The array and its strings are one allocation, so a single free releases them all.
    std::free(symbols);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

QString currentStackTrace() {
    return captureStack();
}

// m_what is declared after m_message and is built from the member, because the parameter has been
// moved from by then.
Error::Error(QString message, int errorID, QString name)
    : m_errorID(errorID), m_message(std::move(message)), m_name(std::move(name)),
      m_stackTrace(captureStack()), m_what(m_message.toUtf8()) {}

} // namespace platform
