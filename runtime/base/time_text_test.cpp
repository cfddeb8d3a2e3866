#include "runtime/base/time_text.h"

#include "runtime/base/base_test_util.h"
#include "runtime/base/clock_test_print.h"
#include "runtime/base/cstring.h"
#include "runtime/base/heap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using base_test::Text;

TimeValue At(int32_t y, int32_t mo, int32_t d, int32_t h, int32_t mi, int32_t s = 0, int32_t ms = 0) {
    TimeValue t;
    EXPECT_EQ(TimeConversions::TimeStructToTime({y, mo, d, h, mi, s, ms}, t), kUtcOk);
    return t;
}

class TimeTexts : public testing::Test {
protected:
    void SetUp() override {
        testing::internal::CaptureStdout();
        InitHeap();
        InitStrings();
        testing::internal::GetCapturedStdout();
    }
    void TearDown() override {
        for (pString& s : strings_)
            DeleteString(&s);
        SetLocalTimeSource(nullptr);
    }
    // A string released by the fixture, with its position when pos is given.
    pString Make(const char* text, int32_t maximum = 200, int32_t pos = 1) {
        pString s = __NewString(0, maximum);
        std::strcpy(StringTextPtr(s), text);
        UpdateStringLength(s);
        int32_t status = 0;
        SetStringPos(s, pos, &status);
        strings_.push_back(s);
        return s;
    }

private:
    std::vector<pString> strings_;
};

struct TimeTextCase {
    TimeValue time;
    const char* text;
};

// Leap days, both ends of the time scale and every field at its widest.
const TimeTextCase kTimeTexts[] = {
    {{0, 0}, "1979-12-31-00:00:00.000"},
    {{1, 0}, "1980-01-01-00:00:00.000"},
    {{60, 45296789}, "1980-02-29-12:34:56.789"},
    {{7365, 86399999}, "2000-02-29-23:59:59.999"},
    {{8893, 25689010}, "2004-05-06-07:08:09.010"},
    {{42429, 1}, "2096-02-29-00:00:00.001"},
    {{43832, 86399999}, "2100-01-02-23:59:59.999"},
};

TEST_F(TimeTexts, FixedFormRoundTrips) {
    for (const TimeTextCase& c : kTimeTexts) {
        pString s = Make("old text");
        int32_t st = 0;
        TimeToString(c.time, s, &st);
        EXPECT_EQ(st, kTimeTextDone);
        EXPECT_EQ(Text(s), c.text);
        EXPECT_EQ(GetStringPos(s), 24) << "the position stands after the text";
        TimeValue back;
        StringToTime(s, &back, &st);
        EXPECT_EQ(st, kTimeTextDone) << c.text;
        EXPECT_EQ(back, c.time) << c.text;
    }
}

TEST_F(TimeTexts, FixedFormRefusesBadTimesAndTexts) {
    pString s = Make("old");
    int32_t st = 0;
    TimeToString({43833, 0}, s, &st);
    EXPECT_EQ(st, kTimeTextBad);
    EXPECT_EQ(Text(s), "");
    pString small = Make("", 22);
    TimeToString({1, 0}, small, &st);
    EXPECT_EQ(st, kTimeTextBad) << "the text does not fit";

    struct Parse {
        const char* text;
        int32_t status;
        TimeValue time;
    };
    const Parse cases[] = {
        {"2004-05-06-07:08:09", kTimeTextDone, At(2004, 5, 6, 7, 8, 9)},
        {"2004-05-06-07:08:09.", kTimeTextDone, At(2004, 5, 6, 7, 8, 9)},
        {"2004-05-06-07:08:09.5", kTimeTextDone, At(2004, 5, 6, 7, 8, 9, 5)},
        {"2004-05-06", kTimeTextBad, {}},
        {"2004-05-06-07:08", kTimeTextBad, {}},
        {"", kTimeTextBad, {}},
        {"2004-05-06-07:08:09.0100", kTimeTextBad, {}},
        {"2004/05/06-07:08:09", kTimeTextBad, {}},
        {"2004-5-06-07:08:09.010", kTimeTextBad, {}},
        {"2004-13-06-07:08:09", kTimeTextBad, {}},
        {"2003-02-29-07:08:09", kTimeTextBad, {}},
        {"2004-05-06-24:00:00", kTimeTextBad, {}},
        {"1979-12-30-23:59:59", kTimeTextBad, {}},
        {"2100-01-03-00:00:00", kTimeTextBad, {}},
        {"2004-05-06-07:08:0x", kTimeTextBad, {}},
    };
    for (const Parse& c : cases) {
        TimeValue t{9, 9};
        StringToTime(Make(c.text), &t, &st);
        EXPECT_EQ(st, c.status) << c.text;
        EXPECT_EQ(t, c.time) << c.text;
    }
}

