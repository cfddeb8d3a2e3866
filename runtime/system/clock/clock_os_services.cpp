#include "runtime/system/clock/clock_os_services.h"

#include "platform/os/process.h"
#include "platform/os/win_error.h"
#include "runtime/base/error_handler.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/thread_leaving.h"

#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <new>
#include <pthread.h>
#include <string>
#include <vector>

struct OsLockObject {
    std::recursive_mutex mutex;
};

// A waitable object; the last release deletes it.
class OsObject {
public:
    virtual ~OsObject() = default;

    void AddRef() { m_refs.fetch_add(1, std::memory_order_relaxed); }
    void Release() {
        if (m_refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }
    // True when signalled within the time-out (kWaitForever: no limit); consumes what the kind consumes.
    bool Wait(uint32_t timeoutMs) {
        std::unique_lock<std::mutex> guard(m_mutex);
        if (timeoutMs == kWaitForever) {
            m_signal.wait(guard, [this] { return IsSignalled(); });
        } else if (!m_signal.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                                      [this] { return IsSignalled(); })) {
            return false;
        }
        Consume();
        return true;
    }

protected:
    std::mutex m_mutex;
    std::condition_variable m_signal;

private:
    virtual bool IsSignalled() const = 0;
    virtual void Consume() {}
    std::atomic<int> m_refs{1};
};

namespace {

class AutoResetEvent final : public OsObject {
public:
    void Set() {
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            m_set = true;
        }
        m_signal.notify_one();
    }

private:
    bool IsSignalled() const override { return m_set; }
    void Consume() override { m_set = false; }
    bool m_set = false;
};

class Semaphore final : public OsObject {
public:
    Semaphore(int32_t initial, int32_t maximum) : m_count(initial), m_maximum(maximum) {}
    bool ReleaseOne() {
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            if (m_count >= m_maximum)
                return false;
            ++m_count;
        }
        m_signal.notify_one();
        return true;
    }

private:
    bool IsSignalled() const override { return m_count > 0; }
    void Consume() override { --m_count; }
    int32_t m_count;
    int32_t m_maximum;
};

class Thread final : public OsObject {
public:
    Thread(ThreadRoutine routine, void* argument) : m_routine(routine), m_argument(argument) {}

    static void* Run(void* self);
    bool Start() {
        AddRef(); // the running thread's own reference
        pthread_t id;
        if (pthread_create(&id, nullptr, &Thread::Run, this) != 0) {
            Release();
            return false;
        }
        pthread_detach(id);
        std::unique_lock<std::mutex> guard(m_mutex);
        m_signal.wait(guard, [this] { return m_tid != 0; });
        return true;
    }
    pid_t Tid() const { return m_tid; }
    bool ExitCode(uint32_t* code) {
        std::lock_guard<std::mutex> guard(m_mutex);
        *code = m_done ? m_exitCode : kThreadStillActive;
        return true;
    }
    void Finish(uint32_t code) {
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            m_done = true;
            m_exitCode = code;
        }
        m_signal.notify_all();
    }

private:
    bool IsSignalled() const override { return m_done; }
    ThreadRoutine m_routine;
    void* m_argument;
    pid_t m_tid = 0;
    bool m_done = false;
    uint32_t m_exitCode = 0;
};

// Set on the threads CreateThreadRoutine starts.
thread_local bool tRoutineThread = false;

// Marks the thread finished however it ends: by returning, or by ExitCurrentThread's unwinding.
struct ThreadEnd {
    Thread* thread;
    uint32_t code = 0;
    ~ThreadEnd() {
        thread->Finish(code);
        thread->Release();
    }
};

void* Thread::Run(void* self) {
    Thread* thread = static_cast<Thread*>(self);
    {
        std::lock_guard<std::mutex> guard(thread->m_mutex);
        thread->m_tid = static_cast<pid_t>(syscall(SYS_gettid));
    }
    thread->m_signal.notify_all();
    ThreadEnd end{thread};
    tRoutineThread = true;
    try {
        end.code = thread->m_routine(thread->m_argument);
    } catch (const ThreadLeaving& leaving) {
        leaving.Arrived();
    }
    return nullptr;
}

