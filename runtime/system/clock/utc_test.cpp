#include "runtime/system/clock/utc.h"

#include "runtime/base/clock_test_print.h"
#include "runtime/base/session_log.h"
#include "runtime/system/clock/clock_test_support.h"
#include "runtime/system/clock/utc_os.h"
#include "runtime/system/clock/utc_system_clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

// The system as the tests want it: a clock that moves only when told, a tick count, zone rules from the
// zone database (TZ) or a fixed record, and a record of every change asked of it.
struct FakeSystem final : UtcSystemClock {
    int64_t seconds = 1719835200; // 2024-07-01 12:00:00 UTC
    uint32_t nanoseconds = 0;
    uint32_t tick = 1000;
    bool refuseSet = false;
    bool refuseAdjustment = false;
    bool useFixedZone = false;
    TimeZoneRecord fixedZone;
    std::vector<std::pair<int64_t, uint32_t>> sets;
    std::vector<int64_t> adjustments;
    int64_t adjustment = 10000;
    std::vector<std::string> zonesSet;
    std::map<std::pair<std::string, int32_t>, TimeZoneRecord> zones;

    bool ReadUtc(int64_t& s, uint32_t& ns) override {
        s = seconds;
        ns = nanoseconds;
        return true;
    }
    bool SetUtc(int64_t s, uint32_t ns) override {
        if (refuseSet)
            return false;
        sets.emplace_back(s, ns);
        seconds = s;
        nanoseconds = ns;
        return true;
    }
    uint32_t TickMs() override { return tick; }
    bool ZoneForYear(int32_t year, TimeZoneRecord& zone) override {
        if (useFixedZone) {
            zone = fixedZone;
            return true;
        }
        const char* tz = std::getenv("TZ");
        const std::pair<std::string, int32_t> key{tz ? tz : "", year};
        auto found = zones.find(key);
        if (found == zones.end()) {
            if (!ZoneRecordFromRules(year, zone))
                return false;
            found = zones.emplace(key, zone).first;
        }
        zone = found->second;
        return true;
    }
    bool SetZone(const TimeZoneRecord& zone) override {
        zonesSet.push_back(ZoneRuleText(zone));
        fixedZone = zone;
        useFixedZone = true;
        return true;
    }
    bool GetAdjustment(int64_t& adj, int64_t& increment) override {
        adj = adjustment;
        increment = 10000;
        return true;
    }
    bool SetAdjustment(int64_t adj) override {
        if (refuseAdjustment)
            return false;
        adjustments.push_back(adj);
        adjustment = adj;
        return true;
    }
    void Advance(int64_t ms) {
        const int64_t total = int64_t{nanoseconds} + ms * 1000000;
        seconds += total / 1000000000;
        nanoseconds = static_cast<uint32_t>(total % 1000000000);
        tick += static_cast<uint32_t>(ms);
    }
};

TimeValue At(int32_t y, int32_t mo, int32_t d, int32_t h, int32_t mi, int32_t s = 0, int32_t ms = 0) {
    TimeValue t;
    EXPECT_EQ(TimeConversions::TimeStructToTime({y, mo, d, h, mi, s, ms}, t), kUtcOk);
    return t;
}

// The example zone: one hour east, daylight from the last Sunday of March 02:00 to the last of October 03:00.
TimeZoneRecord CentralEurope() {
    TimeZoneRecord zone;
    zone.bias = -60;
    zone.standardBias = 0;
    zone.daylightBias = -60;
    std::strcpy(zone.standardName, "Central Standard");
    std::strcpy(zone.daylightName, "Central Daylight");
    zone.daylightDate.month = 3;
    zone.daylightDate.day = 5;
    zone.daylightDate.dayOfWeek = 7;
    zone.daylightDate.hour = 2;
    zone.standardDate.month = 10;
    zone.standardDate.day = 5;
    zone.standardDate.dayOfWeek = 7;
    zone.standardDate.hour = 3;
    return zone;
}

