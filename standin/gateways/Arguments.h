#pragma once

#include "platform/amf/Value.h"
#include "platform/remoting/server/RemotingGateway.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace standin::gateways {

namespace amf = platform::amf;

// How a service puts its operations on the gateway (GatewayServices wraps each one for the call log
// and the test scripts).
using Registrar = std::function<void(const QString& operation, platform::remoting::RemotingGateway::Handler)>;

// Checks of a call's arguments. Each failure throws a ServerFault "Server.Call.Failed" whose text
// names the operation and the argument, so a client that sends the wrong shape hears about it.
class Arguments {
public:
    Arguments(QString operation, const QList<amf::Value>& args) : m_op(std::move(operation)), m_args(args) {}

    void expectCount(qsizetype count) const;
    // A text, or none (null or undefined) when `noneAllowed`.
    std::optional<QString> text(qsizetype index, const char* name, bool noneAllowed = false) const;
    double number(qsizetype index, const char* name) const;
    // An object (typed or anonymous) or ECMA array.
    amf::Value record(qsizetype index, const char* name) const;

    [[noreturn]] void fail(const QString& why) const;

private:
    QString m_op;
    const QList<amf::Value>& m_args;
};

} // namespace standin::gateways
