#include "runtime/system/clock/clock.h"

#include "runtime/base/clock_test_print.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

std::atomic<uint32_t> g_tick{0};
uint32_t FakeTick() {
    return g_tick.load();
}

// The clock on a millisecond timer that moves only when the test says so.
class ClockOnFakeTimer : public ::testing::Test {
protected:
    void SetUp() override {
        SetClockTickSource(&FakeTick);
        g_tick = 0;
        ResetClockState();
    }
    void TearDown() override {
        SetClockTickSource(nullptr);
        ResetClockState();
    }
};

constexpr uint32_t kDay = 86400000;

TEST_F(ClockOnFakeTimer, CountsDaysFromTheTimersStart) {
    EXPECT_EQ(GetClockTime(), (TimeValue{0, 0}));
    g_tick = kDay + 5;
    EXPECT_EQ(GetClockTime(), (TimeValue{1, 5}));
    g_tick = 3 * kDay;
    EXPECT_EQ(GetClockTime(), (TimeValue{3, 0}));
}

TEST_F(ClockOnFakeTimer, TimerWrapAroundDoesNotShow) {
    g_tick = 0xFFFFFFF0u;
    const TimeValue before = GetClockTime();
    g_tick = 0x10u; // 32 ms later, after the wrap
    const TimeValue after = GetClockTime();
    int32_t st = 0;
    const Duration d = TimeDifference(after, before, st);
    EXPECT_EQ(d, (Duration{0, 32}));
}

TEST_F(ClockOnFakeTimer, StampsAndElapsedTimes) {
    g_tick = 1000;
    TimeValue stamp;
    EXPECT_EQ(SetTimeStamp(stamp), 1000u);
    g_tick = 1000 + 2500;
    EXPECT_EQ(ElapsedMs(stamp), 2500);
    EXPECT_EQ(ElapsedSeconds(stamp), 2);
    g_tick = 1000 + 22 * kDay;
    EXPECT_EQ(ElapsedMs(stamp), static_cast<int32_t>(22 * kDay));
    EXPECT_EQ(ElapsedSeconds(stamp), 22 * 86400);
    g_tick = 1000 + 23 * kDay;
    EXPECT_EQ(ElapsedMs(stamp), kElapsedTooLong);

    const TimeValue future{stamp.day + 1, stamp.ms};
    g_tick = 1000 + 23 * kDay + 1;
    TimeValue now = GetClockTime();
    EXPECT_EQ(AbsDiffMs(now, future), static_cast<int32_t>(22 * kDay + 1));
    EXPECT_EQ(AbsDiffMs(future, now), static_cast<int32_t>(22 * kDay + 1));
    EXPECT_EQ(AbsDiffMs(TimeValue{0, 0}, TimeValue{23, 0}), kElapsedTooLong);
    EXPECT_EQ(AbsDiffSeconds(TimeValue{1, 500}, TimeValue{0, 86399000}), 1);
    EXPECT_EQ(AbsDiffSeconds(TimeValue{0, 86399000}, TimeValue{1, 1500}), 2);
}

TEST_F(ClockOnFakeTimer, ReadersOnManyThreadsNeverSeeTheClockGoBack) {
    std::atomic<bool> stop{false};
    std::atomic<int> backwards{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i) {
        readers.emplace_back([&] {
            TimeValue last = GetClockTime();
            while (!stop) {
                const TimeValue now = GetClockTime();
                if (now.day < last.day || (now.day == last.day && now.ms < last.ms))
                    ++backwards;
                last = now;
            }
        });
    }
    for (uint32_t i = 0; i < 20000; ++i)
        g_tick += 4321;
    stop = true;
    for (std::thread& t : readers)
        t.join();
    EXPECT_EQ(backwards, 0);
    EXPECT_EQ(GetClockTime(), (TimeValue{20000u * 4321u / kDay, 20000u * 4321u % kDay}));
}

TEST(ClockServices, FileTimesAndTheRealTimer) {
    EXPECT_EQ(FileTimeToDayMs(119599200000000000ULL), (TimeValue{0, 0}));
    EXPECT_EQ(FileTimeToDayMs(119599200000000000ULL + 864000000000ULL + 12345678), (TimeValue{1, 1234}));

    int64_t counter = 0;
    ReadPerformanceCounter(counter);
    EXPECT_EQ(ElapsedMicroseconds(counter + 1000000000), 0) << "a base in the future";
    const TimeValue before = GetClockTime();
    SleepSeconds(0.02);
    EXPECT_GE(ElapsedMicroseconds(counter), 20000);
    EXPECT_GE(ElapsedMs(before), 20);
}

} // namespace