class TimeService : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ"))
            savedTz_ = std::string("=") + tz;
        UseZone("Europe/Berlin");
        fake_ = new FakeSystem;
        utc_ = new UTChandlOs(fake_);
    }
    void TearDown() override {
        delete utc_;
        UTChandl::SetTimeChangeListener(nullptr);
        if (savedTz_.empty())
            unsetenv("TZ");
        else
            setenv("TZ", savedTz_.c_str() + 1, 1);
        tzset();
    }
    static void UseZone(const char* name) {
        setenv("TZ", name, 1);
        tzset();
    }

    FakeSystem* fake_ = nullptr;
    UTChandlOs* utc_ = nullptr;

private:
    std::string savedTz_;
};

TEST(ZoneConversion, ExampleZoneInSummerAndWinter) {
    const TimeZoneRecord zone = CentralEurope();
    TimeValue local;
    uint8_t daylight = 9;
    ASSERT_EQ(UTChandl::ZoneUtcToLocal(zone, At(2024, 7, 10, 12, 0), local, daylight), kUtcOk);
    EXPECT_EQ(local, At(2024, 7, 10, 14, 0));
    EXPECT_EQ(daylight, 1);
    ASSERT_EQ(UTChandl::ZoneUtcToLocal(zone, At(2024, 1, 10, 23, 30), local, daylight), kUtcOk);
    EXPECT_EQ(local, At(2024, 1, 11, 0, 30));
    EXPECT_EQ(daylight, 0);
    EXPECT_EQ(UTChandl::ZoneUtcToLocal(zone, {43831, 0}, local, daylight), kUtcInvalidTime);
    EXPECT_EQ(UTChandl::ZoneUtcToLocal(zone, {5, 86400000}, local, daylight), kUtcInvalidTime);

    TimeZoneRecord noRule;
    noRule.bias = 300;
    ASSERT_EQ(UTChandl::ZoneUtcToLocal(noRule, At(2024, 7, 10, 12, 0), local, daylight), kUtcOk);
    EXPECT_EQ(local, At(2024, 7, 10, 7, 0));
    TimeValue utc;
    ASSERT_EQ(UTChandl::ZoneLocalToUtc(noRule, At(2024, 7, 10, 7, 0), utc), kUtcOk);
    EXPECT_EQ(utc, At(2024, 7, 10, 12, 0));
}

TEST(ZoneConversion, YearlyRulesBeforeTheTimeScaleMeetAtDayZero) {
    TimeValue t{1, 1};
    ExtTimeStruct rule = CentralEurope().daylightDate;
    ASSERT_TRUE(UTChandl::ZoneDateInYear(rule, 1979, t));
    EXPECT_EQ(t, TimeValue{});
    ASSERT_TRUE(UTChandl::ZoneDateInYear(rule, 2024, t));
    EXPECT_EQ(t, At(2024, 3, 31, 2, 0));
    rule.day = 4;
    ASSERT_TRUE(UTChandl::ZoneDateInYear(rule, 2024, t));
    EXPECT_EQ(t, At(2024, 3, 24, 2, 0));
    rule.dayOfWeek = 0;
    EXPECT_FALSE(UTChandl::ZoneDateInYear(rule, 2024, t));
}

struct ChangeDayCase {
    const char* zone;
    TimeValue utc;
    TimeValue local;
    uint8_t daylight;
};

