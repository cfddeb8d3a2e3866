#pragma once
// Texts of times and durations for the older modules and the logs: the fixed form
// "YYYY-MM-DD-HH:MI:SS.TTT", user formats of field letters, IEC duration texts ('1d2h3m4s5ms') and the
// session log's time stamp. Status words: 1 done; -20 bad time or time text; -21 bad format text;
// -12 a field too large for the first unit; -25 bad duration or duration text.

#include "runtime/base/clock_calendar.h"

#include <cstdint>

// The time service registers where the local time comes from (it lives above this layer). Until then the
// time stamp is the fixed text of 1980-01-01.
using LocalTimeSource = int32_t (*)(TimeValue& local);
void SetLocalTimeSource(LocalTimeSource source);

// The session log's time stamp on standard output: "YYYY-MM-DD HH:MI:SS.TTT " in local time.
void PrintLogTimeStamp();
