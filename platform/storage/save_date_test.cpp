#include "platform/storage/save_date.h"

#include <gtest/gtest.h>

namespace platform::storage {
namespace {

std::u16string U(const char* text) {
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

TEST(SaveDate, TextsAndValuesConvertBothWays) {
    struct Case {
        const char* text;
        uint32_t day;
        uint32_t ms;
    };
    const Case kCases[] = {
        {"1979-12-31-00:00:00.000", 0, 0},           {"1979-12-31-11:11:11.111", 0, 40271111},
        {"1980-01-01-00:00:00.000", 1, 0},           {"2000-02-29-23:59:59.999", 7365, 86399999},
        {"2003-11-03-15:03:15.416", 8708, 54195416},
    };
    for (const Case& c : kCases) {
        SaveDate date;
        ASSERT_TRUE(ParseSaveDate(U(c.text), &date)) << c.text;
        EXPECT_EQ(date.day, c.day) << c.text;
        EXPECT_EQ(date.ms, c.ms) << c.text;
        EXPECT_EQ(FormatSaveDate(date), U(c.text));
    }
}

TEST(SaveDate, RefusesWhatIsNoDate) {
    for (const char* text :
         {"", "1979-12-30-00:00:00.000", "2001-02-29-00:00:00.000", "2000-13-01-00:00:00.000",
          "2000-01-01-24:00:00.000", "2000-01-01 00:00:00.000", "2000-01-01-00:00:00.00",
          "2000-01-01-00:00:00.0000", "2000-01-0x-00:00:00.000"}) {
        SaveDate date;
        EXPECT_FALSE(ParseSaveDate(U(text), &date)) << text;
    }
}

TEST(SaveDate, NextCarriesIntoTheNextDayAndNowIsLater) {
    EXPECT_EQ(NextSaveDate({5, 86399999}), (SaveDate{6, 0}));
    EXPECT_EQ(NextSaveDate({5, 10}), (SaveDate{5, 11}));
    SaveDate now = SaveDateNow();
    EXPECT_GT(now, (SaveDate{16000, 0})); // after 2023
    SaveDate parsed;
    ASSERT_TRUE(ParseSaveDate(FormatSaveDate(now), &parsed));
    EXPECT_EQ(parsed, now);
}

} // namespace
} // namespace platform::storage