// Both sides of every change in 2024 in two zones.
TEST_F(TimeService, ChangeDaysInTwoZones) {
    const ChangeDayCase cases[] = {
        {"Europe/Berlin", At(2024, 3, 31, 0, 59, 59, 999), At(2024, 3, 31, 1, 59, 59, 999), 0},
        {"Europe/Berlin", At(2024, 3, 31, 1, 0), At(2024, 3, 31, 3, 0), 1},
        {"Europe/Berlin", At(2024, 10, 27, 0, 59, 59, 999), At(2024, 10, 27, 2, 59, 59, 999), 1},
        {"Europe/Berlin", At(2024, 10, 27, 1, 0), At(2024, 10, 27, 2, 0), 0},
        {"America/New_York", At(2024, 3, 10, 6, 59, 59, 999), At(2024, 3, 10, 1, 59, 59, 999), 0},
        {"America/New_York", At(2024, 3, 10, 7, 0), At(2024, 3, 10, 3, 0), 1},
        {"America/New_York", At(2024, 11, 3, 5, 59, 59, 999), At(2024, 11, 3, 1, 59, 59, 999), 1},
        {"America/New_York", At(2024, 11, 3, 6, 0), At(2024, 11, 3, 1, 0), 0},
        {"America/New_York", At(2005, 4, 3, 7, 0), At(2005, 4, 3, 3, 0), 1},
        {"America/New_York", At(2005, 10, 30, 6, 0), At(2005, 10, 30, 1, 0), 0},
    };
    for (const ChangeDayCase& c : cases) {
        UseZone(c.zone);
        TimeValue local;
        uint8_t daylight = 9;
        ASSERT_EQ(utc_->UTCTimeToLocalTime(c.utc, local, daylight), kUtcOk);
        EXPECT_EQ(local, c.local) << c.zone << " " << c.utc.day << "/" << c.utc.ms;
        EXPECT_EQ(daylight, c.daylight) << c.zone << " " << c.utc.day << "/" << c.utc.ms;
    }
}

// Every hour of a year against the zone database's own answer, and back.
TEST_F(TimeService, WholeYearAgreesWithTheZoneDatabase) {
    for (const char* name : {"Europe/Berlin", "America/New_York", "Australia/Sydney"}) {
        UseZone(name);
        const int64_t start = TimeConversions::DaysFromCivil(2024, 1, 1) * 86400;
        for (int64_t t = start; t < start + 366 * 86400; t += 3600 + 17) {
            const time_t tt = static_cast<time_t>(t);
            struct tm parts {};
            ASSERT_NE(localtime_r(&tt, &parts), nullptr);
            const TimeValue utc{static_cast<uint32_t>(t / 86400 - 3651),
                                static_cast<uint32_t>(t % 86400 * 1000)};
            TimeValue local;
            uint8_t daylight = 0;
            ASSERT_EQ(utc_->UTCTimeToLocalTime(utc, local, daylight), kUtcOk);
            EXPECT_EQ(local, At(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                                parts.tm_min, parts.tm_sec))
                << name << " at " << t;
            EXPECT_EQ(daylight, parts.tm_isdst > 0 ? 1 : 0) << name << " at " << t;
            TimeValue back;
            ASSERT_EQ(utc_->LocalTimeToUTCTime(local, back), kUtcOk) << name << " at " << t;
            TimeValue again;
            utc_->UTCTimeToLocalTime(back, again);
            EXPECT_EQ(again, local) << name << " at " << t;
        }
    }
}

TEST_F(TimeService, SkippedLocalTimesAreRefusedAndRepeatedOnesTakeTheFirstReading) {
    TimeValue utc{7, 7};
    EXPECT_EQ(utc_->LocalTimeToUTCTime(At(2024, 3, 31, 2, 30), utc), kUtcInvalidTime);
    EXPECT_EQ(utc, TimeValue{});
    EXPECT_EQ(utc_->LocalTimeToUTCTime(At(2024, 3, 31, 2, 0), utc), kUtcInvalidTime);
    ASSERT_EQ(utc_->LocalTimeToUTCTime(At(2024, 3, 31, 3, 0), utc), kUtcOk);
    EXPECT_EQ(utc, At(2024, 3, 31, 1, 0));
    ASSERT_EQ(utc_->LocalTimeToUTCTime(At(2024, 10, 27, 2, 30), utc), kUtcOk);
    EXPECT_EQ(utc, At(2024, 10, 27, 0, 30));
    ASSERT_EQ(utc_->LocalTimeToUTCTime(At(2024, 10, 27, 3, 0), utc), kUtcOk);
    EXPECT_EQ(utc, At(2024, 10, 27, 2, 0));

    UseZone("America/New_York");
    EXPECT_EQ(utc_->LocalTimeToUTCTime(At(2024, 3, 10, 2, 59, 59, 999), utc), kUtcInvalidTime);
    ASSERT_EQ(utc_->LocalTimeToUTCTime(At(2024, 11, 3, 1, 30), utc), kUtcOk);
    EXPECT_EQ(utc, At(2024, 11, 3, 5, 30));
    EXPECT_EQ(utc_->LocalTimeToUTCTime({43831, 0}, utc), kUtcInvalidTime);
}

