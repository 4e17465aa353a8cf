/*
 * Supplies the answers an application gets when it overrides nothing: a connect is accepted, a
 * call is refused with an error naming the method, and a bandwidth check reports its figures
 * unchanged as kbps, kbytes, ms, latency.
 */
#include "Application.h"

namespace platform::rtmp {

CallResult CallResult::error(const QString& description, const QString& code) {
    return {false, amf::Value::object({{"level", "error"}, {"code", code}, {"description", description}})};
}

ConnectDecision Application::onConnect(ServerClient&, const amf::Value&, const QList<amf::Value>&) {
    return ConnectDecision::accept();
}

CallResult Application::onCall(ServerClient&, const QString& name, const QList<amf::Value>&) {
    return CallResult::error(QStringLiteral("Method not found (%1).").arg(name));
}

QList<amf::Value> Application::bandwidthDone(ServerClient&, const BandwidthFigures& f,
                                             const QList<amf::Value>&) {
    return {f.kbps, f.kbytes, f.ms, f.latency};
}

} // namespace platform::rtmp
