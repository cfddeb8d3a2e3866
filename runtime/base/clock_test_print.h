#pragma once
// Readable failure messages for the time types in tests.

#include "runtime/base/clock_calendar.h"

#include <ostream>

inline void PrintTo(const TimeValue& t, std::ostream* os) {
    *os << "(" << t.day << ", " << t.ms << ")";
}
inline void PrintTo(const Duration& d, std::ostream* os) {
    *os << "(" << d.day << ", " << d.ms << ")";
}
inline void PrintTo(const ClockValue& c, std::ostream* os) {
    *os << "(" << c.seconds << ", 0x" << std::hex << c.word << std::dec << ")";
}
inline void PrintTo(const TimeStruct& f, std::ostream* os) {
    *os << f.year << "-" << f.month << "-" << f.day << " " << f.hour << ":" << f.minute << ":" << f.second
        << "." << f.millisecond;
}