TEST_F(TimeService, ReadsTheClockWithItsOwnQuality) {
    fake_->nanoseconds = 123456789;
    ClockValue value;
    ASSERT_EQ(utc_->GetUTCTime(value), kUtcOk);
    EXPECT_EQ(value, (ClockValue{1719835200, 123456789u & kClockNanoMask}));
    TimeValue time;
    ASSERT_EQ(utc_->GetUTCTime(time), kUtcOk);
    EXPECT_EQ(time, At(2024, 7, 1, 12, 0, 0, 123));
    EXPECT_EQ(utc_->ClockState(), UTChandlOs::kClockStateGood);

    fake_->seconds = 100;
    EXPECT_EQ(utc_->GetUTCTime(value), kUtcInvalidTime);
    EXPECT_EQ(value, kNoTimeClock);
    EXPECT_EQ(utc_->ClockState(), 0u);
    EXPECT_EQ(utc_->GetUTCTime(time), kUtcInvalidTime);
    EXPECT_EQ(time, TimeValue{});
    TimeValue local{5, 5};
    EXPECT_EQ(utc_->GetLocalTime(local), kUtcInvalidTime) << "the UTC reading is returned with its error";
    EXPECT_EQ(local, TimeValue{});
}

int g_timeChanges = 0;

TEST_F(TimeService, SettingTheClockKeepsTheCorrectionAndIsGuarded) {
    g_timeChanges = 0;
    UTChandl::SetTimeChangeListener([] { ++g_timeChanges; });
    ClockValue before, correction;
    EXPECT_EQ(utc_->GetLastClockSet(before, correction), kUtcInvalidTime);

    const ClockValue target{1719835190, 250000000 | kClockFlag31 | 0x9};
    ASSERT_EQ(utc_->SetClock(target), kUtcOk);
    ASSERT_EQ(fake_->sets.size(), 1u);
    EXPECT_EQ(fake_->sets[0], (std::pair<int64_t, uint32_t>{1719835190, 250000000}));
    EXPECT_EQ(g_timeChanges, 1);
    ASSERT_EQ(utc_->GetLastClockSet(before, correction), kUtcOk);
    EXPECT_EQ(before, (ClockValue{1719835200, 0}));
    EXPECT_EQ(correction, (ClockValue{9, 750000000 | kClockSignBit}));
    ClockValue now;
    ASSERT_EQ(utc_->GetUTCTime(now), kUtcOk);
    EXPECT_EQ(now.word & ~kClockNanoMask, kClockFlag31 | 0x9) << "the set value's quality is the clock's own";

    fake_->Advance(10);
    EXPECT_EQ(utc_->SetClock(At(2024, 7, 1, 13, 0)), kUtcInvalidTime) << "10 ms after the last set";
    EXPECT_EQ(fake_->sets.size(), 1u);
    fake_->Advance(10);
    ASSERT_EQ(utc_->SetClock(At(2024, 7, 1, 13, 0, 0, 5)), kUtcOk);
    EXPECT_EQ(fake_->sets.back(), (std::pair<int64_t, uint32_t>{1719838800, 5000000}));

    fake_->Advance(100);
    EXPECT_EQ(utc_->SetClock(ClockValue{100, 0}), kUtcInvalidTime);
    EXPECT_EQ(utc_->SetClock(TimeValue{43833, 0}), kUtcInvalidTime);
    fake_->refuseSet = true;
    EXPECT_EQ(utc_->SetClock(At(2024, 7, 1, 14, 0)), kUtcInvalidTime) << "no right to set the clock";
    EXPECT_EQ(g_timeChanges, 2);
}

