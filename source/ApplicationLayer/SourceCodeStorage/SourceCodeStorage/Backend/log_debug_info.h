#pragma once
// The timing trace of the storage: an operation's name, its object and the tick count at its start;
// when it stops it writes how long the operation took to the session log.

#include "runtime/base/cstring.h"

#include <cstdint>

class LogDebugInfo {
public:
    LogDebugInfo() = default;
    virtual ~LogDebugInfo();
    LogDebugInfo(const LogDebugInfo&) = delete;
    LogDebugInfo& operator=(const LogDebugInfo&) = delete;

    void Start(const CString& function, const CString& target);
    // Writes the trace when started, then forgets both texts.
    void Stop();
    // Forgets without writing.
    void Clear();
    bool IsStarted() const { return m_start != 0; }

private:
    CString m_function;
    CString m_target;
    uint32_t m_start = 0;
};

// "<function> <target> the operation took <ms> ms to complete", or the two texts alone for 0 ms,
// after an empty line.
void PrintOperationTime(const CString& function, const CString& target, uint32_t milliseconds);

// Milliseconds of a steady clock; it wraps after 49 days as the system's tick count does.
uint32_t StorageTickCount();
