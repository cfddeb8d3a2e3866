#pragma once
// The operating-system services of the controller system layer, in the controller's terms: locks,
// events, semaphores, threads with priority levels 0..6, waits with the controller's wait modes, the
// fatal exit and process creation. The wrappers add no locking of their own.

#include <cstdint>

// A recursive lock in local memory; nil when it could not be allocated (Lock and Unlock then do nothing).
struct OsLockObject;
using OsLock = OsLockObject*;
void CreateLock(OsLock* lock);
void DeleteLock(OsLock* lock);
void Lock(OsLock lock);
// Leaves the lock and yields the rest of the time slice.
void Unlock(OsLock lock);

// Events, semaphores and threads are handles that can be waited for; CloseHandleOf releases one (a
// thread runs on after its handle is closed).
class OsObject;
using OsHandle = OsObject*;
OsHandle CreateAutoResetEvent();
bool SetEventHandle(OsHandle event);
OsHandle CreateSemaphoreHandle(int32_t initial, int32_t maximum);
bool ReleaseSemaphoreHandle(OsHandle semaphore);
void CloseHandleOf(OsHandle handle);

using ThreadRoutine = uint32_t (*)(void* argument);
// Nil when the thread could not be started.
OsHandle CreateThreadRoutine(ThreadRoutine routine, void* argument);
// Ends the calling thread (one started by CreateThreadRoutine, exit code 0) by unwinding to its routine's
// start; code between that catches everything must throw on.
[[noreturn]] void ExitCurrentThread();
inline constexpr uint32_t kThreadStillActive = 259;
// kThreadStillActive while the thread runs; false for a handle that is not a thread.
bool GetThreadExitCode(OsHandle thread, uint32_t* exitCode);

// Levels: 0 idle, 1 lowest, 2 below normal, 3 normal, 4 above normal, 5 highest, 6 time critical.
// Thread nil means the calling thread. Raising a thread above normal needs the right to do so.
bool SetThreadPriorityLevel(int32_t level, OsHandle thread);
// The level read back from the thread; 3 for a priority that is none of the levels.
int32_t GetThreadPriorityLevel(OsHandle thread);

inline constexpr uint32_t kWaitSignalled = 0;
inline constexpr uint32_t kWaitTimedOut = 0x102;
inline constexpr uint32_t kWaitFailed = 0xFFFFFFFF;
inline constexpr uint32_t kWaitForever = 0xFFFFFFFF;
uint32_t WaitForHandle(OsHandle handle, uint32_t timeoutMs);
// Mode 0 without limit, 1 at most 1 ms, 3 not at all, 2 in 1 ms steps with a scheduling check before
// each; other modes answer false at once. True when the handle was signalled.
bool WaitFor(OsHandle handle, int32_t mode);
// The scheduler registers its check for a requested switch (preempting when one is asked for).
using WaitSchedulingCheck = void (*)();
void SetWaitSchedulingCheck(WaitSchedulingCheck check);
// The previous value; the word becomes 1.
int32_t TestAndSet(int32_t* word);

// The orderly end of the process after a fatal error: the crash report (when a dump is asked for), then
// the application's exit processing. The application shell registers both; InstallFatalHook makes the
// fatal exit and the operating-system layer's fatal hook use them.
using CrashReportWriter = void (*)();
using ApplicationExitRoutine = void (*)(int32_t exitCode);
void SetCrashReportWriter(CrashReportWriter writer);
void SetApplicationExitRoutine(ApplicationExitRoutine routine);
void InstallFatalHook();
// The operating-system layer's fatal hook: FatalExit with exit code 1 and a crash report.
void FatalExitHook();

// Starts the command line (terminated at length, in the buffer) in the directory (terminated at its
// length; the current one when nil), without waiting. Success: *status 1 and a non-zero result;
// failure: *status and the result are the system error code.
uint32_t WinCreateProcess(char* commandLine, int32_t length, char* directory, int32_t directoryLength,
                          uint32_t* status);
uint32_t CreateProcessSimple(char* commandLine, int32_t length, uint32_t* status);