TEST_F(TimeService, AdjustableClockRunsAtItsRateAndFreezes) {
    utc_->EnableAdjustableClock();
    EXPECT_TRUE(utc_->SetRate(200));
    EXPECT_EQ(utc_->Rate(), 200);
    ClockValue start, later;
    ASSERT_EQ(utc_->GetUTCNow(start), kUtcOk);
    fake_->Advance(1000);
    ASSERT_EQ(utc_->GetUTCNow(later), kUtcOk);
    EXPECT_EQ(TimeConversions::SignedClockNanoseconds(TimeConversions::ClockDifference(later, start)),
              2000000000LL);

    utc_->FreezeClock();
    EXPECT_TRUE(utc_->IsFrozen());
    ClockValue frozen;
    ASSERT_EQ(utc_->GetUTCNow(frozen), kUtcOk);
    fake_->Advance(5000);
    ASSERT_EQ(utc_->GetUTCNow(later), kUtcOk);
    EXPECT_EQ(later, frozen);

    utc_->UnfreezeClock();
    EXPECT_FALSE(utc_->IsFrozen());
    fake_->Advance(500);
    ASSERT_EQ(utc_->GetUTCNow(later), kUtcOk);
    EXPECT_EQ(TimeConversions::SignedClockNanoseconds(TimeConversions::ClockDifference(later, frozen)),
              1000000000LL);

    // Setting the time moves the base only.
    fake_->Advance(100);
    ASSERT_EQ(utc_->SetTime(At(2030, 1, 1, 0, 0)), kUtcOk);
    EXPECT_TRUE(fake_->sets.empty());
    TimeValue now;
    ASSERT_EQ(utc_->GetUTCNow(now), kUtcOk);
    EXPECT_EQ(now, At(2030, 1, 1, 0, 0));
    fake_->Advance(250);
    ASSERT_EQ(utc_->GetUTCNow(now), kUtcOk);
    EXPECT_EQ(now, At(2030, 1, 1, 0, 0, 0, 500));

    utc_->ResetAdjustableClock();
    EXPECT_EQ(utc_->Rate(), 100);
    EXPECT_FALSE(utc_->SetRate(50)) << "only while the adjustable clock is enabled";
    ASSERT_EQ(utc_->GetUTCNow(now), kUtcOk);
    TimeValue real;
    ASSERT_EQ(utc_->GetUTCTime(real), kUtcOk);
    EXPECT_EQ(now, real);
    fake_->Advance(100);
    ASSERT_EQ(utc_->SetTime(At(2024, 7, 1, 15, 0)), kUtcOk);
    EXPECT_EQ(fake_->sets.size(), 1u) << "with the adjustable clock off, setting the time sets the clock";
}

TEST_F(TimeService, AccuracyClassesByDeviation) {
    const std::pair<int64_t, int32_t> cases[] = {
        {100000001, 3}, {100000000, 4}, {-99999999, 2}, {10000001, 2}, {10000000, 5}, {1000001, 5},
        {1000000, 6},   {100001, 6},    {100000, 7},    {25001, 7},    {25000, 8},    {10001, 8},
        {10000, 9},     {4001, 9},      {4000, 10},     {1001, 10},    {1000, 11},    {0, 11},
    };
    for (const auto& [deviation, accuracy] : cases)
        EXPECT_EQ(utc_->AccuracyClass(deviation), accuracy) << deviation;
}

