#include "runtime/system/clock/clock_host_services.h"

#include "runtime/base/heap.h"
#include "runtime/base/heap_types.h"
#include "runtime/base/time_text.h"
#include "runtime/system/clock/utc.h"
#include "runtime/system/host/framework_common.h"
#include "runtime/system/logs/system_variables.h"

static_assert(vCSysClock_CallbackFacade1 == 677 && vCSysClock_CallbackFacade2 == 678 &&
                  vCSysClock_CallbackFacade3 == 679,
              "the facade versions are heap elements of their own types");

namespace {

using TC = TimeConversions;

// Plug-ins are built apart from the host: a nil output is answered with E_FAIL, never written through.

HRESULT CurrentTime(uint32_t* seconds, uint32_t* nanoseconds, int32_t* flag31, int32_t* flag4,
                    int32_t* accuracy) {
    if (!seconds || !nanoseconds || !flag31 || !flag4 || !accuracy)
        return E_FAIL;
    ClockValue now;
    if (UTChandl::Instance()->GetUTCTime(now) != kUtcOk) {
        *seconds = kNoTimeSeconds;
        *nanoseconds = 0;
        *flag31 = 0;
        *flag4 = 0;
        *accuracy = 2;
        return E_FAIL;
    }
    *seconds = now.seconds;
    *nanoseconds = TC::ClockNanoseconds(now.word);
    *flag31 = TC::ClockFlag31(now.word);
    *flag4 = TC::ClockFlag4(now.word);
    *accuracy = TC::ClockAccuracy(now.word);
    return S_OK;
}

HRESULT LastSteeringInput(uint32_t* seconds, uint32_t* nanoseconds, int32_t* deviation) {
    if (!seconds || !nanoseconds || !deviation)
        return E_FAIL;
    ClockValue reference;
    int64_t value = 0;
    if (UTChandl::Instance()->GetLastSteeringInput(reference, value) != kUtcOk) {
        *seconds = kNoTimeSeconds;
        *nanoseconds = 0;
        *deviation = 0;
        return E_FAIL;
    }
    *seconds = reference.seconds;
    *nanoseconds = TC::ClockNanoseconds(reference.word);
    *deviation = value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value);
    return S_OK;
}

HRESULT LastClockSet(uint32_t* seconds, uint32_t* nanoseconds, uint32_t* correctionSeconds,
                     int32_t* correctionNanoseconds, uint8_t* negative) {
    if (!seconds || !nanoseconds || !correctionSeconds || !correctionNanoseconds)
        return E_FAIL;
    ClockValue before, correction;
    if (UTChandl::Instance()->GetLastClockSet(before, correction) != kUtcOk) {
        *seconds = kNoTimeSeconds;
        *nanoseconds = 0;
        *correctionSeconds = 0;
        *correctionNanoseconds = 0;
        return E_FAIL;
    }
    *seconds = before.seconds;
    *nanoseconds = TC::ClockNanoseconds(before.word);
    *correctionSeconds = correction.seconds;
    const int32_t magnitude = static_cast<int32_t>(correction.word & ~kClockSignBit);
    const bool isNegative = (correction.word & kClockSignBit) != 0;
    *correctionNanoseconds = isNegative ? -magnitude : magnitude;
    if (negative)
        *negative = isNegative ? 1 : 0;
    return S_OK;
}

uint32_t QualityBits(int32_t flag31, int32_t flag4) {
    uint32_t word = 0;
    if (flag31 != 0)
        word |= kClockFlag31;
    if (flag4 != 0)
        word |= kClockFlag4;
    if (flag31 < 0 || flag4 < 0)
        word |= kClockFlag30;
    return word;
}

