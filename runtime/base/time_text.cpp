#include "runtime/base/time_text.h"

#include "runtime/base/cstring.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/number_text_scan.h"
#include "runtime/base/string_convert.h"
#include "runtime/base/string_edit.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

pString DateAndTimeFormatText = nullptr;
pString ZeroTimeText = nullptr;
pString ZeroDurationText = nullptr;

namespace {

constexpr const char kFixedTemplate[] = "YYYY-MM-DD-HH:MI:SS.TTT";
constexpr int32_t kFixedLength = 23;
constexpr const char kNotValid[] = "*** Not a valid Time ***";
constexpr const char kStampFormat[] = "%4d-%02d-%02d %02d:%02d:%02d.%03d";

std::atomic<LocalTimeSource> g_localTimeSource{nullptr};

// Fields of the format letters, longest spelling first.
enum class Field { None, Year4, Year2, Month, Minute, Day, Hour, Second, Tenths, Hundredths, Thousandths };

struct FieldSpelling {
    const char* letters;
    int32_t width;
    Field field;
};

constexpr FieldSpelling kSpellings[] = {
    {"YYYY", 4, Field::Year4}, {"YY", 2, Field::Year2},        {"MM", 2, Field::Month},
    {"MI", 2, Field::Minute},  {"DD", 2, Field::Day},          {"HH", 2, Field::Hour},
    {"SS", 2, Field::Second},  {"TTT", 3, Field::Thousandths}, {"TT", 2, Field::Hundredths},
    {"T", 1, Field::Tenths},
};

const FieldSpelling* FieldAt(const char* format, int32_t length, int32_t i) {
    for (const FieldSpelling& spelling : kSpellings) {
        const int32_t width = spelling.width;
        if (i + width <= length && std::memcmp(format + i, spelling.letters, static_cast<size_t>(width)) == 0)
            return &spelling;
    }
    return nullptr;
}

// n digits of value; a digit outside 0..9 (the value does not fit, or is negative) is written "?".
void PutDigits(std::string& out, int32_t value, int32_t n) {
    int32_t divisor = 1;
    for (int32_t i = 1; i < n; ++i)
        divisor *= 10;
    for (int32_t i = 0; i < n; ++i, divisor /= 10) {
        int32_t digit = value / divisor;
        if (i > 0)
            digit %= 10;
        out += (digit >= 0 && digit <= 9) ? static_cast<char>('0' + digit) : '?';
    }
}

int32_t FieldValue(Field field, const TimeStruct& f) {
    switch (field) {
    case Field::Year4:
        return f.year;
    case Field::Year2:
        return f.year % 100;
    case Field::Month:
        return f.month;
    case Field::Minute:
        return f.minute;
    case Field::Day:
        return f.day;
    case Field::Hour:
        return f.hour;
    case Field::Second:
        return f.second;
    case Field::Tenths:
        return f.millisecond / 100;
    case Field::Hundredths:
        return f.millisecond / 10;
    case Field::Thousandths:
        return f.millisecond;
    case Field::None:
        break;
    }
    return 0;
}

// Inserts the text at s's stored position and moves the position after it. False (nothing written)
// when it does not fit.
bool WriteAtPosition(pString s, const char* text, int32_t n) {
    int32_t pos = GetStringPos(s);
    const int32_t end = (pos - 1 > s->length ? pos - 1 : s->length) + n;
    if (end > s->maximum)
        return false;
    int32_t status = kStringOk;
    for (int32_t done = 0; done < n; done += kMaxInsertChars) {
        const int32_t chunk = n - done < kMaxInsertChars ? n - done : kMaxInsertChars;
        InsertStringChars(s, text + done, &pos, chunk, &status);
        if (status != kStringOk)
            return false;
    }
    SetStringPos(s, pos, &status);
    return true;
}

bool WriteAtPosition(pString s, const std::string& text) {
    return WriteAtPosition(s, text.data(), static_cast<int32_t>(text.size()));
}

void AppendNumber(std::string& out, int64_t value, const char* unit) {
    out += std::to_string(value);
    out += unit;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool StampText(const TimeValue& time, char (&text)[64]) {
    TimeStruct f;
    if (TimeConversions::TimeToTimeStruct(time, f) != kUtcOk)
        return false;
    std::snprintf(text, sizeof text, kStampFormat, f.year, f.month, f.day, f.hour, f.minute, f.second,
                  f.millisecond);
    return true;
}

} // namespace

void InitTimeTexts() {
    if (DateAndTimeFormatText == nullptr)
        DateAndTimeFormatText = __NewString(0, kFixedLength);
    if (ZeroTimeText == nullptr)
        ZeroTimeText = __NewString(0, kBlankFieldSize);
    if (ZeroDurationText == nullptr)
        ZeroDurationText = __NewString(0, kBlankFieldSize);
    TextToString(kFixedTemplate, DateAndTimeFormatText);
    int32_t status = 0;
    TimeToString(TimeValue{}, ZeroTimeText, &status);
    ClearString(ZeroDurationText);
    DurationToString(Duration{}, ZeroDurationText, &status);
}

void TimeToString(const TimeValue& time, pString s, int32_t* status) {
    ClearString(s);
    TimeStruct f;
    if (TimeConversions::TimeToTimeStruct(time, f) != kUtcOk) {
        *status = kTimeTextBad;
        return;
    }
    std::string text;
    text.reserve(kFixedLength);
    PutDigits(text, f.year, 4);
    text += '-';
    PutDigits(text, f.month, 2);
    text += '-';
    PutDigits(text, f.day, 2);
    text += '-';
    PutDigits(text, f.hour, 2);
    text += ':';
    PutDigits(text, f.minute, 2);
    text += ':';
    PutDigits(text, f.second, 2);
    text += '.';
    PutDigits(text, f.millisecond, 3);
    *status = WriteAtPosition(s, text) ? kTimeTextDone : kTimeTextBad;
}

void StringToTime(const CountedString* s, TimeValue* time, int32_t* status) {
    *time = TimeValue{};
    *status = kTimeTextBad;
    const int32_t length = StringLength(s);
    if (length > kFixedLength)
        return;
    const char* text = StringTextPtr(s);
    TimeStruct fields{-1, -1, -1, -1, -1, -1, -1};
    int32_t value = 0;
    bool pending = false; // digits read since the last stored field
    char letter = 0;
    for (int32_t i = 0; i < length; ++i) {
        const char expected = kFixedTemplate[i];
        const char c = text[i];
        const bool underLetter = expected >= 'A' && expected <= 'Z';
        if (underLetter && IsDigit(c)) {
            value = value * 10 + (c - '0');
            letter = expected;
            pending = true;
            continue;
        }
        if (c != expected)
            return;
        if (!underLetter && pending) {
            SetTimeField(fields, value, letter);
            value = 0;
            pending = false;
        }
    }
    if (pending)
        SetTimeField(fields, value, letter);
    if (fields.year < 0 || fields.month < 0 || fields.day < 0 || fields.hour < 0 || fields.minute < 0 ||
        fields.second < 0)
        return;
    if (fields.millisecond < 0)
        fields.millisecond = 0;
    FieldsToTime(fields, time, status);
}

void TimeToStringFmt(const TimeValue& time, const CountedString* format, pString s, int32_t* status) {
    TimeStruct f;
    if (TimeConversions::TimeToTimeStruct(time, f) != kUtcOk) {
        *status = kTimeTextBad;
        return;
    }
    const char* letters = StringTextPtr(format);
    const int32_t length = StringLength(format);
    std::string text;
    for (int32_t i = 0; i < length;) {
        if (const FieldSpelling* spelling = FieldAt(letters, length, i)) {
            PutDigits(text, FieldValue(spelling->field, f), spelling->width);
            i += spelling->width;
        } else {
            text += letters[i++];
        }
    }
    *status = WriteAtPosition(s, text) ? kTimeTextDone : kTimeTextBad;
}

void StringToTimeFmt(const CountedString* s, const CountedString* format, TimeValue* time, int32_t* status) {
    *time = TimeValue{};
    *status = kTimeTextBad;
    const char* letters = StringTextPtr(format);
    const int32_t formatLength = StringLength(format);
    const char* text = StringTextPtr(s);
    const int32_t length = StringLength(s);
    TimeStruct fields{-1, -1, -1, -1, -1, -1, -1};
    int32_t pos = 1;
    for (int32_t i = 0; i < formatLength;) {
        const FieldSpelling* spelling = FieldAt(letters, formatLength, i);
        if (spelling == nullptr) {
            if (pos > length || text[pos - 1] != letters[i])
                return;
            ++pos;
            ++i;
            continue;
        }
        const int32_t next = i + spelling->width;
        // A field run together with the next one has exactly its width; otherwise it is a number.
        int32_t value = 0;
        if (next < formatLength && FieldAt(letters, formatLength, next) != nullptr) {
            bool bad = false;
            value = ReadFixedDigits(&pos, spelling->width, &bad, s);
            if (bad)
                return;
        } else {
            int32_t scan = kScanOk;
            value = ScanInteger(s, &pos, &scan);
            if (scan != kScanOk)
                return;
        }
        if (value < 0)
            return;
        switch (spelling->field) {
        case Field::Year4:
            fields.year = value;
            break;
        case Field::Year2:
            if (value > 99)
                return;
            fields.year = value < 79 ? 2000 + value : 1900 + value;
            break;
        case Field::Month:
            if (value >= 13)
                return;
            fields.month = value;
            break;
        case Field::Day:
            if (value >= 32)
                return;
            fields.day = value;
            break;
        case Field::Hour:
            if (value >= 24)
                return;
            fields.hour = value;
            break;
        case Field::Minute:
            if (value >= 60)
                return;
            fields.minute = value;
            break;
        case Field::Second:
            if (value >= 60)
                return;
            fields.second = value;
            break;
        case Field::Tenths:
            if (value > 9)
                return;
            fields.millisecond = value * 100;
            break;
        case Field::Hundredths:
            if (value > 99)
                return;
            fields.millisecond = value * 10;
            break;
        case Field::Thousandths:
            if (value > 999)
                return;
            fields.millisecond = value;
            break;
        case Field::None:
            break;
        }
        i = next;
    }
    for (; pos <= length; ++pos) {
        if (text[pos - 1] != ' ')
            return;
    }
    if (fields.year < 0 || fields.month < 0 || fields.day < 0 || fields.hour < 0 || fields.minute < 0 ||
        fields.second < 0)
        return;
    if (fields.millisecond < 0)
        fields.millisecond = 0;
    if (!IsValidDateFields(fields))
        return;
    FieldsToTime(fields, time, status);
}

void DurationToString(const Duration& duration, pString s, int32_t* status) {
    if (!IsValidDuration(duration)) {
        *status = kDurationTextBad;
        return;
    }
    int64_t total = int64_t{duration.day} * kMsPerDay + duration.ms;
    std::string text;
    if (total < 0) {
        text += '-';
        total = -total;
    }
    const int64_t parts[5] = {total / kMsPerDay, total % kMsPerDay / 3600000, total % 3600000 / 60000,
                              total % 60000 / 1000, total % 1000};
    static constexpr const char* kUnits[5] = {"d", "h", "m", "s", "ms"};
    for (int i = 0; i < 5; ++i) {
        if (parts[i] != 0)
            AppendNumber(text, parts[i], kUnits[i]);
    }
    if (total == 0)
        text = "0";
    *status = WriteAtPosition(s, text) ? kTimeTextDone : kDurationTextBad;
}

void DurationToStringFmt(const Duration& duration, const CountedString* format, pString s, int32_t* status) {
    if (!IsValidDuration(duration)) {
        *status = kDurationTextBad;
        return;
    }
    // The letters in their order: D first, H within the first two, M three, S four; each once.
    const char* letters = StringTextPtr(format);
    const int32_t length = StringLength(format);
    static constexpr char kOrder[] = "DHMST";
    int32_t last = -1;
    std::string units;
    for (int32_t i = 0; i < length; ++i) {
        const char c =
            letters[i] >= 'a' && letters[i] <= 'z' ? static_cast<char>(letters[i] - 'a' + 'A') : letters[i];
        const char* found = c != '\0' ? std::strchr(kOrder, c) : nullptr;
        if (found == nullptr) {
            *status = kTimeFormatBad;
            return;
        }
        const int32_t rank = static_cast<int32_t>(found - kOrder);
        if (rank <= last || (rank < 4 && i > rank)) {
            *status = kTimeFormatBad;
            return;
        }
        last = rank;
        units += c;
    }

    int64_t total = int64_t{duration.day} * kMsPerDay + duration.ms;
    std::string text;
    if (total < 0) {
        text += '-';
        total = -total;
    }
    const int64_t days = total / kMsPerDay;
    int64_t rest = total % kMsPerDay;
    for (size_t i = 0; i < units.size(); ++i) {
        const bool first = i == 0;
        switch (units[i]) {
        case 'D':
            AppendNumber(text, days, "d");
            break;
        case 'H':
            if (first && days >= 41666666) {
                *status = kDurationFieldTooLarge;
                return;
            }
            AppendNumber(text, rest / 3600000 + (first ? days * 24 : 0), "h");
            rest %= 3600000;
            break;
        case 'M':
            if (first && days >= 694444) {
                *status = kDurationFieldTooLarge;
                return;
            }
            AppendNumber(text, rest / 60000 + (first ? days * 1440 : 0), "m");
            rest %= 60000;
            break;
        case 'S':
            if (first && days >= 11574) {
                *status = kDurationFieldTooLarge;
                return;
            }
            AppendNumber(text, rest / 1000 + (first ? days * 86400 : 0), "s");
            rest %= 1000;
            break;
        case 'T':
            if (first && days >= 11) {
                *status = kDurationFieldTooLarge;
                return;
            }
            AppendNumber(text, rest + (first ? days * kMsPerDay : 0), "ms");
            rest = 0;
            break;
        }
    }
    // Nothing is written unless all of it is: the checks above run before the text goes in.
    *status = WriteAtPosition(s, text) ? kTimeTextDone : kDurationTextBad;
}

void StringToDuration(const CountedString* s, Duration* duration, int32_t* status) {
    *duration = Duration{};
    *status = kDurationTextBad;
    const char* text = StringTextPtr(s);
    const int32_t length = StringLength(s);
    if (length == 0)
        return;
    static constexpr int64_t kUnitMs[5] = {kMsPerDay, 3600000, 60000, 1000, 1};
    static constexpr int32_t kLaterLimit[5] = {0, 24, 60, 60, 1000};
    int64_t total = 0;
    bool negative = false;
    int32_t lastUnit = -1;
    int32_t pos = 1;
    for (bool first = true;; first = false) {
        const int32_t start = pos;
        int32_t scan = kScanOk;
        const int32_t whole = ScanInteger(s, &pos, &scan);
        if (scan != kScanOk)
            return;
        double value = whole;
        const bool fraction = pos <= length && text[pos - 1] == '.';
        if (fraction) {
            pos = start;
            value = ScanReal(s, &pos, &scan);
            if (scan != kScanOk)
                return;
        }
        // "0" alone, or a last part of 0 without a unit, is the zero duration.
        if (value == 0 && pos > length) {
            *status = kTimeTextDone;
            return;
        }
        if (value < 0) {
            if (!first)
                return;
            negative = true;
            value = -value;
        }
        if (pos > length)
            return;
        int32_t unit = -1;
        switch (text[pos - 1]) {
        case 'd':
        case 'D':
            unit = 0;
            break;
        case 'h':
        case 'H':
            unit = 1;
            break;
        case 'm':
        case 'M':
            unit = pos < length && (text[pos] == 's' || text[pos] == 'S') ? 4 : 2;
            break;
        case 's':
        case 'S':
            unit = 3;
            break;
        default:
            return;
        }
        pos += unit == 4 ? 2 : 1;
        if (unit <= lastUnit || (!first && value >= kLaterLimit[unit]))
            return;
        lastUnit = unit;
        if (fraction) {
            const double ms = value * static_cast<double>(kUnitMs[unit]);
            if (ms > 1e17)
                return;
            total += std::llround(ms);
        } else {
            total += (whole < 0 ? -int64_t{whole} : int64_t{whole}) * kUnitMs[unit];
        }
        if (pos > length)
            break;
        // A fraction ends the text; "_" may join two parts; a blank ends the text with an error.
        if (fraction)
            return;
        if (text[pos - 1] == '_') {
            if (++pos > length)
                return;
        } else if (text[pos - 1] == ' ') {
            return;
        }
    }
    if (negative)
        total = -total;
    const Duration result{static_cast<int32_t>(total / kMsPerDay), static_cast<int32_t>(total % kMsPerDay)};
    if (total / kMsPerDay > kMaxTimeDays || -(total / kMsPerDay) > kMaxTimeDays || !IsValidDuration(result))
        return;
    *duration = result;
    *status = kTimeTextDone;
}

void FieldsToTime(const TimeStruct& fields, TimeValue* time, int32_t* status) {
    *status = TimeConversions::TimeStructToTime(fields, *time) == kUtcOk ? kTimeTextDone : kTimeTextBad;
}

void TimeToFields(const TimeValue& time, TimeStruct* fields, int32_t* status) {
    *status = TimeConversions::TimeToTimeStruct(time, *fields) == kUtcOk ? kTimeTextDone : kTimeTextBad;
}

void TimeToExtFields(const TimeValue& time, ExtTimeStruct* fields, int32_t* status) {
    *status = TimeConversions::TimeToExtTimeStruct(time, *fields) == kUtcOk ? kTimeTextDone : kTimeTextBad;
}

void FieldsToDuration(const DurationParts& parts, Duration* duration, int32_t* status) {
    *status = TimeConversions::PartsToDuration(parts, *duration) == kUtcOk ? kTimeTextDone : kTimeTextBad;
}

void DurationToParts(const Duration& duration, DurationParts* parts, int32_t* status) {
    *status = TimeConversions::DurationToParts(duration, *parts) == kUtcOk ? kTimeTextDone : kTimeTextBad;
}

void FieldsTimeDifference(const TimeStruct& fields1, const TimeStruct& fields2, Duration* duration,
                          int32_t* status) {
    TimeValue t1, t2;
    TimeConversions::TimeStructToTime(fields1, t1);
    TimeConversions::TimeStructToTime(fields2, t2);
    *duration = TimeDifference(t1, t2, *status);
    if (*status != kTimeDone) {
        *duration = Duration{};
        *status = kTimeTextBad;
    }
}

bool FieldsEarlier(const TimeStruct& fields1, const TimeStruct& fields2, int32_t* status) {
    TimeValue t1, t2;
    if (TimeConversions::TimeStructToTime(fields1, t1) != kUtcOk ||
        TimeConversions::TimeStructToTime(fields2, t2) != kUtcOk) {
        *status = kTimeTextBad;
        return false;
    }
    return IsEarlier(t1, t2, *status);
}

bool IsValidDateFields(const TimeStruct& f) {
    if (f.month < 1 || f.month > 12 || f.hour < 0 || f.hour > 23 || f.minute < 0 || f.minute > 59 ||
        f.second < 0 || f.second > 59 || f.millisecond < 0 || f.millisecond > 999)
        return false;
    if (f.year == 1979)
        return f.month == 12 && f.day == 31;
    return f.year >= 1980 && f.day >= 1 && f.day <= TimeConversions::DaysInMonth(f.year, f.month);
}

void SetTimeField(TimeStruct& fields, int32_t value, char letter) {
    switch (letter) {
    case 'Y':
        fields.year = value;
        break;
    case 'M':
        fields.month = value;
        break;
    case 'D':
        fields.day = value;
        break;
    case 'H':
        fields.hour = value;
        break;
    case 'I':
        fields.minute = value;
        break;
    case 'S':
        fields.second = value;
        break;
    case 'T':
        fields.millisecond = value;
        break;
    default:
        break;
    }
}

int32_t ReadFixedDigits(int32_t* pos, int32_t n, bool* bad, const CountedString* s) {
    const char* text = StringTextPtr(s);
    const int32_t length = StringLength(s);
    int32_t value = 0;
    for (int32_t i = 0; i < n; ++i, ++*pos) {
        const char c = *pos >= 1 && *pos <= length ? text[*pos - 1] : '\0';
        if (IsDigit(c))
            value = value * 10 + (c - '0');
        else
            *bad = true;
    }
    return value;
}

void SetLocalTimeSource(LocalTimeSource source) {
    NoteHookSlot("SetLocalTimeSource", source != nullptr);
    g_localTimeSource.store(source, std::memory_order_release);
}

void PrintLogTimeStamp() {
    const LocalTimeSource source = g_localTimeSource.load(std::memory_order_acquire);
    if (source == nullptr) {
        std::fputs("1980-01-01 00:00:00.000 ", stdout);
        return;
    }
    TimeValue local;
    source(local);
    PrintTimeStamp(local);
}

void PrintTimeStamp(const TimeValue& local) {
    char text[64];
    if (!StampText(local, text)) {
        std::fputs(kNotValid, stdout);
        return;
    }
    std::fputs(text, stdout);
    std::fputc(' ', stdout);
}

void LocalTimeText(CString& text) {
    const LocalTimeSource source = g_localTimeSource.load(std::memory_order_acquire);
    if (source == nullptr) {
        text = "1980-01-01 00:00:00.000";
        return;
    }
    TimeValue local;
    source(local);
    TimeText(text, local);
}

void TimeText(CString& text, const TimeValue& time) {
    char buffer[64];
    text = StampText(time, buffer) ? buffer : kNotValid;
}
