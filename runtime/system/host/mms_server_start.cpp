#include "runtime/system/host/mms_server_start.h"

#include "platform/os/child_process.h"
#include "platform/os/named_mutex.h"
#include "platform/os/win_error.h"
#include "platform/registry/registry.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/session_log.h"
#include "runtime/system/logs/message_box.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

namespace os = platform::os;
namespace reg = platform::registry;

namespace {

constexpr HRESULT kClassNotRegistered = static_cast<HRESULT>(0x80040154u);
constexpr HRESULT kServerExecutionFailed = static_cast<HRESULT>(0x80080005u);
constexpr uint32_t kReadyPollMs = 10;
constexpr uint32_t kStopWaitMs = 2000;

HRESULT FromWinError(os::WinError error) {
    return error == os::kErrorSuccess ? S_OK : static_cast<HRESULT>(0x80070000u | (error & 0xFFFFu));
}

// What one start thread hands back: the result first, then the state that publishes it.
struct StartControl {
    std::atomic<int32_t> state{kMMSStartUndecided};
    HRESULT result = S_OK;
    uint32_t processId = 0;
};

std::atomic<int32_t> gStartState{kMMSStartUndecided};
std::atomic<HRESULT> gResult{S_OK};
std::atomic<uint32_t> gProcessId{0};
std::atomic<MMSServerActivation> gActivation{nullptr};
std::mutex gTimingLock;
MMSServerStartTiming gTiming;

MMSServerStartTiming Timing() {
    std::lock_guard<std::mutex> lock(gTimingLock);
    return gTiming;
}

void SleepMs(uint32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// A key of the class registration, in the user key or the machine key.
bool OpenRegistrationKey(const char* path, reg::Key& key) {
    return reg::Key::Open(reg::Root::User, path, reg::Access::Read, key) == os::kErrorSuccess ||
           reg::Key::Open(reg::Root::Machine, path, reg::Access::Read, key) == os::kErrorSuccess;
}

bool Registered() {
    reg::Key appId, classId;
    return OpenRegistrationKey(kMMSServerAppIdKey, appId) && OpenRegistrationKey(kMMSServerClassKey, classId);
}

bool ServerReady() {
    os::NamedMutex ready;
    return ready.Open(kMMSServerReadyMutex) == os::kErrorSuccess;
}

// Creating a local server's object returns once the server serves it: the started server is waited
// for until it is ready or ends. One that is still starting after the wait counts as running; the
// start's own waits then apply to it.
HRESULT WaitForStartedServer(uint32_t processId) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(Timing().readyWaitMs);
    for (;;) {
        if (ServerReady())
            return S_OK;
        if (os::ChildProcessEnded(processId))
            // It may have ended because another server got ready first.
            return ServerReady() ? S_OK : kServerExecutionFailed;
        if (std::chrono::steady_clock::now() >= end)
            return S_OK;
        SleepMs(kReadyPollMs);
    }
}

// The counterpart of creating the server object: a running server (its readiness mutex exists) serves
// this client too; otherwise the registered command line is started with the embedding argument.
HRESULT ActivateServer(uint32_t* processId) {
    if (ServerReady())
        return S_OK;
    reg::Key command;
    std::string commandLine;
    if (!OpenRegistrationKey(kMMSServerCommandKey, command) ||
        command.GetString("", commandLine) != os::kErrorSuccess)
        return kClassNotRegistered;
    std::vector<std::string> argv = os::SplitCommandLine(commandLine);
    if (argv.empty())
        return kClassNotRegistered;
    argv.emplace_back(kMMSServerEmbeddingArgument);
    if (os::WinError error = os::StartChildProcess(argv, *processId); error != os::kErrorSuccess)
        return FromWinError(error);
    HRESULT result = WaitForStartedServer(*processId);
    if (FAILED(result))
        *processId = 0;
    return result;
}

void MMSServerStartThread(std::shared_ptr<StartControl> control) {
    MMSServerActivation activation = gActivation.load();
    uint32_t processId = 0;
    HRESULT result = activation ? activation(&processId) : ActivateServer(&processId);
    control->result = result;
    control->processId = processId;
    control->state.store(SUCCEEDED(result) ? kMMSStartRunning : kMMSStartFailed, std::memory_order_release);
}

void Report(int32_t state, HRESULT result, os::WinError lastError) {
    const char* text = nullptr;
    const char* caption = "Could not start MMS Server!";
    switch (state) {
    case kMMSStartFailed:
        text = MMSServerResultText(result);
        break;
    case kMMSStartNotRegistered:
        text = "MMS Server is not correctly registered";
        break;
    case kMMSStartNoThread:
        text = "Internal error - Could not create MMS Server thread";
        break;
    case kMMSStartThreadHung:
        text = "Internal error - MMS Server thread failed";
        break;
    case kMMSStartNoResponse:
        text = "MMS Server did not respond!";
        caption = "Could not connect to MMS Server!";
        break;
    default:
        break;
    }
    if (!text)
        return;
    mPrint(2, "%s %i", text, static_cast<int>(lastError));
    ShowSystemMessageBox(text, caption, MessageBoxIcon::Error);
}

} // namespace

