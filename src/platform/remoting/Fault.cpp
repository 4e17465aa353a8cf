#include "Fault.h"

namespace platform::remoting {

namespace {

// A missing member is empty text, not "undefined".
QString text(const amf::Value& object, const char* key) {
    const amf::Value v = object.get(QString::fromLatin1(key));
    return v.isNullOrUndefined() ? QString() : v.toString();
}

} // namespace

Fault Fault::fromValue(const amf::Value& body) {
    Fault f;
    f.raw = body;
    if (!body.hasMembers()) {
        f.level = QStringLiteral("error");
        f.description = body.isNullOrUndefined() ? QString() : body.toString();
        return f;
    }
    f.level = text(body, "level");
    f.code = text(body, "code");
    f.description = text(body, "description");
    f.details = text(body, "details");
    if (f.code.isEmpty() && body.contains(QStringLiteral("faultCode"))) {
        f.code = text(body, "faultCode");
        f.description = text(body, "faultString");
        f.details = text(body, "faultDetail");
    }
    // It came as a fault answer, so it is an error unless the gateway says otherwise.
    if (f.level.isEmpty())
        f.level = QStringLiteral("error");
    return f;
}

Fault Fault::make(const QString& level, const QString& code, const QString& description,
                  const QString& details) {
    Fault f{level, code, description, details, {}};
    f.raw = amf::Value::object(
        {{"level", level}, {"code", code}, {"description", description}, {"details", details}});
    return f;
}

} // namespace platform::remoting
