#include "runtime/base/time_text.h"

#include <atomic>
#include <cstdio>

namespace {

std::atomic<LocalTimeSource> g_localTimeSource{nullptr};

} // namespace

void SetLocalTimeSource(LocalTimeSource source) { g_localTimeSource.store(source, std::memory_order_release); }

void PrintLogTimeStamp() {
    const LocalTimeSource source = g_localTimeSource.load(std::memory_order_acquire);
    if (source == nullptr) {
        std::fputs("1980-01-01 00:00:00.000 ", stdout);
        return;
    }
    TimeValue local;
    source(local);
    TimeStruct f;
    if (TimeConversions::TimeToTimeStruct(local, f) != kUtcOk) {
        std::fputs("*** Not a valid Time ***", stdout);
        return;
    }
    std::printf("%4d-%02d-%02d %02d:%02d:%02d.%03d ", f.year, f.month, f.day, f.hour, f.minute, f.second,
                f.millisecond);
}
