/*
 * Leaves the description to Error as its message and keeps the other three fields itself;
 * toValue() joins them into the status object sent to the client.
 */
#include "ServerFault.h"

namespace platform::remoting {

ServerFault::ServerFault(QString code, QString description, QString details, QString level)
    : Error(std::move(description), 0, QStringLiteral("ServerFault")), m_code(std::move(code)),
      m_details(std::move(details)), m_level(std::move(level)) {}

amf::Value ServerFault::toValue() const {
    return amf::Value::object(
        {{"level", m_level}, {"code", m_code}, {"description", message()}, {"details", m_details}});
}

} // namespace platform::remoting
