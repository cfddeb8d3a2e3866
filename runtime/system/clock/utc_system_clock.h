#pragma once
// The time service's view of the operating system: the real-time clock, the clock's rate and the
// rules of the zone database for the zone in the TZ setting, else the system's zone.

#include "runtime/system/clock/utc_os.h"

#include <cstdint>
#include <string>

// Works on the system itself; setting the clock or its rate needs the right to do so.
UtcSystemClock* NewOsSystemClock();

// The zone's rule as it stands in the year, read from the zone database. A yearly rule names the
// weekday occurrence of each change day, so that the record gives that year's change days exactly.
bool ZoneRecordFromRules(int32_t year, TimeZoneRecord& zone);

// The record as a POSIX TZ rule text such as "<CET>-01:00<CEST>-02:00,M3.5.0/2:00:00,M10.5.0/3:00:00".
std::string ZoneRuleText(const TimeZoneRecord& zone);
