/*
 * Times one remote call and its echo between a client and a server in the same process, over RTMPT
 * and over plain RTMP. roundTrip sets up the server, the resolver and the connection, waits for
 * the connect status, then sends a call and pumps events until it is answered, so one call is in
 * flight at a time. The two registered benchmarks differ only in the scheme they pass.
 */
#include "platform/rtmp/AddressResolver.h"
#include "platform/rtmp/NetConnection.h"
#include "platform/rtmp/rtmpt/RtmptTransport.h"
#include "platform/rtmp/server/Server.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <benchmark/benchmark.h>

using namespace platform;
using namespace platform::rtmp;

namespace {

class EchoApp : public Application {
public:
    CallResult onCall(ServerClient&, const QString&, const QList<amf::Value>& args) override {
        return CallResult::result(args.value(0));
    }
};

bool spin(const std::function<bool()>& done, int ms = 10000) {
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

// state.range(0): payload bytes carried each way.
void roundTrip(benchmark::State& state, const QString& scheme) {
    EchoApp app;
    Server server;
    server.setApplication(&app);
    // Port 0 lets the system pick a free one, which is read back below.
    if (!server.listen(QHostAddress::LocalHost, 0)) {
        state.SkipWithError("cannot listen");
        return;
    }
    const quint16 port = server.port();
    // The URL names no port, so the resolver keeps the host and supplies the port the server got.
    AddressResolver::Scope resolver([port](const QString& h, quint16) {
        return AddressResolver::Endpoint{h, port};
    });
    NetConnection nc;
    nc.setTransportFactory([](const QString& s) -> ClientTransport* {
        return s == "rtmpt" ? new RtmptTransport : NetConnection::defaultTransport(s);
    });
    bool up = false;
    nc.addEventListener(NetStatusEvent::NET_STATUS, ListenerKey{&up, "s"}, [&](Event& e) {
        up = static_cast<NetStatusEvent&>(e).code() == status::ConnectSuccess;
    });
    nc.connect(scheme + "://127.0.0.1/app");
    if (!spin([&] { return up; })) {
        state.SkipWithError("no connection");
        return;
    }
    const QString payload(int(state.range(0)), 'x');
    for (auto _ : state) {
        bool answered = false;
        nc.call("echo",
                Responder{[&](const amf::Value&) { answered = true; },
                          [&](const amf::Value&) { answered = true; }},
                {payload});
        if (!spin([&] { return answered; })) {
            state.SkipWithError("no answer");
            // Leaves the loop rather than the function, so the connection is still closed below.
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * state.range(0) * 2);
    nc.close();
    // Gives the server up to two seconds to see the client go before both are destroyed; the
    // result is ignored.
    spin([&] { return server.clients().isEmpty(); }, 2000);
}

void BM_CallRoundTripRtmpt(benchmark::State& state) {
    roundTrip(state, "rtmpt");
}
void BM_CallRoundTripRtmp(benchmark::State& state) {
    roundTrip(state, "rtmp");
}

// Wall time counts the waits for events, which CPU time would leave out.
BENCHMARK(BM_CallRoundTripRtmpt)->Arg(16)->Arg(16 * 1024)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_CallRoundTripRtmp)->Arg(16)->Arg(16 * 1024)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