TEST_F(TimeService, LocalTimeNotesTheSwitchToDaylightTime) {
    fake_->seconds = 1711846799; // 2024-03-31 00:59:59 UTC, the last second of winter time in Berlin
    TimeValue local;
    ASSERT_EQ(utc_->GetLocalTime(local), kUtcOk);
    EXPECT_EQ(utc_->DaylightFlag(), 0);
    fake_->Advance(1000);
    testing::internal::CaptureStdout();
    ASSERT_EQ(utc_->GetLocalTime(local), kUtcOk);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(local, At(2024, 3, 31, 3, 0));
    EXPECT_EQ(utc_->DaylightFlag(), 1);
    EXPECT_NE(out.find("Daylight time switch to: CEST\n"), std::string::npos) << out;
    testing::internal::CaptureStdout();
    ASSERT_EQ(utc_->GetLocalTime(local), kUtcOk);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "only a change is noted";
}

TEST_F(TimeService, SettingTheTimeZone) {
    fake_->useFixedZone = true;
    fake_->fixedZone = CentralEurope();
    g_timeChanges = 0;
    UTChandl::SetTimeChangeListener([] { ++g_timeChanges; });

    TimeZoneRecord zone = CentralEurope();
    zone.bias = 300;
    std::strcpy(zone.standardName, "Eastern Standard");
    std::strcpy(zone.daylightName, "Eastern Daylight");
    testing::internal::CaptureStdout();
    ASSERT_EQ(utc_->SetTimeZone(zone), kUtcOk);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("New time zone: Eastern Daylight\n"), std::string::npos) << out;
    ASSERT_EQ(fake_->zonesSet.size(), 1u);
    EXPECT_EQ(g_timeChanges, 1);
    EXPECT_EQ(utc_->DaylightFlag(), 1) << "refreshed from the current time (July)";
    TimeZoneRecord current;
    ASSERT_EQ(utc_->GetTimeZone(current), kUtcOk);
    EXPECT_EQ(current.bias, 300);

    fake_->Advance(10);
    EXPECT_EQ(utc_->SetTimeZone(zone), kUtcZoneRefused) << "10 ms after the last change";
    fake_->Advance(20);
    testing::internal::CaptureStdout();
    ASSERT_EQ(utc_->SetTimeZone(zone), kUtcOk);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "same names, nothing to note";

    struct Bad {
        const char* what;
        void (*spoil)(TimeZoneRecord&);
    };
    const Bad bad[] = {
        {"bias", [](TimeZoneRecord& z) { z.bias = 1441; }},
        {"daylight bias", [](TimeZoneRecord& z) { z.daylightBias = -1500; }},
        {"month", [](TimeZoneRecord& z) { z.daylightDate.month = 13; }},
        {"week", [](TimeZoneRecord& z) { z.standardDate.day = 6; }},
        {"weekday", [](TimeZoneRecord& z) { z.standardDate.dayOfWeek = 8; }},
        {"hour", [](TimeZoneRecord& z) { z.standardDate.hour = 24; }},
        {"absolute date in the past",
         [](TimeZoneRecord& z) {
             z.daylightDate.year = 2020;
             z.daylightDate.day = 29;
         }},
        {"absolute date beyond 2099", [](TimeZoneRecord& z) { z.daylightDate.year = 2100; }},
    };
    for (const Bad& b : bad) {
        fake_->Advance(100);
        TimeZoneRecord spoilt = zone;
        b.spoil(spoilt);
        EXPECT_EQ(utc_->SetTimeZone(spoilt), kUtcZoneRefused) << b.what;
    }
    EXPECT_EQ(fake_->zonesSet.size(), 2u);

    fake_->Advance(100);
    TimeZoneRecord future = zone;
    future.daylightDate.year = 2025;
    future.daylightDate.day = 30;
    EXPECT_EQ(utc_->SetTimeZone(future), kUtcOk) << "an absolute date still to come";
}

