#include "platform/storage/save_date.h"

#include <chrono>
#include <cstdio>

namespace platform::storage {

namespace {

constexpr uint32_t kMsPerDay = 86400000;

// Days since 1970-01-01 of a proleptic Gregorian date (the civil-from-days inverse).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int64_t* y, unsigned* m, unsigned* d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    *d = doy - (153 * mp + 2) / 5 + 1;
    *m = mp + (mp < 10 ? 3 : -9);
    *y = static_cast<int64_t>(yoe) + era * 400 + (*m <= 2);
}

const int64_t kDayZero = DaysFromCivil(1979, 12, 31);

bool Digits(std::u16string_view text, size_t at, size_t count, unsigned* value) {
    unsigned v = 0;
    for (size_t i = at; i < at + count; ++i) {
        char16_t c = text[i];
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + static_cast<unsigned>(c - u'0');
    }
    *value = v;
    return true;
}

bool IsLeap(unsigned y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

} // namespace

bool ParseSaveDate(std::u16string_view text, SaveDate* date) {
    if (text.size() != 23 || text[4] != u'-' || text[7] != u'-' || text[10] != u'-' || text[13] != u':' ||
        text[16] != u':' || text[19] != u'.')
        return false;
    unsigned y, mo, d, h, mi, s, ms;
    if (!Digits(text, 0, 4, &y) || !Digits(text, 5, 2, &mo) || !Digits(text, 8, 2, &d) ||
        !Digits(text, 11, 2, &h) || !Digits(text, 14, 2, &mi) || !Digits(text, 17, 2, &s) ||
        !Digits(text, 20, 3, &ms))
        return false;
    static const unsigned kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (mo < 1 || mo > 12 || d < 1 || d > kMonthDays[mo - 1] + (mo == 2 && IsLeap(y) ? 1u : 0u) || h > 23 ||
        mi > 59 || s > 59)
        return false;
    int64_t day = DaysFromCivil(y, mo, d) - kDayZero;
    if (day < 0)
        return false;
    date->day = static_cast<uint32_t>(day);
    date->ms = ((h * 60 + mi) * 60 + s) * 1000 + ms;
    return true;
}

std::u16string FormatSaveDate(const SaveDate& date) {
    int64_t y;
    unsigned m, d;
    CivilFromDays(kDayZero + date.day, &y, &m, &d);
    unsigned ms = date.ms % kMsPerDay;
    char text[40];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02u-%02u:%02u:%02u.%03u", static_cast<long long>(y), m, d,
                  ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

SaveDate SaveDateNow() {
    using namespace std::chrono;
    int64_t msSinceEpoch = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    int64_t days = msSinceEpoch / kMsPerDay;
    SaveDate date;
    date.day = static_cast<uint32_t>(days - kDayZero);
    date.ms = static_cast<uint32_t>(msSinceEpoch - days * kMsPerDay);
    return date;
}

SaveDate NextSaveDate(const SaveDate& date) {
    SaveDate next = date;
    if (++next.ms >= kMsPerDay) {
        next.ms = 0;
        ++next.day;
    }
    return next;
}

} // namespace platform::storage
