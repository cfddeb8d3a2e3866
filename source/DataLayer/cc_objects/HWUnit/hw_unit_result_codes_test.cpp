#include "source/DataLayer/cc_objects/HWUnit/hw_unit_result_codes.h"

#include <gtest/gtest.h>

namespace {

uint32_t ToStatus(uint32_t result) {
    return MapHWResultCode(&result);
}
uint32_t ToResult(uint32_t status) {
    return MapHWDResultCode(&status);
}

// Every status the accessor map knows.
const uint32_t kKnownStatuses[] = {0,    1,    2,    1000, 1001, 1002, 1004, 2000, 2002, 2004, 2018, 3000,
                                   3001, 3003, 5012, 6000, 6001, 6002, 6004, 8100, 8101, 8104, 8108};

TEST(HWUnitResultCodes, OverlappingNumbersMeanDifferentThingsInEachSet) {
    EXPECT_EQ(ToStatus(2018), 2u); // an occupied position has no status of its own
    EXPECT_EQ(ToStatus(2004), 2018u);
    EXPECT_EQ(ToStatus(2000), 5012u);
    EXPECT_EQ(ToResult(2000), 2007u);
    EXPECT_EQ(ToResult(2018), 2004u);
    EXPECT_EQ(ToResult(2), 1000u);
    EXPECT_EQ(MapHWDResultCode(nullptr), 2017u);
}

TEST(HWUnitResultCodes, StatusesSurviveTheRoundTrip) {
    for (uint32_t status : kKnownStatuses)
        EXPECT_EQ(ToStatus(ToResult(status)), status) << status;
}

TEST(HWUnitResultCodes, BothMapsAreTotal) {
    for (uint32_t result : {1000u, 1001u, 2001u, 2002u, 2015u, 2017u, 2018u, 2019u, 2020u, 2203u, 77u})
        EXPECT_EQ(ToStatus(result), 2u) << result;
    for (uint32_t status : {3u, 999u, 2001u, 5011u, 8105u, 0xFFFFFFFFu})
        EXPECT_EQ(ToResult(status), 2017u) << status;
}

} // namespace
