#include "runtime/system/logs/component_log.h"

#include "runtime/base/session_log.h"

#include <cstdarg>
#include <cstdio>

namespace {

constexpr size_t kMaxText = 512;

} // namespace

void LogComponentMessage(int32_t level, const char* component, const char* subComponent, const char* format,
                         ...) {
    char text[kMaxText + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format ? format : "", args);
    va_end(args);
    mPrint(level, "[%s/%s] %s", component ? component : "", subComponent ? subComponent : "", text);
}