TEST_F(TimeTexts, FormatsWriteAtThePosition) {
    struct Case {
        const char* format;
        const char* text;
    };
    const TimeValue t = At(2004, 5, 6, 7, 8, 9, 987);
    const Case cases[] = {
        {"YYYY-MM-DD-HH:MI:SS.TTT", "2004-05-06-07:08:09.987"},
        {"DD.MM.YY HH:MI", "06.05.04 07:08"},
        {"YYYYMMDDHHMISS T TT", "20040506070809 9 98"},
        {"M/D Y", "M/D Y"},
        {"", ""},
    };
    for (const Case& c : cases) {
        pString s = Make("");
        int32_t st = 0;
        TimeToStringFmt(t, Make(c.format), s, &st);
        EXPECT_EQ(st, kTimeTextDone);
        EXPECT_EQ(Text(s), c.text) << c.format;
    }
    pString s = Make("<>", 200, 2);
    int32_t st = 0;
    TimeToStringFmt(t, Make("HH:MI"), s, &st);
    EXPECT_EQ(Text(s), "<07:08>");
    EXPECT_EQ(GetStringPos(s), 7);
    TimeToStringFmt({43833, 0}, Make("HH"), s, &st);
    EXPECT_EQ(st, kTimeTextBad);
    EXPECT_EQ(Text(s), "<07:08>");
}

struct DurationTextCase {
    Duration duration;
    const char* text;
};

const DurationTextCase kDurationTexts[] = {
    {{1, 7384005}, "1d2h3m4s5ms"},
    {{0, 0}, "0"},
    {{0, -1500}, "-1s500ms"},
    {{-2, -60000}, "-2d1m"},
    {{1000000000, 86399999}, "1000000000d23h59m59s999ms"},
    {{0, 3600000}, "1h"},
};

TEST_F(TimeTexts, DurationTexts) {
    for (const DurationTextCase& c : kDurationTexts) {
        pString s = Make("");
        int32_t st = 0;
        DurationToString(c.duration, s, &st);
        EXPECT_EQ(st, kTimeTextDone);
        EXPECT_EQ(Text(s), c.text);
    }
    pString s = Make("T#", 200, 3);
    int32_t st = 0;
    DurationToString({0, 61000}, s, &st);
    EXPECT_EQ(Text(s), "T#1m1s");
    DurationToString({0, 86400000}, s, &st);
    EXPECT_EQ(st, kDurationTextBad);
    EXPECT_EQ(Text(s), "T#1m1s");
}

