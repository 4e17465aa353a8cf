/*
 * Checks the arguments of a remote call by count and type, and turns each mismatch into a
 * ServerFault that starts with the operation's name. The readers take a zero-based index but
 * report it counted from one. The argument list is held by reference, so an Arguments object must
 * not outlive the list it was built on.
 */
#include "Arguments.h"

#include "platform/remoting/server/ServerFault.h"

namespace standin::gateways {

void Arguments::fail(const QString& why) const {
    // Both parts go into one arg call, so a "%1" inside the reason stays as it is. A GetFiles call
    // without arguments reads "AssetsService.GetFiles: expects 1 argument(s), got 0".
    throw platform::remoting::ServerFault(QStringLiteral("Server.Call.Failed"),
                                          QStringLiteral("%1: %2").arg(m_op, why));
}

void Arguments::expectCount(qsizetype count) const {
    if (m_args.size() != count)
        fail(QStringLiteral("expects %1 argument(s), got %2").arg(count).arg(m_args.size()));
}

std::optional<QString> Arguments::text(qsizetype index, const char* name, bool noneAllowed) const {
    // An index past the end gives a default-constructed Value instead of an assertion, and that
    // goes through the same type checks.
    const amf::Value v = m_args.value(index);
    if (v.isString())
        return v.toString();
    if (noneAllowed && v.isNullOrUndefined())
        return std::nullopt;
    // No return follows because fail never returns; an empty optional therefore only comes from a
    // call with noneAllowed.
    fail(QStringLiteral("argument %1 (%2) must be a text%3, got %4")
             .arg(index + 1)
             .arg(QLatin1String(name), noneAllowed ? QStringLiteral(" or none") : QString(),
                  QLatin1String(amf::typeName(v.type()))));
}

double Arguments::number(qsizetype index, const char* name) const {
    const amf::Value v = m_args.value(index);
    if (!v.isNumber())
        fail(QStringLiteral("argument %1 (%2) must be a number, got %3")
                 .arg(index + 1)
                 .arg(QLatin1String(name), QLatin1String(amf::typeName(v.type()))));
    return v.toDouble();
}

amf::Value Arguments::record(qsizetype index, const char* name) const {
    const amf::Value v = m_args.value(index);
    if (!v.isObject() && !v.isEcmaArray())
        fail(QStringLiteral("argument %1 (%2) must be an object, got %3")
                 .arg(index + 1)
                 .arg(QLatin1String(name), QLatin1String(amf::typeName(v.type()))));
    return v;
}

} // namespace standin::gateways
