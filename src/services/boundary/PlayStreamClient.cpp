/*
 * Answers the older stream's data messages by name and turns the server's stream time into the
 * session's clock offset.
 */
#include "services/boundary/PlayStreamClient.h"

#include "platform/core/Clock.h"
#include "services/ErrorServices.h"
#include "services/ISession.h"

namespace services::boundary {

using platform::amf::Value;

PlayStreamClient::PlayStreamClient(ISession* session, platform::rtmp::NetStream* netStream)
    : _Session(session), _NetStream(netStream) {}

bool PlayStreamClient::hasOperation(const QString& name) const {
    static const QStringList names = {QStringLiteral("onMetaData"), QStringLiteral("onPlayStatus"),
                                      QStringLiteral("customEvent"), QStringLiteral("OnGetStreamTime")};
    return names.contains(name);
}

Value PlayStreamClient::invoke(const QString& name, const QList<Value>& args) {
    if (name == QLatin1String("OnGetStreamTime"))
        OnGetStreamTime(args.value(0).toInt());
    return Value();
}

void PlayStreamClient::OnGetStreamTime(int streamTime) {
    ErrorServices::guard([&] {
        ErrorServices::EnsureVariableNotNull(_Session, QStringLiteral("_Session"));
        // The QPointer turns null once the stream is destroyed, and the delay then counts as 0.
        // With stream time 5000 and a delay of 1.5 s the sum is 6500; at clock 20000 the offset
        // becomes 13500.
        const double delayMs = _NetStream ? _NetStream->liveDelay() * 1000.0 : 0.0;
        const qint64 sum = qint64(double(streamTime) + delayMs);
        _Session->setServerToClientTimeOffset(int(platform::Clock::instance().elapsed() - sum));
    });
}

} // namespace services::boundary