TEST_F(TimeTexts, ReadingFormattedTimes) {
    struct Case {
        const char* format;
        const char* text;
        int32_t status;
        TimeValue time;
    };
    const Case cases[] = {
        {"DD.MM.YYYY HH:MI:SS", "06.05.2004 07:08:09", kTimeTextDone, At(2004, 5, 6, 7, 8, 9)},
        {"DD.MM.YYYY HH:MI:SS", "6.5.2004 7:8:9   ", kTimeTextDone, At(2004, 5, 6, 7, 8, 9)},
        {"YYYYMMDDHHMISS", "20040506070809", kTimeTextDone, At(2004, 5, 6, 7, 8, 9)},
        {"DD.MM.YY HH:MI:SS.T", "6.5.04 7:08:09.5", kTimeTextDone, At(2004, 5, 6, 7, 8, 9, 500)},
        {"DD.MM.YY HH:MI:SS.TT", "6.5.85 7:08:09.05", kTimeTextDone, At(1985, 5, 6, 7, 8, 9, 50)},
        // The two-digit cut-off: 78 is the last year of the 2000s, 79 the first of the 1900s.
        {"DD.MM.YY HH:MI:SS", "31.12.78 23:59:59", kTimeTextDone, At(2078, 12, 31, 23, 59, 59)},
        {"DD.MM.YY HH:MI:SS", "31.12.79 23:59:59", kTimeTextDone, At(1979, 12, 31, 23, 59, 59)},
        {"YYYY-MM-DD-HH:MI:SS.TTT", "2000-02-29-23:59:59.999", kTimeTextDone,
         At(2000, 2, 29, 23, 59, 59, 999)},
        {"DD.MM.YYYY HH:MI:SS", "06.05.2004 07:08:09x", kTimeTextBad, {}},
        {"DD.MM.YYYY HH:MI", "06.05.2004 07:08", kTimeTextBad, {}},
        {"DD.MM.YYYY HH:MI:SS", "06-05-2004 07:08:09", kTimeTextBad, {}},
        {"DD.MM.YYYY HH:MI:SS", "06.13.2004 07:08:09", kTimeTextBad, {}},
        {"DD.MM.YYYY HH:MI:SS", "31.04.2004 07:08:09", kTimeTextBad, {}},
        {"DD.MM.YYYY HH:MI:SS", "29.02.2100 07:08:09", kTimeTextBad, {}},
        {"DD.MM.YYYY HH:MI:SS", "01.01.2200 07:08:09", kTimeTextBad, {}},
        {"DD.MM.YYYY HH:MI:SS", "06.05.2004 07:60:09", kTimeTextBad, {}},
        {"DD.MM.YYYY HH:MI:SS", "06.05.-2004 07:08:09", kTimeTextBad, {}},
        {"YYYYMMDDHHMISS", "200405060708", kTimeTextBad, {}},
        {"YYYYMMDDHHMISS", "2004O50607080", kTimeTextBad, {}},
        {"DD.MM.YY HH:MI:SS.T", "6.5.04 7:08:09.12", kTimeTextBad, {}},
    };
    for (const Case& c : cases) {
        TimeValue t{9, 9};
        int32_t st = 0;
        StringToTimeFmt(Make(c.text), Make(c.format), &t, &st);
        EXPECT_EQ(st, c.status) << c.format << " <- " << c.text;
        EXPECT_EQ(t, c.time) << c.format << " <- " << c.text;
    }
    // What the writer writes, the reader reads back.
    for (const TimeTextCase& c : kTimeTexts) {
        for (const char* format :
             {"YYYY-MM-DD-HH:MI:SS.TTT", "DD.MM.YYYY HH:MI:SS.TTT", "YYYYMMDDHHMISSTTT"}) {
            pString s = Make("");
            int32_t st = 0;
            TimeToStringFmt(c.time, Make(format), s, &st);
            TimeValue back;
            StringToTimeFmt(s, Make(format), &back, &st);
            EXPECT_EQ(st, kTimeTextDone) << format << " " << c.text;
            EXPECT_EQ(back, c.time) << format << " " << c.text;
        }
    }
}

TEST_F(TimeTexts, ReadingDurationTexts) {
    struct Case {
        const char* text;
        int32_t status;
        Duration duration;
    };
    const Case cases[] = {
        {"1d_2h", kTimeTextDone, {1, 7200000}},
        {"1d2h3m4s5ms", kTimeTextDone, {1, 7384005}},
        {"1D2H3M4S5MS", kTimeTextDone, {1, 7384005}},
        {"1.5h", kTimeTextDone, {0, 5400000}},
        {"-1h30m", kTimeTextDone, {0, -5400000}},
        {"-1d_12h", kTimeTextDone, {-1, -43200000}},
        {"25h", kTimeTextDone, {1, 3600000}},
        {"90m", kTimeTextDone, {0, 5400000}},
        {"1s999ms", kTimeTextDone, {0, 1999}},
        {"1.0005s", kTimeTextDone, {0, 1001}},
        {"-0.5s", kTimeTextDone, {0, -500}},
        {"0", kTimeTextDone, {0, 0}},
        {"1000000000d", kTimeTextDone, {1000000000, 0}},
        {"", kDurationTextBad, {}},
        {"2h1d", kDurationTextBad, {}},
        {"1h1h", kDurationTextBad, {}},
        {"1d25h", kDurationTextBad, {}},
        {"1h60m", kDurationTextBad, {}},
        {"1s1000ms", kDurationTextBad, {}},
        {"1h-30m", kDurationTextBad, {}},
        {"1.5h30m", kDurationTextBad, {}},
        {"1h ", kDurationTextBad, {}},
        {"1h 30m", kDurationTextBad, {}},
        {"1h_", kDurationTextBad, {}},
        {"5", kDurationTextBad, {}},
        {"1x", kDurationTextBad, {}},
        {"h", kDurationTextBad, {}},
        {"2147483648d", kDurationTextBad, {}},
        {"1000000001d", kDurationTextBad, {}},
    };
    for (const Case& c : cases) {
        Duration d{9, 9};
        int32_t st = 0;
        StringToDuration(Make(c.text), &d, &st);
        EXPECT_EQ(st, c.status) << c.text;
        EXPECT_EQ(d, c.duration) << c.text;
    }
    for (const DurationTextCase& c : kDurationTexts) {
        Duration d;
        int32_t st = 0;
        StringToDuration(Make(c.text), &d, &st);
        EXPECT_EQ(st, kTimeTextDone) << c.text;
        EXPECT_EQ(d, c.duration) << c.text;
    }
}

