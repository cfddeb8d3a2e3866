#pragma once
// The time service on the operating system's clock and time-zone rules.

#include "runtime/system/clock/utc.h"

#include <cstdint>

// What the time service needs of the operating system; one implementation works on the real system
// (utc_system_clock.h), tests give their own.
class UtcSystemClock {
public:
    virtual ~UtcSystemClock() = default;
    // UTC since 1970-01-01.
    virtual bool ReadUtc(int64_t& seconds, uint32_t& nanoseconds) = 0;
    // Needs the right to set the clock; false when refused.
    virtual bool SetUtc(int64_t seconds, uint32_t nanoseconds) = 0;
    // A millisecond tick count that never goes back.
    virtual uint32_t TickMs() = 0;
    // The zone's rule as it stands in the year; false without zone information.
    virtual bool ZoneForYear(int32_t year, TimeZoneRecord& zone) = 0;
    virtual bool SetZone(const TimeZoneRecord& zone) = 0;
    // The clock's rate: the current adjustment and the nominal increment per tick.
    virtual bool GetAdjustment(int64_t& adjustment, int64_t& increment) = 0;
    // Needs the right to set the clock; false when refused.
    virtual bool SetAdjustment(int64_t adjustment) = 0;
};

class UTChandlOs : public UTChandl {
public:
    // The instance owns the port.
    explicit UTChandlOs(UtcSystemClock* system);
    ~UTChandlOs() override;

    int32_t SetClock(const ClockValue& value) override;
    int32_t SetClock(const TimeValue& time) override;
    int32_t GetUTCTime(ClockValue& value) override;
    int32_t GetUTCTime(TimeValue& time) override;
    uint32_t ClockState() override;
    int32_t SetTimeZone(const TimeZoneRecord& zone) override;
    int32_t GetTimeZone(TimeZoneRecord& zone) override;
    int32_t SteerClock(const ClockValue& reference, uint32_t referenceQuality, int32_t interval) override;
    int32_t GetLastClockSet(ClockValue& before, ClockValue& correction) override;
    int32_t GetLastSteeringInput(ClockValue& reference, int64_t& deviation) override;
    bool SetSteeringParameters(double gain, int64_t threshold1, int64_t threshold2) override;
    uint8_t DaylightFlag() override;
    uint8_t SetDaylightFlag(uint8_t daylight) override;
    int32_t PrintDaylightState() override;
    int32_t AccuracyClass(int64_t deviation) override;
    int32_t Reserved29() override { return 0; }
    int32_t Reserved30() override { return 0; }
    int32_t GetTimeZoneForYear(int32_t year, TimeZoneRecord& zone) override;

    static constexpr uint32_t kClockStateGood = 0x11000000;

private:
    struct State;
    UtcSystemClock* m_system;
    State* m_state;

    int32_t SetClockValue(const ClockValue& value);
    void SetAtOnce(const ClockValue& reference, int32_t accuracy, const int64_t* increment);
};
