#include "services/ServicesLog.h"

#include <gtest/gtest.h>

// The layer's categories follow the project's naming, so logging rules written for it apply.
TEST(ServicesLog, CategoriesAreNamedAfterTheLayer) {
    EXPECT_STREQ(services::lcLogger().categoryName(), "halvex.services.logger");
    EXPECT_STREQ(services::lcErrors().categoryName(), "halvex.services.errors");
}
