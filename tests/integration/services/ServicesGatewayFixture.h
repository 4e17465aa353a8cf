#pragma once

#include "services/ErrorServices.h"
#include "services/Logger.h"
#include "services/Settings.h"
#include "standin/gateways/GatewayServices.h"

#include "platform/core/TestClock.h"
#include "support/Wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace services::testing {

using platform::amf::Value;
using standin::gateways::CallScript;
using standin::gateways::GatewayServices;
using standin::gateways::LogRecord;

constexpr int kWaitMs = 5000;

// The stand-in gateways on a free loopback port, client settings that point every gateway address
// at them, and virtual time. The program-wide logger and error record start empty in every test.
class ServicesGatewayTest : public ::testing::Test {
protected:
    void SetUp() override {
        Logger::resetForTests();
        ErrorServices::resetForTests();
        ASSERT_NE(gateways.listen(), 0);
        const QString gateway = gateways.gatewayUrl().toString();
        settings->setLoggerGatewayUrl(gateway);
        settings->setResourcesGatewayUrl(gateway);
        settings->setManageAssetsGatewayUrl(gateway);
        settings->setUploadAssetsUrl(gateways.uploadUrl().toString());
    }
    void TearDown() override {
        Logger::resetForTests();
        ErrorServices::resetForTests();
    }

    // Runs the event loop until the condition holds; it wakes on every event rather than polling,
    // so a run of many calls is not slowed by the wait itself.
    template <class F> static bool waitFor(F&& condition, int ms = kWaitMs) {
        QElapsedTimer timer;
        timer.start();
        while (!condition()) {
            if (timer.elapsed() > ms)
                return false;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        }
        return true;
    }
    QList<LogRecord> records(LogRecord::Kind kind) { return gateways.logRecords().ofKind(kind); }
    qsizetype callCount(const QString& operation) const {
        return gateways.calls().matching(operation).size();
    }
    // Lets the event loop run a while, for checks that something does not happen.
    static void settle(int ms = 100) { testsupport::runFor(ms); }

    platform::TestClock clock;
    platform::TestClock::Scope scope{clock};
    GatewayServices gateways;
    std::shared_ptr<Settings> settings = std::make_shared<Settings>();
};

} // namespace services::testing
