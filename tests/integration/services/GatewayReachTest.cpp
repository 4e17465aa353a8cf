#include "standin/gateways/GatewayServices.h"

#include <gtest/gtest.h>

// The gateways the services talk to come up on a free loopback port.
TEST(ServicesGateway, StandInListensOnLoopback) {
    standin::gateways::GatewayServices gateways;
    ASSERT_NE(gateways.listen(), 0);
    EXPECT_TRUE(gateways.gatewayUrl().toString().startsWith("http://127.0.0.1:"));
}
