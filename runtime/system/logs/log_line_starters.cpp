#include "runtime/system/logs/log_line_starters.h"

#include "runtime/base/time_text.h"
#include "runtime/system/clock/utc.h"

#include <cstdio>

namespace {

void StartLine(const char* prefix) {
    TimeValue local;
    UTChandl::Instance()->GetLocalTime(local);
    std::fputs(prefix, stdout);
    PrintTimeStamp(local);
}

} // namespace

void WriteError() {
    StartLine("E ");
}

void WriteWarning() {
    StartLine("W ");
}

void WriteInfo() {
    StartLine("I ");
}
