#pragma once
// The one time service of the system: the workstation clock in UTC, local time through the time-zone rules,
// an adjustable clock for test runs and the steering of the clock towards a reference. `UTChandl` holds what
// every implementation shares; `UTChandlOs` (utc_os.h) works on the operating system's clock.
// Results: 0 done, 102400 not a valid time or a refused clock operation, 102401 not a valid duration,
// 102402 time-zone operation refused.

#include "runtime/base/clock_calendar.h"

#include <cstdint>

class UTChandl : public TimeConversions {
public:
    // The process-wide instance, created on first use (a `UTChandlOs` on the system clock). Creating it
    // also registers the session log's time stamp.
    static UTChandl* Instance();
    static bool Exists();
    // The next `Instance` call deletes the current instance and creates a new one.
    static void RequestReinitialisation();
    // Told after every successful change of the clock or the time zone (the windows' time-change notice).
    static void SetTimeChangeListener(void (*listener)());

    UTChandl(const UTChandl&) = delete;
    UTChandl& operator=(const UTChandl&) = delete;

    // The operations in the order of their table.
    virtual int32_t SetClock(const ClockValue& value) = 0;       // 0
    virtual int32_t SetClock(const TimeValue& time) = 0;         // 1
    virtual int32_t GetUTCTime(ClockValue& value) = 0;           // 2
    virtual int32_t GetUTCTime(TimeValue& time) = 0;             // 3
    virtual uint32_t ClockState() = 0;                           // 4
    virtual int32_t SetTimeZone(const TimeZoneRecord& zone) = 0; // 5
    virtual int32_t GetTimeZone(TimeZoneRecord& zone) = 0;       // 6
    virtual int32_t SteerClock(const ClockValue& reference, uint32_t referenceQuality,
                               int32_t interval) = 0;                                            // 7
    virtual int32_t GetLastClockSet(ClockValue& before, ClockValue& correction) = 0;             // 8
    virtual int32_t GetLastSteeringInput(ClockValue& reference, int64_t& deviation) = 0;         // 9
    virtual bool SetSteeringParameters(double gain, int64_t threshold1, int64_t threshold2) = 0; // 10
    virtual int32_t SetTime(const ClockValue& value);                                            // 11
    virtual int32_t SetTime(const TimeValue& time);                                              // 12
    virtual int32_t GetUTCNow(ClockValue& value);                                                // 13
    virtual int32_t GetUTCNow(TimeValue& time);                                                  // 14
    virtual bool SetRate(int32_t percent);                                                       // 15
    virtual int32_t Rate();                                                                      // 16
    virtual void EnableAdjustableClock();                                                        // 17
    virtual void ResetAdjustableClock();                                                         // 18
    virtual void FreezeClock();                                                                  // 19
    virtual void UnfreezeClock();                                                                // 20
    virtual bool IsFrozen();                                                                     // 21
    virtual ~UTChandl();                                                                         // 22
    virtual uint8_t DaylightFlag() = 0;                                                          // 23
    virtual uint8_t SetDaylightFlag(uint8_t daylight) = 0;                                       // 24
    virtual int32_t PrintDaylightState() = 0;                                                    // 25
    virtual int32_t AccuracyClass(int64_t deviation) = 0;                                        // 26
    virtual void Reserved27() {}                                                                 // 27
    virtual void Reserved28() {}                                                                 // 28
    virtual int32_t Reserved29() = 0;                                                            // 29
    virtual int32_t Reserved30() = 0;                                                            // 30
    // The zone's rule as it stands in the given year (zones change their rules over the years).
    virtual int32_t GetTimeZoneForYear(int32_t /*year*/, TimeZoneRecord& zone) { return GetTimeZone(zone); }

    // The local time now, from the clock (not the adjustable clock); notes a change of the daylight flag.
    int32_t GetLocalTime(TimeValue& local);
    int32_t UTCTimeToLocalTime(const TimeValue& utc, TimeValue& local);
    int32_t UTCTimeToLocalTime(const TimeValue& utc, TimeValue& local, uint8_t& daylight);
    int32_t LocalTimeToUTCTime(const TimeValue& local, TimeValue& utc);

    // The conversions of a given zone record.
    static int32_t ZoneUtcToLocal(const TimeZoneRecord& zone, const TimeValue& utc, TimeValue& local,
                                  uint8_t& daylight);
    static int32_t ZoneLocalToUtc(const TimeZoneRecord& zone, const TimeValue& local, TimeValue& utc);
    // A zone date made absolute for the year (a yearly rule's weekday occurrence); false when it does not
    // convert.
    static bool ZoneDateInYear(const ExtTimeStruct& date, int32_t year, TimeValue& time);

protected:
    UTChandl();
    static void NotifyTimeChange();

private:
    struct AdjustableClock;
    AdjustableClock* m_adjustable;

    int32_t AdjustedNow(ClockValue& value);
};