int32_t StartMMSServer() {
    const MMSServerStartTiming timing = Timing();
    int32_t state = kMMSStartUndecided;
    HRESULT result = S_OK;
    gStartState.store(state);
    gResult.store(result);
    gProcessId.store(0);
    mPrint(0, "Starting MMS Server");

    if (!Registered())
        state = kMMSStartNotRegistered;

    if (state == kMMSStartUndecided) {
        auto control = std::make_shared<StartControl>();
        std::thread thread;
        try {
            thread = std::thread(&MMSServerStartThread, control);
        } catch (const std::system_error&) {
            state = kMMSStartNoThread;
        }
        if (thread.joinable()) {
            for (uint32_t wait = 0;; ++wait) {
                state = control->state.load(std::memory_order_acquire);
                if (state != kMMSStartUndecided)
                    break;
                if (wait == timing.statePolls) {
                    state = kMMSStartThreadHung;
                    break;
                }
                SleepMs(timing.statePollMs);
            }
            if (state == kMMSStartThreadHung) {
                // It may still finish; what it hands back then goes nowhere.
                thread.detach();
            } else {
                thread.join();
                result = control->result;
                gProcessId.store(control->processId);
            }
        }
    }
    if (state == kMMSStartRunning)
        mPrint(0, "MMS Server running");

    os::WinError lastError = os::kErrorSuccess;
    bool connected = false;
    if (state != kMMSStartFailed && state != kMMSStartNoResponse) {
        const uint32_t attempts = state == kMMSStartRunning ? 10 : 5;
        os::NamedMutex ready;
        for (uint32_t attempt = 1; attempt <= attempts; ++attempt) {
            os::WinError error = ready.Open(kMMSServerReadyMutex);
            if (error == os::kErrorSuccess)
                break;
            lastError = error;
            if (attempt < attempts)
                SleepMs(timing.openPauseMs);
        }
        if (ready.IsOpen()) {
            ready.Wait(timing.ownTimeoutMs);
            ready.Release();
            ready.Close();
            mPrint(0, "MMS Server connected");
            connected = true;
        } else if (state == kMMSStartRunning) {
            state = kMMSStartNoResponse;
        }
    }
    gStartState.store(state);
    gResult.store(result);
    if (connected)
        return 0;
    Report(state, result, lastError);
    return 1;
}

void StopMMSServer() {
    if (const uint32_t processId = gProcessId.exchange(0))
        os::EndChildProcess(processId, kStopWaitMs);
}

int32_t MMSServerStartState() {
    return gStartState.load();
}

HRESULT MMSServerStartResult() {
    return gResult.load();
}

uint32_t MMSServerProcessId() {
    return gProcessId.load();
}

void SetMMSServerStartTiming(const MMSServerStartTiming& timing) {
    std::lock_guard<std::mutex> lock(gTimingLock);
    gTiming = timing;
}

void SetMMSServerActivation(MMSServerActivation activation) {
    NoteHookSlot("SetMMSServerActivation", activation != nullptr);
    gActivation.store(activation);
}

const char* MMSServerResultText(HRESULT result) {
    switch (static_cast<uint32_t>(result)) {
    case 0x80040154u:
        return "Class not registered";
    case 0x80080005u:
        return "Server execution failed";
    case 0x80004005u:
        return "Unspecified error";
    case 0x8000FFFFu:
        return "Catastrophic failure";
    default:
        break;
    }
    if ((static_cast<uint32_t>(result) & 0xFFFF0000u) == 0x80070000u)
        return os::WinErrorText(static_cast<uint32_t>(result) & 0xFFFFu);
    return nullptr;
}
