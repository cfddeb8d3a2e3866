// The automation server's filter of refresh requests: what each request covers, and that a disabled
// filter covers and records nothing.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/refresh_request_filter.h"

#include <gtest/gtest.h>

namespace {

int gUnitA, gUnitB, gType, gHWUnit;

TEST(RefreshRequestFilter, ADisabledFilterCoversNothingAndRecordsNothing) {
    RefreshRequestFilter filter;
    for (int round = 0; round < 2; ++round) {
        EXPECT_FALSE(filter.TestAndAddUnit(&gUnitA, false));
        EXPECT_FALSE(filter.TestAndAddUnit(&gUnitA, true));
        EXPECT_FALSE(filter.IsUnitRefreshed(&gUnitA));
        EXPECT_FALSE(filter.TestAndAddType(&gType));
        EXPECT_FALSE(filter.TestAndAddHardwareUnit(&gHWUnit));
        EXPECT_FALSE(filter.TestAndSetFullRefresh(false));
    }
    filter.Enable();
    EXPECT_FALSE(filter.TestAndAddUnit(&gUnitA, false)) << "nothing was recorded while disabled";
}

TEST(RefreshRequestFilter, ARequestIsCoveredOnceItWasRecorded) {
    RefreshRequestFilter filter;
    filter.Enable();
    EXPECT_FALSE(filter.TestAndAddUnit(&gUnitA, false));
    EXPECT_TRUE(filter.TestAndAddUnit(&gUnitA, false));
    EXPECT_TRUE(filter.IsUnitRefreshed(&gUnitA));
    EXPECT_FALSE(filter.IsUnitRefreshed(&gUnitB));
    EXPECT_FALSE(filter.TestAndAddType(&gType));
    EXPECT_TRUE(filter.TestAndAddType(&gType));
    EXPECT_FALSE(filter.TestAndAddHardwareUnit(&gHWUnit));
    EXPECT_TRUE(filter.TestAndAddHardwareUnit(&gHWUnit));

    // The second form of a unit request: covered by a first-form refresh without being recorded, and
    // by itself from its second time on.
    EXPECT_TRUE(filter.TestAndAddUnit(&gUnitA, true));
    EXPECT_FALSE(filter.TestAndAddUnit(&gUnitB, true));
    EXPECT_TRUE(filter.TestAndAddUnit(&gUnitB, true));
    EXPECT_FALSE(filter.IsUnitRefreshed(&gUnitB)) << "the second form is not a whole-unit refresh";

    filter.Clear();
    EXPECT_TRUE(filter.IsEnabled());
    EXPECT_FALSE(filter.TestAndAddUnit(&gUnitA, false));
}

TEST(RefreshRequestFilter, AFullRefreshCoversEveryRequestUntilCleared) {
    RefreshRequestFilter filter;
    filter.Enable();
    EXPECT_FALSE(filter.TestAndSetFullRefresh(true));
    EXPECT_TRUE(filter.TestAndSetFullRefresh(true));
    EXPECT_FALSE(filter.TestAndAddUnit(&gUnitA, false)) << "the second kind covers only itself";
    EXPECT_FALSE(filter.TestAndSetFullRefresh(false));
    EXPECT_TRUE(filter.TestAndSetFullRefresh(false));
    EXPECT_TRUE(filter.TestAndAddUnit(&gUnitB, false));
    EXPECT_TRUE(filter.IsUnitRefreshed(&gUnitB));
    EXPECT_TRUE(filter.TestAndAddType(&gType));
    EXPECT_TRUE(filter.TestAndAddHardwareUnit(&gHWUnit));
    filter.Disable();
    filter.Enable();
    EXPECT_FALSE(filter.TestAndAddType(&gType));
}

} // namespace
