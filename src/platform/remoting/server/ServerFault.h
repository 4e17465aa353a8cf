#pragma once

#include "platform/amf/Value.h"
#include "platform/core/Error.h"

namespace platform::remoting {

// Thrown by a gateway handler to answer its call with a fault
// {level, code, description, details} instead of a result.
class ServerFault : public Error {
public:
    explicit ServerFault(QString code, QString description, QString details = {},
                         QString level = QStringLiteral("error"));

    const QString& code() const { return m_code; }
    const QString& description() const { return message(); }
    const QString& details() const { return m_details; }
    const QString& level() const { return m_level; }

    amf::Value toValue() const;

private:
    QString m_code;
    QString m_details;
    QString m_level;
};

} // namespace platform::remoting
