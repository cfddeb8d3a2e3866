#pragma once
// The event log: a fixed-column trace of timed events with CPU time, switched on by the system
// variables "EventLogOn", "EventLogFileOn" and "EventLogScreenOn", written to "eventlog.dat" in pages
// of 48 lines and echoed to the session log.

#include <cstdint>

struct EventCounters {
    int32_t elapsedMs;  // since InitEventLog
    float cpuMs;        // process CPU time since InitEventLog
    int32_t pageFaults; // always 0
};

void InitEventLog();
// Writes a begin event and returns the counters taken for it (counters may be null).
void EventLogBegin(const char* text, EventCounters* counters);
void EventLogLastCounters(EventCounters* counters);
void CloseEventLog();
