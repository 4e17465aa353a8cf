#include "LoggerGateway.h"

namespace standin::gateways {

using amf::Value;

void LoggerGateway::install(const Registrar& add) {
    add(LOG, [this](const QList<Value>& args) {
        const Arguments a(LOG, args);
        a.expectCount(1);
        a.text(0, "text");
        m_records.append({LogRecord::Kind::Trace, args});
        return Value::null();
    });
    add(LOG_ERROR, [this](const QList<Value>& args) {
        const Arguments a(LOG_ERROR, args);
        a.expectCount(4);
        a.number(0, "errorID");
        a.text(1, "name");
        a.text(2, "message");
        a.text(3, "stackTrace", true);
        m_records.append({LogRecord::Kind::Error, args});
        return Value::null();
    });
    add(LOG_ERROR_EVENT, [this](const QList<Value>& args) {
        const Arguments a(LOG_ERROR_EVENT, args);
        a.expectCount(7);
        a.text(0, "Type");
        a.text(1, "Text", true);
        a.text(2, "Code", true);
        a.text(3, "Level", true);
        bool decimal = false;
        a.text(4, "Status")->toInt(&decimal);
        if (!decimal)
            a.fail(
                QStringLiteral("argument 5 (Status) must be decimal text, got '%1'").arg(args[4].toString()));
        a.text(5, "Error", true);
        a.text(6, "StackTrace", true);
        m_records.append({LogRecord::Kind::ErrorEvent, args});
        return Value::null();
    });
    add(LOG_GENERAL_ERROR, [this](const QList<Value>& args) {
        const Arguments a(LOG_GENERAL_ERROR, args);
        a.expectCount(1);
        a.text(0, "text");
        m_records.append({LogRecord::Kind::GeneralError, args});
        return Value::null();
    });
}

} // namespace standin::gateways
