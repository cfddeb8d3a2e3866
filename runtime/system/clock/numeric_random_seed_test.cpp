#include "runtime/system/clock/numeric_random_seed.h"

#include "runtime/base/numeric_helpers.h"
#include "runtime/system/clock/clock_test_support.h"
#include "runtime/system/clock/utc.h"

#include <gtest/gtest.h>

namespace {

TEST(RandomSeedFromClock, FieldsOfTheCurrentTimeMakeTheSeed) {
    InFreshProcess([] {
        UTChandl* clock = UTChandl::Instance();
        clock->EnableAdjustableClock();
        clock->FreezeClock();
        TimeValue at;
        ASSERT_EQ(UTChandl::TimeStructToTime(TimeStruct{2024, 7, 1, 13, 45, 30, 250}, at), kUtcOk);
        ASSERT_EQ(clock->SetTime(at), kUtcOk);

        RandomState state{1, 2};
        SeedRandomFromClock(&state);
        const uint32_t expected = 13 + 24 * (45 + 60 * (30 + 60 * 250));
        EXPECT_EQ(state.current, expected);
        EXPECT_EQ(state.seed, expected);
        NextRandomUniform(&state);
        EXPECT_EQ(state.seed, expected);

        // Midnight sharp gives 0, which this seeding keeps.
        ASSERT_EQ(UTChandl::TimeStructToTime(TimeStruct{2024, 7, 2, 0, 0, 0, 0}, at), kUtcOk);
        ASSERT_EQ(clock->SetTime(at), kUtcOk);
        SeedRandomFromClock(&state);
        EXPECT_EQ(state.current, 0u);
    });
}

} // namespace