HRESULT ClockToStructure(uint32_t seconds, uint32_t nanoseconds, int32_t flag31, int32_t flag4,
                         uint16_t* year, uint16_t* month, uint16_t* day, uint16_t* hour, uint16_t* minute,
                         uint16_t* second, uint32_t* nanosecondsOut, uint8_t* dayOfWeek, uint8_t* week,
                         int32_t* flag31Out, int32_t* flag4Out) {
    if (!year || !month || !day || !hour || !minute || !second || !nanosecondsOut || !dayOfWeek || !week ||
        !flag31Out || !flag4Out)
        return E_FAIL;
    ClockValue clock = kNoTimeClock;
    if (seconds >= kClockLimitSeconds || seconds < kNoTimeSeconds)
        clock.seconds = seconds == 0 ? kNoTimeSeconds : kClockOverflowSeconds;
    else
        clock.seconds = seconds;
    if (nanoseconds < 1000000000)
        clock.word = nanoseconds & kClockNanoMask;
    clock.word |= QualityBits(flag31, flag4);

    if (nanoseconds >= 1000000000 || !TC::IsValidClock(clock)) {
        *year = 1979;
        *month = 12;
        *day = 31;
        *hour = *minute = *second = 0;
        *nanosecondsOut = 0;
        *dayOfWeek = 1;
        *week = 1;
        *flag31Out = 0;
        *flag4Out = 0;
        return E_FAIL;
    }
    const int64_t days = clock.seconds / 86400;
    const uint32_t secondOfDay = clock.seconds % 86400;
    int32_t y = 0, m = 0, d = 0;
    TC::CivilFromDays(days, y, m, d);
    uint32_t s = secondOfDay % 60;
    *flag31Out = TC::ClockFlag31(clock.word);
    *flag4Out = TC::ClockFlag4(clock.word);
    // Both flags set: a leap second is being inserted.
    if (*flag31Out == 1 && *flag4Out == 1)
        s = (s + 1) % 61;
    *year = static_cast<uint16_t>(y);
    *month = static_cast<uint16_t>(m);
    *day = static_cast<uint16_t>(d);
    *hour = static_cast<uint16_t>(secondOfDay / 3600);
    *minute = static_cast<uint16_t>(secondOfDay / 60 % 60);
    *second = static_cast<uint16_t>(s);
    *nanosecondsOut = TC::ClockNanoseconds(clock.word);
    *dayOfWeek = static_cast<uint8_t>((days + 3) % 7 + 1);
    *week = static_cast<uint8_t>(TC::WeekNumber(y, m, d));
    return S_OK;
}

HRESULT StructureToClock(uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t minute,
                         uint16_t second, uint32_t nanoseconds, int32_t flag31, int32_t flag4,
                         uint32_t* seconds, uint32_t* nanosecondsOut, int32_t* flag31Out, int32_t* flag4Out) {
    if (!seconds || !nanosecondsOut || !flag31Out || !flag4Out)
        return E_FAIL;
    const TimeStruct fields{
        year, month, day, hour, minute, second, static_cast<int32_t>(nanoseconds / 1000000)};
    ClockValue clock;
    if (nanoseconds >= 1000000000 ||
        TC::TimeStructToClock(fields, (nanoseconds & kClockNanoMask) | QualityBits(flag31, flag4), clock) !=
            kUtcOk) {
        *seconds = kNoTimeSeconds;
        *nanosecondsOut = 0;
        *flag31Out = 0;
        *flag4Out = 0;
        return E_FAIL;
    }
    *seconds = clock.seconds;
    *nanosecondsOut = TC::ClockNanoseconds(clock.word);
    *flag31Out = TC::ClockFlag31(clock.word);
    *flag4Out = TC::ClockFlag4(clock.word);
    return S_OK;
}

template <class Facade> void RegisterFacade(const IID& iid, uint32_t type) {
    static_assert(sizeof(Facade) == 4, "the facade element holds only its table pointer");
    ElementSizeTable[type] = sizeof(Facade);
    CFrameworkCommon::Instance()->RegisterCallbackInterface(iid, new Facade);
}

} // namespace

void* CSysClock_CallbackFacade::operator new(std::size_t size) {
    return ::NewElem(0, static_cast<uint32_t>(size), 0, vCSysClock_CallbackFacade);
}

void CSysClock_CallbackFacade::operator delete(void* facade) {
    if (facade != nullptr)
        ::FreeElem(&facade);
}

HRESULT CSysClock_CallbackFacade::GetCurrentTime(uint32_t* seconds, uint32_t* nanoseconds, int32_t* flag31,
                                                 int32_t* flag4, int32_t* accuracy) {
    return CurrentTime(seconds, nanoseconds, flag31, flag4, accuracy);
}

HRESULT CSysClock_CallbackFacade::GetLastSteeringInput(uint32_t* seconds, uint32_t* nanoseconds,
                                                       int32_t* deviation) {
    return LastSteeringInput(seconds, nanoseconds, deviation);
}

HRESULT CSysClock_CallbackFacade::GetLastClockSet(uint32_t* seconds, uint32_t* nanoseconds,
                                                  uint32_t* correctionSeconds,
                                                  int32_t* correctionNanoseconds) {
    return LastClockSet(seconds, nanoseconds, correctionSeconds, correctionNanoseconds, nullptr);
}

HRESULT CSysClock_CallbackFacade::ClockToStruct(uint32_t seconds, uint32_t nanoseconds, int32_t flag31,
                                                int32_t flag4, uint16_t* year, uint16_t* month, uint16_t* day,
                                                uint16_t* hour, uint16_t* minute, uint16_t* second,
                                                uint32_t* nanosecondsOut, uint8_t* dayOfWeek, uint8_t* week,
                                                int32_t* flag31Out, int32_t* flag4Out) {
    return ClockToStructure(seconds, nanoseconds, flag31, flag4, year, month, day, hour, minute, second,
                            nanosecondsOut, dayOfWeek, week, flag31Out, flag4Out);
}

