#pragma once
// Texts of times and durations for the older modules and the logs: the fixed form
// "YYYY-MM-DD-HH:MI:SS.TTT", user formats of field letters, IEC duration texts ('1d2h3m4s5ms') and the
// session log's time stamp. Writers insert their text at the string's stored position and leave the
// position after it. Status words: 1 done; -20 bad time or time text; -21 bad format text; -12 a field
// too large for the first unit; -25 bad duration or duration text.

#include "runtime/base/clock_calendar.h"
#include "runtime/base/pstring.h"

#include <cstdint>

class CString;

inline constexpr int32_t kTimeTextDone = 1;
inline constexpr int32_t kTimeTextBad = -20;
inline constexpr int32_t kTimeFormatBad = -21;
inline constexpr int32_t kDurationFieldTooLarge = -12;
inline constexpr int32_t kDurationTextBad = -25;

// Shared by InitTimeTexts: the system's default date-and-time format "YYYY-MM-DD-HH:MI:SS.TTT"
// (maximum 23), and the texts of the zero time and the zero duration (maximum 140 each).
extern pString DateAndTimeFormatText;
extern pString ZeroTimeText;
extern pString ZeroDurationText;
void InitTimeTexts();

// "YYYY-MM-DD-HH:MI:SS.TTT"; s is cleared first.
void TimeToString(const TimeValue& time, pString s, int32_t* status);
void StringToTime(const CountedString* s, TimeValue* time, int32_t* status);
// Format letters: YYYY, YY, MM, DD, HH, MI, SS, T, TT, TTT; anything else stands for itself.
void TimeToStringFmt(const TimeValue& time, const CountedString* format, pString s, int32_t* status);
void StringToTimeFmt(const CountedString* s, const CountedString* format, TimeValue* time, int32_t* status);

// IEC duration texts: "-" when negative, then the parts that are not zero with d, h, m, s, ms; "0".
void DurationToString(const Duration& duration, pString s, int32_t* status);
// The duration in the units the format names (letters D, H, M, S, T in this order, either case).
void DurationToStringFmt(const Duration& duration, const CountedString* format, pString s, int32_t* status);
void StringToDuration(const CountedString* s, Duration* duration, int32_t* status);

void FieldsToTime(const TimeStruct& fields, TimeValue* time, int32_t* status);
void TimeToFields(const TimeValue& time, TimeStruct* fields, int32_t* status);
void TimeToExtFields(const TimeValue& time, ExtTimeStruct* fields, int32_t* status);
void FieldsToDuration(const DurationParts& parts, Duration* duration, int32_t* status);
void DurationToParts(const Duration& duration, DurationParts* parts, int32_t* status);
// fields1 - fields2; a structure that does not convert counts as (0, 0).
void FieldsTimeDifference(const TimeStruct& fields1, const TimeStruct& fields2, Duration* duration,
                          int32_t* status);
bool FieldsEarlier(const TimeStruct& fields1, const TimeStruct& fields2, int32_t* status);
// From 1980 (1979 only as its last day), no upper year limit.
bool IsValidDateFields(const TimeStruct& fields);
// By letter: Y year, M month, D day, H hour, I minute, S second, T millisecond.
void SetTimeField(TimeStruct& fields, int32_t value, char letter);
// n characters from pos as decimal digits; a non-digit sets *bad. pos moves on by n.
int32_t ReadFixedDigits(int32_t* pos, int32_t n, bool* bad, const CountedString* s);

// The time service registers where the local time comes from (it lives above this layer). Until then the
// time stamp is the fixed text of 1980-01-01.
using LocalTimeSource = int32_t (*)(TimeValue& local);
void SetLocalTimeSource(LocalTimeSource source);

// The session log's time stamp on standard output: "YYYY-MM-DD HH:MI:SS.TTT " in local time.
void PrintLogTimeStamp();
// The same stamp of a given local time.
void PrintTimeStamp(const TimeValue& local);
// The current local time, or a given one, as "YYYY-MM-DD HH:MI:SS.TTT", or "*** Not a valid Time ***".
void LocalTimeText(CString& text);
void TimeText(CString& text, const TimeValue& time);
