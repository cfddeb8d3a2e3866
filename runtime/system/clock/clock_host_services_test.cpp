#include "runtime/system/clock/clock_host_services.h"

#include "runtime/base/heap.h"
#include "runtime/base/heap_types.h"
#include "runtime/base/pstring.h"
#include "runtime/base/time_text.h"
#include "runtime/system/clock/clock_test_support.h"
#include "runtime/system/host/framework_common.h"
#include "runtime/system/logs/system_variables.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

namespace {

class ClockHostServices : public testing::Test {
protected:
    static void SetUpTestSuite() {
        testing::internal::CaptureStdout();
        InstallHostServiceRegistry();
        InitHeap();
        InitStrings();
        InitClock();
        testing::internal::GetCapturedStdout();
    }
    template <class Interface> static Interface* Query(const IID& iid) {
        ICallback* service = nullptr;
        EXPECT_EQ(CFrameworkCommon::Instance()->QueryCallbackInterface(iid, &service), S_OK);
        return static_cast<Interface*>(service);
    }
};

struct Broken {
    uint16_t year, month, day, hour, minute, second;
    uint32_t nanoseconds;
    uint8_t dayOfWeek, week;
    int32_t flag31, flag4;
};

Broken BreakDown(ISysClockCallback1* clock, uint32_t seconds, uint32_t nanoseconds, int32_t flag31,
                 int32_t flag4, HRESULT& result) {
    Broken b{};
    result = clock->ClockToStruct(seconds, nanoseconds, flag31, flag4, &b.year, &b.month, &b.day, &b.hour,
                                  &b.minute, &b.second, &b.nanoseconds, &b.dayOfWeek, &b.week, &b.flag31,
                                  &b.flag4);
    return b;
}

TEST_F(ClockHostServices, InitialisationRegistersEveryVersionAndTheSharedTexts) {
    EXPECT_EQ(std::string(StringTextPtr(DateAndTimeFormatText)), "YYYY-MM-DD-HH:MI:SS.TTT");
    EXPECT_EQ(std::string(StringTextPtr(ZeroTimeText)), "1979-12-31-00:00:00.000");
    EXPECT_EQ(std::string(StringTextPtr(ZeroDurationText)), "0");

    ISysClockCallback* first = Query<ISysClockCallback>(IID_ISysClockCallback);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ElemType(first), static_cast<uint32_t>(vCSysClock_CallbackFacade));
    ISysClockCallback3* third = Query<ISysClockCallback3>(IID_ISysClockCallback3);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(ElemType(third), static_cast<uint32_t>(vCSysClock_CallbackFacade3));
    EXPECT_EQ(third->Reserved6(), S_OK);
    EXPECT_EQ(third->Reserved7(), S_OK);
    EXPECT_NE(Query<ISysClockCallback1>(IID_ISysClockCallback1), nullptr);
    EXPECT_NE(Query<ISysClockCallback2>(IID_ISysClockCallback2), nullptr);

    int32_t status = 0;
    EXPECT_TRUE(GetSysVarBool("EnableOSTimeChange", &status));
    EXPECT_EQ(status, kSysVarOk);

    const int32_t before = CFrameworkCommon::Instance()->LastIndex();
    ShutdownClock(3);
    EXPECT_EQ(CFrameworkCommon::Instance()->LastIndex(), before);
    ShutdownClock(1);
    EXPECT_EQ(CFrameworkCommon::Instance()->LastIndex(), before + 4);
}

TEST_F(ClockHostServices, CurrentTimeAndTheRecordsBeforeAnySet) {
    InFreshProcess([] {
        ISysClockCallback1* clock = Query<ISysClockCallback1>(IID_ISysClockCallback1);
        uint32_t seconds = 0, nanoseconds = 0;
        int32_t flag31 = 9, flag4 = 9, accuracy = 9;
        ASSERT_EQ(clock->GetCurrentTime(&seconds, &nanoseconds, &flag31, &flag4, &accuracy), S_OK);
        EXPECT_NEAR(static_cast<double>(seconds), static_cast<double>(std::time(nullptr)), 2.0);
        EXPECT_EQ(nanoseconds % 32, 0u);
        EXPECT_EQ(flag31, 0);
        EXPECT_EQ(flag4, 0);
        EXPECT_EQ(clock->GetCurrentTime(nullptr, &nanoseconds, &flag31, &flag4, &accuracy), E_FAIL);

        int32_t deviation = 5;
        EXPECT_EQ(clock->GetLastSteeringInput(&seconds, &nanoseconds, &deviation), E_FAIL);
        EXPECT_EQ(seconds, kNoTimeSeconds);
        EXPECT_EQ(deviation, 0);

        uint32_t correctionSeconds = 7;
        int32_t correctionNanoseconds = 7;
        uint8_t negative = 5;
        EXPECT_EQ(clock->GetLastClockSet(&seconds, &nanoseconds, &correctionSeconds, &correctionNanoseconds,
                                         &negative),
                  E_FAIL);
        EXPECT_EQ(seconds, kNoTimeSeconds);
        EXPECT_EQ(nanoseconds, 0u);
        EXPECT_EQ(correctionSeconds, 0u);
        EXPECT_EQ(correctionNanoseconds, 0);
        EXPECT_EQ(negative, 5) << "left alone on failure";
    });
}