HRESULT CSysClock_CallbackFacade::StructToClock(uint16_t year, uint16_t month, uint16_t day, uint16_t hour,
                                                uint16_t minute, uint16_t second, uint32_t nanoseconds,
                                                uint8_t /*dayOfWeek*/, uint8_t /*week*/, int32_t flag31,
                                                int32_t flag4, uint32_t* seconds, uint32_t* nanosecondsOut,
                                                int32_t* flag31Out, int32_t* flag4Out) {
    return StructureToClock(year, month, day, hour, minute, second, nanoseconds, flag31, flag4, seconds,
                            nanosecondsOut, flag31Out, flag4Out);
}

template <class I, uint32_t T> void* CSysClock_CallbackFacadeN<I, T>::operator new(std::size_t size) {
    return ::NewElem(0, static_cast<uint32_t>(size), 0, T);
}

template <class I, uint32_t T> void CSysClock_CallbackFacadeN<I, T>::operator delete(void* facade) {
    if (facade != nullptr)
        ::FreeElem(&facade);
}

template <class I, uint32_t T>
HRESULT CSysClock_CallbackFacadeN<I, T>::GetCurrentTime(uint32_t* seconds, uint32_t* nanoseconds,
                                                        int32_t* flag31, int32_t* flag4, int32_t* accuracy) {
    return CurrentTime(seconds, nanoseconds, flag31, flag4, accuracy);
}

template <class I, uint32_t T>
HRESULT CSysClock_CallbackFacadeN<I, T>::GetLastSteeringInput(uint32_t* seconds, uint32_t* nanoseconds,
                                                              int32_t* deviation) {
    return LastSteeringInput(seconds, nanoseconds, deviation);
}

template <class I, uint32_t T>
HRESULT CSysClock_CallbackFacadeN<I, T>::GetLastClockSet(uint32_t* seconds, uint32_t* nanoseconds,
                                                         uint32_t* correctionSeconds,
                                                         int32_t* correctionNanoseconds, uint8_t* negative) {
    return LastClockSet(seconds, nanoseconds, correctionSeconds, correctionNanoseconds, negative);
}

template <class I, uint32_t T>
HRESULT CSysClock_CallbackFacadeN<I, T>::ClockToStruct(uint32_t seconds, uint32_t nanoseconds, int32_t flag31,
                                                       int32_t flag4, uint16_t* year, uint16_t* month,
                                                       uint16_t* day, uint16_t* hour, uint16_t* minute,
                                                       uint16_t* second, uint32_t* nanosecondsOut,
                                                       uint8_t* dayOfWeek, uint8_t* week, int32_t* flag31Out,
                                                       int32_t* flag4Out) {
    return ClockToStructure(seconds, nanoseconds, flag31, flag4, year, month, day, hour, minute, second,
                            nanosecondsOut, dayOfWeek, week, flag31Out, flag4Out);
}

template <class I, uint32_t T>
HRESULT CSysClock_CallbackFacadeN<I, T>::StructToClock(uint16_t year, uint16_t month, uint16_t day,
                                                       uint16_t hour, uint16_t minute, uint16_t second,
                                                       uint32_t nanoseconds, uint8_t /*dayOfWeek*/,
                                                       uint8_t /*week*/, int32_t flag31, int32_t flag4,
                                                       uint32_t* seconds, uint32_t* nanosecondsOut,
                                                       int32_t* flag31Out, int32_t* flag4Out) {
    return StructureToClock(year, month, day, hour, minute, second, nanoseconds, flag31, flag4, seconds,
                            nanosecondsOut, flag31Out, flag4Out);
}

template class CSysClock_CallbackFacadeN<ISysClockCallback1, 677>;
template class CSysClock_CallbackFacadeN<ISysClockCallback2, 678>;
template class CSysClock_CallbackFacadeN<ISysClockCallback3, 679>;

void RegisterClockFacades() {
    RegisterFacade<CSysClock_CallbackFacade>(IID_ISysClockCallback, vCSysClock_CallbackFacade);
    RegisterFacade<CSysClock_CallbackFacade1>(IID_ISysClockCallback1, vCSysClock_CallbackFacade1);
    RegisterFacade<CSysClock_CallbackFacade2>(IID_ISysClockCallback2, vCSysClock_CallbackFacade2);
    RegisterFacade<CSysClock_CallbackFacade3>(IID_ISysClockCallback3, vCSysClock_CallbackFacade3);
}

void InitClock() {
    InitTimeTexts();
    DefineSysVarBool("EnableOSTimeChange  ", true);
    RegisterClockFacades();
}

void ShutdownClock(int32_t phase) {
    if (phase == 0 || phase == 1)
        RegisterClockFacades();
}
