#include "BandwidthCheck.h"

#include "Server.h"
#include "ServerClient.h"

#include "platform/core/Clock.h"
#include "platform/core/Deferred.h"

#include <QRandomGenerator>
#include <iterator>

namespace platform::rtmp {

BandwidthCheck::BandwidthCheck(ServerClient& client, QList<amf::Value> request)
    : m_client(client), m_request(std::move(request)),
      m_timeout(client.server().limits().bandwidthCheckTimeoutMs, true) {
    m_timeout.onTimeout([this] { finish(); });
}

BandwidthCheck::~BandwidthCheck() = default;

void BandwidthCheck::start() {
    m_timeout.start();
    probe(-1);
}

void BandwidthCheck::probe(int index) {
    QList<amf::Value> args;
    qint64 bytes = 0;
    if (index >= 0) {
        // Random numbers, so a compressing path cannot flatter the figure.
        const int count = kPayloadSizes[index] / 9; // an AMF0 number is 9 bytes
        amf::Value payload = amf::Value::array();
        auto* rng = QRandomGenerator::global();
        for (int i = 0; i < count; ++i)
            payload.append(rng->generateDouble());
        args.append(payload);
        bytes = qint64(count) * 9;
    }
    std::weak_ptr<int> alive = m_alive;
    m_sentAt = Clock::instance().elapsed();
    ServerClient::Responder r;
    r.onResult = [this, alive, index, bytes](const amf::Value&) {
        if (alive.expired() || m_finished)
            return;
        const qint64 took = Clock::instance().elapsed() - m_sentAt;
        if (index < 0) {
            m_latency = took;
        } else {
            m_payloadBytes += bytes;
            m_payloadMs += took;
        }
        if (index + 1 < int(std::size(kPayloadSizes)))
            probe(index + 1);
        else
            finish();
    };
    r.onStatus = [this, alive](const amf::Value&) {
        if (!alive.expired())
            finish();
    };
    m_client.call(QStringLiteral("onBWCheck"), std::move(r), args);
}

void BandwidthCheck::finish() {
    if (m_finished)
        return;
    m_finished = true;
    m_timeout.stop();
    const qint64 ms = qMax<qint64>(1, m_payloadMs);
    const int kbps = m_payloadBytes > 0 ? int(qMin<qint64>(m_payloadBytes * 8 / ms, 10'000'000)) : 0;
    const int kbytes = int(m_payloadBytes / 1024);
    const int latency = int(m_latency);
    // Freed from the event loop: we may be inside our own timer or responder. The call may end
    // the client (and this object) too, so nothing of ours is touched after it.
    ServerClient* client = &m_client;
    const QList<amf::Value> args =
        client->server().application()->bandwidthDone(*client, {kbps, kbytes, int(ms), latency}, m_request);
    client->call(QStringLiteral("onBWDone"), std::nullopt, args);
    callLater(client, [client] { client->m_bwCheck.reset(); });
}

} // namespace platform::rtmp