TEST_F(ClockHostServices, BreakingDownClockValues) {
    ISysClockCallback1* clock = Query<ISysClockCallback1>(IID_ISysClockCallback1);
    HRESULT result = E_FAIL;

    Broken b = BreakDown(clock, 0, 0, 0, 0, result);
    EXPECT_EQ(result, S_OK) << "0 seconds is the no-time value";
    EXPECT_EQ(b.year, 1979);
    EXPECT_EQ(b.month, 12);
    EXPECT_EQ(b.day, 31);
    EXPECT_EQ(b.dayOfWeek, 1);
    EXPECT_EQ(b.week, 1);

    b = BreakDown(clock, 1083827289, 123456789, 0, 0, result);
    EXPECT_EQ(result, S_OK);
    EXPECT_EQ(b.year, 2004);
    EXPECT_EQ(b.month, 5);
    EXPECT_EQ(b.day, 6);
    EXPECT_EQ(b.hour, 7);
    EXPECT_EQ(b.minute, 8);
    EXPECT_EQ(b.second, 9);
    EXPECT_EQ(b.nanoseconds, 123456768u) << "rounded down to a multiple of 32";
    EXPECT_EQ(b.dayOfWeek, 4);
    EXPECT_EQ(b.week, 19);

    b = BreakDown(clock, 1083827289, 0, 1, 1, result);
    EXPECT_EQ(result, S_OK);
    EXPECT_EQ(b.second, 10) << "both flags: the leap second is counted";
    EXPECT_EQ(b.flag31, 1);
    EXPECT_EQ(b.flag4, 1);
    b = BreakDown(clock, 1083827289 + 50, 0, 1, 1, result);
    EXPECT_EQ(b.second, 60) << "the inserted second reads 60";
    b = BreakDown(clock, 1083827289, 0, -1, 0, result);
    EXPECT_EQ(b.flag31, -1);
    EXPECT_EQ(b.flag4, -1);

    b = BreakDown(clock, 4102617599, 999999999, 0, 0, result);
    EXPECT_EQ(result, S_OK);
    EXPECT_EQ(b.year, 2100);
    EXPECT_EQ(b.day, 2);
    EXPECT_EQ(b.dayOfWeek, 6);

    for (const auto& [seconds, nanoseconds] :
         {std::pair<uint32_t, uint32_t>{100, 0}, {4102617600u, 0}, {1083827289, 1000000000}}) {
        b = BreakDown(clock, seconds, nanoseconds, 1, 1, result);
        EXPECT_EQ(result, E_FAIL) << seconds;
        EXPECT_EQ(b.year, 1979);
        EXPECT_EQ(b.month, 12);
        EXPECT_EQ(b.day, 31);
        EXPECT_EQ(b.hour + b.minute + b.second, 0);
        EXPECT_EQ(b.dayOfWeek, 1);
        EXPECT_EQ(b.week, 1);
        EXPECT_EQ(b.flag31, 0);
        EXPECT_EQ(b.flag4, 0);
    }
}

TEST_F(ClockHostServices, BuildingClockValues) {
    ISysClockCallback* clock = Query<ISysClockCallback>(IID_ISysClockCallback);
    uint32_t seconds = 0, nanoseconds = 0;
    int32_t flag31 = 9, flag4 = 9;
    ASSERT_EQ(clock->StructToClock(2004, 5, 6, 7, 8, 9, 123456789, 0, 0, 0, 1, &seconds, &nanoseconds,
                                   &flag31, &flag4),
              S_OK);
    EXPECT_EQ(seconds, 1083827289u);
    EXPECT_EQ(nanoseconds, 123456768u);
    EXPECT_EQ(flag31, 0);
    EXPECT_EQ(flag4, 1);
    ASSERT_EQ(
        clock->StructToClock(1979, 12, 31, 0, 0, 0, 0, 7, 99, 5, -3, &seconds, &nanoseconds, &flag31, &flag4),
        S_OK)
        << "the day of the week and the week are not used";
    EXPECT_EQ(seconds, kNoTimeSeconds);
    EXPECT_EQ(flag31, -1) << "a negative flag marks both unknown";
    EXPECT_EQ(flag4, -1);

    EXPECT_EQ(
        clock->StructToClock(2100, 1, 3, 0, 0, 0, 0, 0, 0, 1, 1, &seconds, &nanoseconds, &flag31, &flag4),
        E_FAIL);
    EXPECT_EQ(seconds, kNoTimeSeconds);
    EXPECT_EQ(flag31, 0);
    EXPECT_EQ(flag4, 0);
    EXPECT_EQ(
        clock->StructToClock(2004, 2, 30, 0, 0, 0, 0, 0, 0, 0, 0, &seconds, &nanoseconds, &flag31, &flag4),
        E_FAIL);
    EXPECT_EQ(clock->StructToClock(2004, 1, 1, 0, 0, 0, 1000000000, 0, 0, 0, 0, &seconds, &nanoseconds,
                                   &flag31, &flag4),
              E_FAIL);
}

} // namespace
