#include "runtime/system/clock/utc_system_clock.h"

#include "runtime/base/clock_test_print.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Runs a test in a named zone of the zone database and puts the process's zone back afterwards.
class ZoneRules : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ"))
            saved_ = std::string("=") + tz;
    }
    void TearDown() override {
        if (saved_.empty())
            unsetenv("TZ");
        else
            setenv("TZ", saved_.c_str() + 1, 1);
        tzset();
    }
    static void UseZone(const char* name) {
        setenv("TZ", name, 1);
        tzset();
    }

private:
    std::string saved_;
};

struct RuleCase {
    const char* zone;
    int32_t year;
    int32_t bias, daylightBias;
    const char* standardName;
    const char* daylightName;
    ExtTimeStruct daylightDate; // year 0: month, week, dow given below
    ExtTimeStruct standardDate;
};

ExtTimeStruct Rule(int32_t month, int32_t week, int32_t dayOfWeek, int32_t hour) {
    ExtTimeStruct r;
    r.month = month;
    r.day = week;
    r.dayOfWeek = dayOfWeek;
    r.hour = hour;
    return r;
}

void ExpectRule(const ExtTimeStruct& got, const ExtTimeStruct& want, const char* what) {
    EXPECT_EQ(got.year, 0) << what;
    EXPECT_EQ(got.month, want.month) << what;
    EXPECT_EQ(got.day, want.day) << what;
    EXPECT_EQ(got.dayOfWeek, want.dayOfWeek) << what;
    EXPECT_EQ(got.hour, want.hour) << what;
    EXPECT_EQ(got.minute, 0) << what;
}

TEST_F(ZoneRules, RecordsGiveEachYearsChangeDays) {
    const RuleCase cases[] = {
        {"Europe/Berlin", 2024, -60, -60, "CET", "CEST", Rule(3, 5, 7, 2), Rule(10, 5, 7, 3)},
        {"America/New_York", 2024, 300, -60, "EST", "EDT", Rule(3, 2, 7, 2), Rule(11, 1, 7, 2)},
        // Before 2007 the American change days were the first Sunday of April and the last of October.
        {"America/New_York", 2005, 300, -60, "EST", "EDT", Rule(4, 1, 7, 2), Rule(10, 5, 7, 2)},
        // Daylight time over the turn of the year.
        {"Australia/Sydney", 2024, -600, -60, "AEST", "AEDT", Rule(10, 1, 7, 2), Rule(4, 1, 7, 3)},
    };
    for (const RuleCase& c : cases) {
        UseZone(c.zone);
        TimeZoneRecord zone;
        ASSERT_TRUE(ZoneRecordFromRules(c.year, zone)) << c.zone;
        EXPECT_EQ(zone.bias, c.bias) << c.zone;
        EXPECT_EQ(zone.standardBias, 0) << c.zone;
        EXPECT_EQ(zone.daylightBias, c.daylightBias) << c.zone;
        EXPECT_STREQ(zone.standardName, c.standardName);
        EXPECT_STREQ(zone.daylightName, c.daylightName);
        ExpectRule(zone.daylightDate, c.daylightDate, c.zone);
        ExpectRule(zone.standardDate, c.standardDate, c.zone);
        EXPECT_TRUE(TimeConversions::IsValidTimeZone(zone)) << c.zone;
    }
}

TEST_F(ZoneRules, ZoneWithoutDaylightTimeHasNoRule) {
    UseZone("Asia/Tokyo");
    TimeZoneRecord zone;
    ASSERT_TRUE(ZoneRecordFromRules(2024, zone));
    EXPECT_EQ(zone.bias, -540);
    EXPECT_EQ(zone.standardDate.month, 0);
    EXPECT_STREQ(zone.standardName, "JST");
}

TEST_F(ZoneRules, RuleTextReadsBackAsTheSameRecord) {
    UseZone("Europe/Berlin");
    TimeZoneRecord berlin;
    ASSERT_TRUE(ZoneRecordFromRules(2030, berlin));
    const std::string text = ZoneRuleText(berlin);
    EXPECT_EQ(text, "<CET>-01:00<CEST>-02:00,M3.5.0/2:00:00,M10.5.0/3:00:00");

    UseZone(text.c_str());
    TimeZoneRecord back;
    ASSERT_TRUE(ZoneRecordFromRules(2030, back));
    EXPECT_EQ(back.bias, berlin.bias);
    EXPECT_EQ(back.daylightBias, berlin.daylightBias);
    ExpectRule(back.daylightDate, berlin.daylightDate, "daylight");
    ExpectRule(back.standardDate, berlin.standardDate, "standard");

    TimeZoneRecord plain;
    plain.bias = 330;
    std::snprintf(plain.standardName, sizeof plain.standardName, "%s", "My zone");
    EXPECT_EQ(ZoneRuleText(plain), "<Myzone>05:30");
    plain.bias = -345;
    plain.standardName[0] = '\0';
    EXPECT_EQ(ZoneRuleText(plain), "<XXX>-05:45");
}

TEST_F(ZoneRules, SystemClockReadsTheRealClock) {
    UtcSystemClock* system = NewOsSystemClock();
    int64_t seconds = 0;
    uint32_t nanoseconds = 0;
    ASSERT_TRUE(system->ReadUtc(seconds, nanoseconds));
    EXPECT_NEAR(static_cast<double>(seconds), static_cast<double>(std::time(nullptr)), 2.0);
    EXPECT_LT(nanoseconds, 1000000000u);
    const uint32_t tick = system->TickMs();
    EXPECT_LE(tick, system->TickMs());

    UseZone("America/New_York");
    TimeZoneRecord zone;
    ASSERT_TRUE(system->ZoneForYear(2024, zone));
    EXPECT_EQ(zone.bias, 300);
    UseZone("Europe/Berlin");
    ASSERT_TRUE(system->ZoneForYear(2024, zone)) << "a changed TZ is read again";
    EXPECT_EQ(zone.bias, -60);
    delete system;
}

} // namespace
