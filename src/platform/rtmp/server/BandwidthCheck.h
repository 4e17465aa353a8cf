#pragma once

#include "platform/amf/Value.h"
#include "platform/core/Timer.h"

#include <QtGlobal>
#include <memory>

namespace platform::rtmp {

class ServerClient;

// The server-driven bandwidth check on one client: an empty "onBWCheck" call for the latency, then
// payload calls of growing size answered one after the other, then "onBWDone" with
// what the application makes of the figures (by default kbit/s, kilobytes sent, ms taken,
// latency ms). A client that stops answering gets the estimate
// of what it did answer when the time limit runs out.
class BandwidthCheck {
public:
    static constexpr int kPayloadSizes[] = {16 * 1024, 32 * 1024, 64 * 1024};

    BandwidthCheck(ServerClient& client, QList<amf::Value> request = {});
    ~BandwidthCheck();

    void start();

private:
    void probe(int index);
    void finish();

    ServerClient& m_client;
    QList<amf::Value> m_request;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    Timer m_timeout;
    qint64 m_sentAt = 0;
    qint64 m_latency = 0;
    qint64 m_payloadBytes = 0;
    qint64 m_payloadMs = 0;
    bool m_finished = false;
};

} // namespace platform::rtmp