TEST_F(TimeTexts, DurationFormats) {
    struct Case {
        Duration duration;
        const char* format;
        int32_t status;
        const char* text;
    };
    const Case cases[] = {
        {{1, 3600000}, "HM", kTimeTextDone, "25h0m"},
        {{1, 3600000}, "hm", kTimeTextDone, "25h0m"},
        {{1, 3600000}, "MH", kTimeFormatBad, ""},
        {{1, 3600000}, "DT", kTimeTextDone, "1d3600000ms"},
        {{0, 3723004}, "MS", kTimeTextDone, "62m3s"},
        {{0, 1500}, "S", kTimeTextDone, "1s"},
        {{0, -1500}, "ST", kTimeTextDone, "-1s500ms"},
        {{0, 1}, "HD", kTimeFormatBad, ""},
        {{0, 1}, "DD", kTimeFormatBad, ""},
        {{0, 1}, "X", kTimeFormatBad, ""},
        {{0, 1}, "DHMST", kTimeTextDone, "0d0h0m0s1ms"},
        {{0, 1}, "MST", kTimeTextDone, "0m0s1ms"},
        {{0, 1}, "HMTS", kTimeFormatBad, ""},
        {{10, 0}, "T", kTimeTextDone, "864000000ms"},
        {{11, 0}, "T", kDurationFieldTooLarge, ""},
        {{-11, 0}, "T", kDurationFieldTooLarge, ""},
        {{11573, 0}, "S", kTimeTextDone, "999907200s"},
        {{11574, 0}, "S", kDurationFieldTooLarge, ""},
        {{694444, 0}, "MS", kDurationFieldTooLarge, ""},
        {{41666666, 0}, "H", kDurationFieldTooLarge, ""},
        {{0, 86400000}, "H", kDurationTextBad, ""},
    };
    for (const Case& c : cases) {
        pString s = Make("");
        int32_t st = 0;
        DurationToStringFmt(c.duration, Make(c.format), s, &st);
        EXPECT_EQ(st, c.status) << c.format << " " << c.duration.day;
        EXPECT_EQ(Text(s), c.text) << c.format << " " << c.duration.day;
        EXPECT_EQ(GetStringPos(s), 1 + static_cast<int32_t>(std::strlen(c.text)));
    }
}

TEST_F(TimeTexts, FieldConversionsReportTheirStatus) {
    TimeValue t;
    int32_t st = 0;
    FieldsToTime({2000, 2, 29, 1, 2, 3, 4}, &t, &st);
    EXPECT_EQ(st, kTimeTextDone);
    FieldsToTime({2100, 2, 29, 0, 0, 0, 0}, &t, &st);
    EXPECT_EQ(st, kTimeTextBad);
    TimeStruct f;
    TimeToFields({43833, 0}, &f, &st);
    EXPECT_EQ(st, kTimeTextBad);
    ExtTimeStruct ext;
    TimeToExtFields({1, 0}, &ext, &st);
    EXPECT_EQ(st, kTimeTextDone);
    EXPECT_EQ(ext.dayOfWeek, 2) << "1980-01-01 was a Tuesday";

    Duration d;
    FieldsToDuration({0, 25, 0, 0, 0}, &d, &st);
    EXPECT_EQ(d, (Duration{1, 3600000}));
    EXPECT_EQ(st, kTimeTextDone);
    FieldsToDuration({1000000001, 0, 0, 0, 0}, &d, &st);
    EXPECT_EQ(st, kTimeTextBad);
    DurationParts parts;
    DurationToParts({0, -86400000}, &parts, &st);
    EXPECT_EQ(st, kTimeTextBad);

    FieldsTimeDifference({2000, 3, 1, 0, 0, 0, 0}, {2000, 2, 28, 12, 0, 0, 0}, &d, &st);
    EXPECT_EQ(st, kTimeTextDone);
    EXPECT_EQ(d, (Duration{1, 43200000}));
    FieldsTimeDifference({1980, 1, 1, 0, 0, 0, 0}, {1970, 1, 1, 0, 0, 0, 0}, &d, &st);
    EXPECT_EQ(d, (Duration{1, 0})) << "a structure that does not convert counts as day 0";
    EXPECT_TRUE(FieldsEarlier({2000, 1, 1, 0, 0, 0, 0}, {2000, 1, 1, 0, 0, 0, 1}, &st));
    EXPECT_EQ(st, kTimeDone);
    EXPECT_FALSE(FieldsEarlier({1970, 1, 1, 0, 0, 0, 0}, {2000, 1, 1, 0, 0, 0, 1}, &st));
    EXPECT_EQ(st, kTimeTextBad);
}

