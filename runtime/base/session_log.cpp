#include "runtime/base/session_log.h"



#include "platform/os/hook_ledger.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <new>

namespace {

constexpr const char* kNoClockStamp = "1980-01-01 00:00:00.000 ";

std::atomic<LogTimeStampWriter> gStampWriter{nullptr};

// Never destroyed: threads may still log while the process exits.
std::recursive_mutex& SessionLogMutex() {
    alignas(std::recursive_mutex) static unsigned char storage[sizeof(std::recursive_mutex)];
    static std::recursive_mutex* mutex = new (storage) std::recursive_mutex;
    return *mutex;
}

const char* LevelPrefix(int32_t level) {
    switch (level) {
    case 0:
        return "I ";
    case 1:
        return "W ";
    case 2:
        return "E ";
    default:
        return nullptr;
    }
}

void PrintTimeStamp() {
    if (LogTimeStampWriter writer = gStampWriter.load(std::memory_order_acquire))
        writer();
    else
        std::fputs(kNoClockStamp, stdout);
}

void StartLine(const char* prefix) {
    std::fputs(prefix, stdout);
    PrintTimeStamp();
}

void PrintLockedLine(int32_t level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    PrintLogLine(level, format, args);
    va_end(args);
}

// Held from the prefix to the newline; a failed lock raises std::system_error before anything is printed.
using SessionLogLine = std::lock_guard<std::recursive_mutex>;

} // namespace

void LockSessionLog() {
    SessionLogMutex().lock();
}

void UnlockSessionLog() {
    SessionLogMutex().unlock();
}

void SetLogTimeStampWriter(LogTimeStampWriter writer) {
    NoteHookSlot("SetLogTimeStampWriter", writer != nullptr);
    gStampWriter.store(writer, std::memory_order_release);
}

void PrintLogLine(int32_t level, const char* format, va_list args) {
    if (const char* prefix = LevelPrefix(level))
        StartLine(prefix);
    std::vfprintf(stdout, format, args);
    std::fputc('\n', stdout);
}

int mPrint(int32_t level, const char* format, ...) {
    SessionLogLine line{SessionLogMutex()};
    va_list args;
    va_start(args, format);
    PrintLogLine(level, format, args);
    va_end(args);
    return 0;
}

int mPrintEx(int32_t level, uint32_t /*source1*/, uint32_t /*source2*/, const char* text) {
    SessionLogLine line{SessionLogMutex()};
    PrintLockedLine(level, "%s", text);
    return 0;
}