// The levels idle .. time critical, as steps from the nice value the process started with.
constexpr int kLevelNice[7] = {19, 10, 5, 0, -5, -10, -15};

int NiceOfLevel(int32_t level) {
    return platform::os::ClampedNice(platform::os::StartingNice() + kLevelNice[level]);
}

pid_t TidOf(OsHandle thread) {
    if (thread == nullptr)
        return static_cast<pid_t>(syscall(SYS_gettid));
    const Thread* t = dynamic_cast<const Thread*>(thread);
    return t != nullptr ? t->Tid() : 0;
}

// The level each thread was given last, by thread id.
std::mutex g_levelsLock;
std::map<pid_t, int32_t> g_levels;

void RecordLevel(pid_t tid, int32_t level) {
    std::lock_guard<std::mutex> guard(g_levelsLock);
    g_levels[tid] = level;
}

int32_t RecordedLevel(pid_t tid) {
    std::lock_guard<std::mutex> guard(g_levelsLock);
    auto found = g_levels.find(tid);
    return found != g_levels.end() ? found->second : -1;
}

std::atomic<WaitSchedulingCheck> g_schedulingCheck{nullptr};
std::atomic<CrashReportWriter> g_crashReportWriter{nullptr};
std::atomic<ApplicationExitRoutine> g_applicationExit{nullptr};

void OrderlyFatalExit(int32_t exitCode, bool dump) {
    if (dump) {
        if (CrashReportWriter writer = g_crashReportWriter.load())
            writer();
    }
    if (ApplicationExitRoutine routine = g_applicationExit.load())
        routine(exitCode);
}

// The command line split as the system splits it: blanks separate arguments, double quotes group, and
// backslashes escape only before a double quote.
std::vector<std::string> SplitCommandLine(const char* line) {
    std::vector<std::string> args;
    const char* p = line;
    while (*p != '\0') {
        while (*p == ' ' || *p == '\t')
            ++p;
        if (*p == '\0')
            break;
        std::string arg;
        bool quoted = false;
        while (*p != '\0' && (quoted || (*p != ' ' && *p != '\t'))) {
            if (*p == '\\') {
                size_t backslashes = 0;
                while (*p == '\\') {
                    ++backslashes;
                    ++p;
                }
                if (*p == '"') {
                    arg.append(backslashes / 2, '\\');
                    if (backslashes % 2 == 1) {
                        arg += '"';
                        ++p;
                    }
                } else {
                    arg.append(backslashes, '\\');
                }
            } else if (*p == '"') {
                quoted = !quoted;
                ++p;
            } else {
                arg += *p++;
            }
        }
        args.push_back(std::move(arg));
    }
    return args;
}

} // namespace

void CreateLock(OsLock* lock) {
    *lock = new (std::nothrow) OsLockObject;
}

void DeleteLock(OsLock* lock) {
    delete *lock;
    *lock = nullptr;
}

void Lock(OsLock lock) {
    if (lock != nullptr)
        lock->mutex.lock();
}

void Unlock(OsLock lock) {
    if (lock == nullptr)
        return;
    lock->mutex.unlock();
    sched_yield();
}

OsHandle CreateAutoResetEvent() {
    return new (std::nothrow) AutoResetEvent;
}

bool SetEventHandle(OsHandle event) {
    AutoResetEvent* e = dynamic_cast<AutoResetEvent*>(event);
    if (e == nullptr)
        return false;
    e->Set();
    return true;
}

OsHandle CreateSemaphoreHandle(int32_t initial, int32_t maximum) {
    if (maximum <= 0 || initial < 0 || initial > maximum)
        return nullptr;
    return new (std::nothrow) Semaphore(initial, maximum);
}

bool ReleaseSemaphoreHandle(OsHandle semaphore) {
    Semaphore* s = dynamic_cast<Semaphore*>(semaphore);
    return s != nullptr && s->ReleaseOne();
}

void CloseHandleOf(OsHandle handle) {
    if (handle != nullptr)
        handle->Release();
}

OsHandle CreateThreadRoutine(ThreadRoutine routine, void* argument) {
    Thread* thread = new (std::nothrow) Thread(routine, argument);
    if (thread == nullptr)
        return nullptr;
    if (!thread->Start()) {
        thread->Release();
        return nullptr;
    }
    return thread;
}

