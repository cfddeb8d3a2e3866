#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/log_debug_info.h"

#include "runtime/base/session_log.h"

#include <chrono>

uint32_t StorageTickCount() {
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void PrintOperationTime(const CString& function, const CString& target, uint32_t milliseconds) {
    // Bare lines (level 3): the session log adds neither prefix nor time stamp.
    if (milliseconds != 0)
        mPrint(3, "\n%s %s the operation took %u ms to complete", function.GetString(), target.GetString(),
               milliseconds);
    else
        mPrint(3, "\n%s %s", function.GetString(), target.GetString());
}

LogDebugInfo::~LogDebugInfo() {
    Stop();
}

void LogDebugInfo::Start(const CString& function, const CString& target) {
    m_function = function;
    m_target = target;
    uint32_t now = StorageTickCount();
    m_start = now != 0 ? now : 1;
}

void LogDebugInfo::Stop() {
    if (m_start != 0)
        PrintOperationTime(m_function, m_target, StorageTickCount() - m_start);
    Clear();
}

void LogDebugInfo::Clear() {
    m_function.Empty();
    m_target.Empty();
    m_start = 0;
}