TEST_F(TimeTexts, DateFieldChecksAndHelpers) {
    EXPECT_FALSE(IsValidDateFields({2100, 2, 29, 0, 0, 0, 0}));
    EXPECT_TRUE(IsValidDateFields({2000, 2, 29, 0, 0, 0, 0}));
    EXPECT_FALSE(IsValidDateFields({1979, 12, 30, 0, 0, 0, 0}));
    EXPECT_TRUE(IsValidDateFields({1979, 12, 31, 23, 59, 59, 999}));
    EXPECT_TRUE(IsValidDateFields({3000, 1, 1, 0, 0, 0, 0}));
    EXPECT_FALSE(IsValidDateFields({2000, 1, 1, 0, 0, 60, 0}));

    TimeStruct f;
    for (const auto& [letter, value] : std::vector<std::pair<char, int32_t>>{
             {'Y', 2001}, {'M', 2}, {'D', 3}, {'H', 4}, {'I', 5}, {'S', 6}, {'T', 7}, {'X', 99}})
        SetTimeField(f, value, letter);
    EXPECT_EQ(f, (TimeStruct{2001, 2, 3, 4, 5, 6, 7}));

    pString s = Make("12a45");
    int32_t pos = 1;
    bool bad = false;
    EXPECT_EQ(ReadFixedDigits(&pos, 2, &bad, s), 12);
    EXPECT_FALSE(bad);
    EXPECT_EQ(pos, 3);
    ReadFixedDigits(&pos, 2, &bad, s);
    EXPECT_TRUE(bad);
    bad = false;
    pos = 4;
    ReadFixedDigits(&pos, 3, &bad, s);
    EXPECT_TRUE(bad) << "past the end of the text";
    EXPECT_EQ(pos, 7);
}

TimeValue g_local;
int32_t FixedLocalTime(TimeValue& local) {
    local = g_local;
    return 0;
}

TEST_F(TimeTexts, LogTimeStampAndTimeTexts) {
    testing::internal::CaptureStdout();
    PrintLogTimeStamp();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "1980-01-01 00:00:00.000 ");

    SetLocalTimeSource(&FixedLocalTime);
    g_local = At(2024, 3, 31, 3, 4, 5, 6);
    testing::internal::CaptureStdout();
    PrintLogTimeStamp();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "2024-03-31 03:04:05.006 ");
    CString text;
    LocalTimeText(text);
    EXPECT_EQ(text, "2024-03-31 03:04:05.006");

    g_local = TimeValue{43833, 0};
    testing::internal::CaptureStdout();
    PrintLogTimeStamp();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "*** Not a valid Time ***");
    TimeText(text, TimeValue{0, 86399999});
    EXPECT_EQ(text, "1979-12-31 23:59:59.999");
    TimeText(text, TimeValue{0, 86400000});
    EXPECT_EQ(text, "*** Not a valid Time ***");
}

TEST_F(TimeTexts, SharedTexts) {
    InitTimeTexts();
    EXPECT_EQ(Text(DateAndTimeFormatText), "YYYY-MM-DD-HH:MI:SS.TTT");
    EXPECT_EQ(StringMaxLength(DateAndTimeFormatText), 23);
    EXPECT_EQ(Text(ZeroTimeText), "1979-12-31-00:00:00.000");
    EXPECT_EQ(StringMaxLength(ZeroTimeText), 140);
    EXPECT_EQ(Text(ZeroDurationText), "0");
}

} // namespace
