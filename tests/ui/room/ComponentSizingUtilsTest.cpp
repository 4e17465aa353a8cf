/*
 * Runs calculateExtents over a table of limits and aspect ratios and checks the box it returns.
 * Percent limits refer to the application size, which comes from a provider the test installs
 * before the call.
 */
#include "ui/room/ComponentSizingUtils.h"

#include <gtest/gtest.h>

using ui::room::ComponentSizingUtils;
using ui::room::Dim;

namespace {

struct ExtentsCase {
    const char* name;
    QSize application;
    int width, height;
    double aspect;
    bool percent;
    Dim expected;
};

// Worked rows: 90 percent of 1000 x 800 is 900 x 720, and aspect 2 makes it 900 x 450. In pixels,
// 200 x 4/3 = 266.67 becomes 267, whereas 90 percent of 333 = 299.7 becomes 299.
const ExtentsCase CASES[] = {
    {"percent_wide", {1000, 800}, 90, 90, 2, true, {900, 450}},
    {"percent_tall", {1000, 800}, 90, 90, 0.5, true, {360, 720}},
    {"pixels_height_limited_rounds_half_up", {}, 300, 200, 4.0 / 3.0, false, {267, 200}},
    {"pixels_width_limited", {}, 300, 200, 2, false, {300, 150}},
    {"percent_limit_drops_fraction", {333, 1000}, 90, 100, 1, true, {299, 299}},
    {"aspect_zero", {}, 300, 200, 0, false, {0, 200}},
    {"default_aspect_square", {}, 120, 400, 1, false, {120, 120}},
    {"no_application_size", {}, 90, 90, 1, true, {0, 0}},
};

class ExtentsTest : public ::testing::TestWithParam<ExtentsCase> {
protected:
    // The provider is static state, so it is emptied after each test.
    void TearDown() override { ComponentSizingUtils::setApplicationSizeProvider({}); }
};

} // namespace

TEST_P(ExtentsTest, FitsTheBoxIntoItsLimits) {
    const ExtentsCase& c = GetParam();
    ComponentSizingUtils::setApplicationSizeProvider([size = c.application] { return size; });
    const Dim d = ComponentSizingUtils::calculateExtents(c.width, c.height, c.aspect, c.percent);
    EXPECT_DOUBLE_EQ(d.width, c.expected.width);
    EXPECT_DOUBLE_EQ(d.height, c.expected.height);
}

INSTANTIATE_TEST_SUITE_P(Limits, ExtentsTest, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });
