// Built with 64-bit time (see CMakeLists.txt): the 32-bit time_t ends in 2038, the time scale in 2100.
#include "runtime/system/clock/utc_system_clock.h"

#include <sys/timex.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <vector>

static_assert(sizeof(time_t) == 8, "the zone rules are read with 64-bit time");

namespace {

constexpr int64_t kWeek = 7 * 86400;

struct ZoneState {
    long offset = 0; // seconds east of UTC
    bool daylight = false;
    char name[32] = {};

    bool operator==(const ZoneState& other) const {
        return offset == other.offset && daylight == other.daylight && std::strcmp(name, other.name) == 0;
    }
};

struct Transition {
    int64_t when; // the first second of the new state, UTC
    ZoneState before;
    ZoneState after;
};

bool StateAt(int64_t when, ZoneState& state) {
    const time_t t = static_cast<time_t>(when);
    struct tm parts {};
    if (localtime_r(&t, &parts) == nullptr)
        return false;
    state.offset = parts.tm_gmtoff;
    state.daylight = parts.tm_isdst > 0;
    std::snprintf(state.name, sizeof state.name, "%s", parts.tm_zone ? parts.tm_zone : "");
    return true;
}

// The changes of state within [from, to), sampled weekly and found to the second.
bool Transitions(int64_t from, int64_t to, ZoneState& first, std::vector<Transition>& out) {
    ZoneState current;
    if (!StateAt(from, current))
        return false;
    first = current;
    int64_t at = from;
    while (at < to - 1) {
        const int64_t next = at + kWeek < to - 1 ? at + kWeek : to - 1;
        ZoneState probe;
        if (!StateAt(next, probe))
            return false;
        if (probe == current) {
            at = next;
            continue;
        }
        int64_t low = at, high = next;
        while (high - low > 1) {
            const int64_t mid = low + (high - low) / 2;
            ZoneState middle;
            if (!StateAt(mid, middle))
                return false;
            (middle == current ? low : high) = mid;
        }
        ZoneState after;
        if (!StateAt(high, after))
            return false;
        out.push_back(Transition{high, current, after});
        current = after;
        at = high;
    }
    return true;
}

int64_t FloorDiv(int64_t a, int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// A wall-clock instant as a yearly rule: the weekday's occurrence in the month (5 = the last).
ExtTimeStruct YearlyRule(int64_t wallSeconds) {
    const int64_t days = FloorDiv(wallSeconds, 86400);
    const int64_t secondOfDay = wallSeconds - days * 86400;
    int32_t year = 0, month = 0, day = 0;
    TimeConversions::CivilFromDays(days, year, month, day);
    ExtTimeStruct rule;
    rule.year = 0;
    rule.month = month;
    rule.day = day + 7 > TimeConversions::DaysInMonth(year, month) ? 5 : (day - 1) / 7 + 1;
    rule.dayOfWeek = static_cast<int32_t>(((days % 7) + 7 + 3) % 7) + 1;
    rule.hour = static_cast<int32_t>(secondOfDay / 3600);
    rule.minute = static_cast<int32_t>(secondOfDay / 60 % 60);
    rule.second = static_cast<int32_t>(secondOfDay % 60);
    return rule;
}

ExtTimeStruct AbsoluteDate(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                           int32_t second, int32_t millisecond) {
    ExtTimeStruct date;
    date.year = year;
    date.month = month;
    date.day = day;
    date.hour = hour;
    date.minute = minute;
    date.second = second;
    date.millisecond = millisecond;
    return date;
}

void CopyName(char (&target)[32], const char* name) {
    std::snprintf(target, sizeof target, "%s", name);
}

// A zone name as the rule text accepts it inside "<...>": letters, digits, "+" and "-", at least three.
std::string RuleName(const char* name, size_t size) {
    std::string out;
    for (size_t i = 0; i < size && name[i] != '\0'; ++i) {
        const char c = name[i];
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
            c == '-')
            out += c;
    }
    while (out.size() < 3)
        out += 'X';
    return "<" + out + ">";
}

// Minutes to add to local time for UTC, as the rule text writes them.
std::string RuleOffset(int32_t minutes) {
    char text[16];
    const int32_t magnitude = minutes < 0 ? -minutes : minutes;
    std::snprintf(text, sizeof text, "%s%02d:%02d", minutes < 0 ? "-" : "", magnitude / 60, magnitude % 60);
    return text;
}

std::string RuleDate(const ExtTimeStruct& date) {
    char text[48];
    if (date.year == 0) {
        std::snprintf(text, sizeof text, ",M%d.%d.%d/%d:%02d:%02d", date.month, date.day, date.dayOfWeek % 7,
                      date.hour, date.minute, date.second);
    } else {
        // The zero-based day of the year, counting 29 February.
        const int64_t yearDay = TimeConversions::DaysFromCivil(date.year, date.month, date.day) -
                                TimeConversions::DaysFromCivil(date.year, 1, 1);
        std::snprintf(text, sizeof text, ",%d/%d:%02d:%02d", static_cast<int>(yearDay), date.hour,
                      date.minute, date.second);
    }
    return text;
}

class OsSystemClock final : public UtcSystemClock {
public:
    bool ReadUtc(int64_t& seconds, uint32_t& nanoseconds) override {
        struct timespec now {};
        if (clock_gettime(CLOCK_REALTIME, &now) != 0)
            return false;
        seconds = now.tv_sec;
        nanoseconds = static_cast<uint32_t>(now.tv_nsec);
        return true;
    }

    bool SetUtc(int64_t seconds, uint32_t nanoseconds) override {
        struct timespec when {};
        when.tv_sec = static_cast<time_t>(seconds);
        when.tv_nsec = static_cast<long>(nanoseconds);
        return clock_settime(CLOCK_REALTIME, &when) == 0;
    }

    uint32_t TickMs() override {
        struct timespec now {};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u +
                                     static_cast<uint64_t>(now.tv_nsec) / 1000000u);
    }

    bool ZoneForYear(int32_t year, TimeZoneRecord& zone) override {
        std::lock_guard<std::mutex> guard(m_lock);
        const char* tz = std::getenv("TZ");
        const std::string key = tz ? std::string("=") + tz : std::string();
        if (key != m_key) {
            tzset();
            m_cache.clear();
            m_key = key;
        }
        auto found = m_cache.find(year);
        if (found == m_cache.end()) {
            TimeZoneRecord record;
            if (!ZoneRecordFromRules(year, record))
                return false;
            // The names of a zone set here come back as they were given.
            if (!m_setKey.empty() && key == m_setKey) {
                std::memcpy(record.standardName, m_setNames.standardName, sizeof record.standardName);
                std::memcpy(record.daylightName, m_setNames.daylightName, sizeof record.daylightName);
            }
            found = m_cache.emplace(year, record).first;
        }
        zone = found->second;
        return true;
    }

    // The zone of this process: the system's own zone needs the administrator and serves every user.
    bool SetZone(const TimeZoneRecord& zone) override {
        std::lock_guard<std::mutex> guard(m_lock);
        const std::string rule = ZoneRuleText(zone);
        if (setenv("TZ", rule.c_str(), 1) != 0)
            return false;
        tzset();
        m_cache.clear();
        m_key = "=" + rule;
        m_setKey = m_key;
        m_setNames = zone;
        return true;
    }

    bool GetAdjustment(int64_t& adjustment, int64_t& increment) override {
        struct timex state {};
        if (adjtimex(&state) < 0)
            return false;
        const long ticksPerSecond = sysconf(_SC_CLK_TCK);
        if (ticksPerSecond <= 0)
            return false;
        adjustment = state.tick;
        increment = 1000000 / ticksPerSecond;
        return true;
    }

    bool SetAdjustment(int64_t adjustment) override {
        struct timex state {};
        state.modes = ADJ_TICK;
        state.tick = static_cast<decltype(state.tick)>(adjustment);
        return adjtimex(&state) >= 0;
    }

private:
    std::mutex m_lock;
    std::string m_key;
    std::map<int32_t, TimeZoneRecord> m_cache;
    std::string m_setKey;
    TimeZoneRecord m_setNames;
};

} // namespace

UtcSystemClock* NewOsSystemClock() {
    return new OsSystemClock;
}

bool ZoneRecordFromRules(int32_t year, TimeZoneRecord& zone) {
    zone = TimeZoneRecord{};
    const int64_t from = TimeConversions::DaysFromCivil(year, 1, 1) * 86400;
    const int64_t to = TimeConversions::DaysFromCivil(year + 1, 1, 1) * 86400;
    ZoneState first;
    std::vector<Transition> changes;
    if (!Transitions(from, to, first, changes))
        return false;
    const Transition* start = nullptr;
    const Transition* end = nullptr;
    for (const Transition& change : changes) {
        if (!start && !change.before.daylight && change.after.daylight)
            start = &change;
        if (!end && change.before.daylight && !change.after.daylight)
            end = &change;
    }
    if (!start && !end) {
        zone.bias = static_cast<int32_t>(-first.offset / 60);
        CopyName(zone.standardName, first.name);
        CopyName(zone.daylightName, first.name);
        return true;
    }
    const ZoneState& standard = start ? start->before : end->after;
    const ZoneState& daylight = start ? start->after : end->before;
    zone.bias = static_cast<int32_t>(-standard.offset / 60);
    zone.standardBias = 0;
    zone.daylightBias = static_cast<int32_t>(-(daylight.offset - standard.offset) / 60);
    CopyName(zone.standardName, standard.name);
    CopyName(zone.daylightName, daylight.name);
    // A year in which daylight time only begins or only ends keeps the other change at the year's edge.
    zone.daylightDate =
        start ? YearlyRule(start->when + standard.offset) : AbsoluteDate(year, 1, 1, 0, 0, 0, 0);
    zone.standardDate =
        end ? YearlyRule(end->when + daylight.offset) : AbsoluteDate(year, 12, 31, 23, 59, 59, 999);
    return true;
}

std::string ZoneRuleText(const TimeZoneRecord& zone) {
    std::string text =
        RuleName(zone.standardName, sizeof zone.standardName) + RuleOffset(zone.bias + zone.standardBias);
    if (zone.standardDate.month == 0)
        return text;
    text += RuleName(zone.daylightName, sizeof zone.daylightName) + RuleOffset(zone.bias + zone.daylightBias);
    text += RuleDate(zone.daylightDate);
    text += RuleDate(zone.standardDate);
    return text;
}
