#include "foundation/error/LogHandlerAction.h"

#include "platform/core/Error.h"
#include "platform/core/Logging.h"

namespace foundation::error {

QString LogHandlerAction::formatLine(int errorID, const QString& message, const QString& stackTrace) {
    // QString::arg with several arguments substitutes in one pass.
    return QStringLiteral("%1. %2\n %3").arg(QString::number(errorID), message, stackTrace);
}

void LogHandlerAction::handle(const std::exception_ptr& error) {
    if (!error)
        return;
    QString line;
    try {
        std::rethrow_exception(error);
    } catch (const platform::Error& e) {
        line = formatLine(e.errorID(), e.message(), e.stackTrace());
    } catch (const std::exception& e) {
        // An error of the language or a library: no id and no stack.
        line = formatLine(0, QString::fromLocal8Bit(e.what()), QString());
    } catch (...) {
        return;
    }
    qCCritical(lcUncaughtException).noquote() << line;
}

} // namespace foundation::error