void ExitCurrentThread() {
    // The unwinding ends at the thread's entry, whose end marker records exit code 0.
    if (tRoutineThread)
        throw ThreadLeaving();
    // A thread started elsewhere has no entry of ours to return to.
    pthread_exit(nullptr);
}

bool GetThreadExitCode(OsHandle thread, uint32_t* exitCode) {
    Thread* t = dynamic_cast<Thread*>(thread);
    return t != nullptr && t->ExitCode(exitCode);
}

bool SetThreadPriorityLevel(int32_t level, OsHandle thread) {
    const pid_t tid = TidOf(thread);
    if (tid == 0 || level < 0 || level > 6)
        return false;
    if (setpriority(PRIO_PROCESS, static_cast<id_t>(tid), NiceOfLevel(level)) != 0)
        return false;
    RecordLevel(tid, level);
    return true;
}

int32_t GetThreadPriorityLevel(OsHandle thread) {
    const pid_t tid = TidOf(thread);
    if (tid == 0)
        return 3;
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(tid));
    if (errno != 0)
        return 3;
    // Near the ends of the range several levels share one nice value: the level set last is answered
    // while the thread still has its value.
    const int32_t recorded = RecordedLevel(tid);
    if (recorded >= 0 && NiceOfLevel(recorded) == nice)
        return recorded;
    // Otherwise the level nearest to normal that has the value.
    for (int32_t level : {3, 2, 4, 1, 5, 0, 6}) {
        if (NiceOfLevel(level) == nice)
            return level;
    }
    return 3;
}

uint32_t WaitForHandle(OsHandle handle, uint32_t timeoutMs) {
    if (handle == nullptr)
        return kWaitFailed;
    return handle->Wait(timeoutMs) ? kWaitSignalled : kWaitTimedOut;
}

bool WaitFor(OsHandle handle, int32_t mode) {
    switch (mode) {
    case 0:
        return WaitForHandle(handle, kWaitForever) == kWaitSignalled;
    case 1:
        return WaitForHandle(handle, 1) == kWaitSignalled;
    case 3:
        return WaitForHandle(handle, 0) == kWaitSignalled;
    case 2:
        for (;;) {
            if (WaitSchedulingCheck check = g_schedulingCheck.load())
                check();
            const uint32_t result = WaitForHandle(handle, 1);
            if (result != kWaitTimedOut)
                return result == kWaitSignalled;
        }
    default:
        return false;
    }
}

void SetWaitSchedulingCheck(WaitSchedulingCheck check) {
    NoteHookSlot("SetWaitSchedulingCheck", check != nullptr);
    g_schedulingCheck.store(check);
}

int32_t TestAndSet(int32_t* word) {
    return std::atomic_ref<int32_t>(*word).exchange(1);
}

void SetCrashReportWriter(CrashReportWriter writer) {
    NoteHookSlot("SetCrashReportWriter", writer != nullptr);
    g_crashReportWriter.store(writer);
}

void SetApplicationExitRoutine(ApplicationExitRoutine routine) {
    NoteHookSlot("SetApplicationExitRoutine", routine != nullptr);
    g_applicationExit.store(routine);
}

void FatalExitHook() {
    FatalExit(1, true);
}

void InstallFatalHook() {
    SetFatalExitHandler(&OrderlyFatalExit);
    vosSetFatalHook(&FatalExitHook);
}

uint32_t WinCreateProcess(char* commandLine, int32_t length, char* directory, int32_t directoryLength,
                          uint32_t* status) {
    if (commandLine == nullptr || length < 0 || (directory != nullptr && directoryLength < 0)) {
        *status = platform::os::kErrorInvalidParameter;
        return *status;
    }
    commandLine[length] = '\0';
    if (directory != nullptr)
        directory[directoryLength] = '\0';
    const platform::os::WinError error = platform::os::StartDetachedProcess(
        SplitCommandLine(commandLine), directory != nullptr ? directory : "");
    if (error != platform::os::kErrorSuccess) {
        *status = error;
        return error;
    }
    *status = 1;
    return 1;
}

uint32_t CreateProcessSimple(char* commandLine, int32_t length, uint32_t* status) {
    return WinCreateProcess(commandLine, length, nullptr, 0, status);
}