TEST_F(TimeService, SteeringSetsAtOnceOrAdjustsTheRate) {
    EXPECT_TRUE(utc_->SetSteeringParameters(0.5, 50000000, 200000000));
    ClockValue reference;
    int64_t deviation = 0;
    EXPECT_EQ(utc_->GetLastSteeringInput(reference, deviation), kUtcInvalidTime);

    // Interval 0: set at once with accuracy class 3.
    ASSERT_EQ(utc_->SteerClock(ClockValue{1719835300, 0x7}, 0x7, 0), kUtcOk);
    ASSERT_EQ(fake_->sets.size(), 1u);
    EXPECT_EQ(fake_->sets[0].first, 1719835300);
    ClockValue now;
    ASSERT_EQ(utc_->GetUTCTime(now), kUtcOk);
    EXPECT_EQ(TimeConversions::ClockAccuracy(now.word), 3);
    EXPECT_EQ(fake_->adjustments.back(), 10000) << "the rate goes back to the nominal increment";

    // A small deviation: the rate is adjusted, nothing is set.
    fake_->Advance(1000);
    ASSERT_EQ(utc_->SteerClock(ClockValue{1719835301, 2000000}, 0x9, 1), kUtcOk);
    EXPECT_EQ(fake_->sets.size(), 1u);
    ASSERT_EQ(utc_->GetLastSteeringInput(reference, deviation), kUtcOk);
    EXPECT_EQ(reference, (ClockValue{1719835301, 2000000}));
    EXPECT_EQ(deviation, 2000000);
    ASSERT_EQ(utc_->GetUTCTime(now), kUtcOk);
    EXPECT_EQ(TimeConversions::ClockAccuracy(now.word), 5)
        << "class from 1 x 1000000 x 4, below the reference's 9";

    // A deviation beyond threshold 1 sets the clock at once.
    fake_->Advance(1000);
    ASSERT_EQ(utc_->SteerClock(ClockValue{1719835303, 0}, 0x9, 1), kUtcOk);
    EXPECT_EQ(fake_->sets.size(), 2u);

    // Without the right to adjust the rate only the accuracy class is kept.
    FakeSystem* refusing = new FakeSystem;
    refusing->refuseAdjustment = true;
    UTChandlOs steered(refusing);
    steered.SetSteeringParameters(0.5, 50000000, 200000000);
    ASSERT_EQ(steered.SteerClock(ClockValue{1719835200, 3200}, 0xB, 1), kUtcOk);
    EXPECT_EQ(steered.GetLastSteeringInput(reference, deviation), kUtcInvalidTime);
    ASSERT_EQ(steered.GetUTCTime(now), kUtcOk);
    EXPECT_EQ(TimeConversions::ClockAccuracy(now.word), 9);
}

TEST(TimeServiceInstance, CreationGivesTheSessionLogItsTimeStamp) {
    InFreshProcess([] {
        setenv("TZ", "UTC", 1);
        tzset();
        ASSERT_FALSE(UTChandl::Exists());
        testing::internal::CaptureStdout();
        mPrint(0, "before");
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "I 1980-01-01 00:00:00.000 before\n");

        UTChandl* instance = UTChandl::Instance();
        ASSERT_NE(instance, nullptr);
        EXPECT_TRUE(UTChandl::Exists());
        EXPECT_EQ(UTChandl::Instance(), instance);
        EXPECT_EQ(instance->ClockState(), UTChandlOs::kClockStateGood);

        const time_t now = std::time(nullptr);
        struct tm parts {};
        gmtime_r(&now, &parts);
        char today[16];
        std::strftime(today, sizeof today, "%Y-%m-%d", &parts);
        testing::internal::CaptureStdout();
        mPrint(1, "after");
        const std::string line = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(std::regex_match(line, std::regex(R"(W \d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} after\n)")))
            << line;
        EXPECT_EQ(line.substr(2, 10), today) << line;

        UTChandl::RequestReinitialisation();
        UTChandl* renewed = UTChandl::Instance();
        ASSERT_NE(renewed, nullptr);
        EXPECT_TRUE(UTChandl::Exists());
        unsetenv("TZ");
        tzset();
    });
}

} // namespace
