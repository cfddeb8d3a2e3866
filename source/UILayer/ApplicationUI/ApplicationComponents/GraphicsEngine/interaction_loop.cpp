#include "source/UILayer/ApplicationUI/ApplicationComponents/GraphicsEngine/interaction_loop.h"

#include "platform/ui/application.h"
#include "platform/ui/message_queue.h"
#include "platform/os/hook_ledger.h"
#include "runtime/system/logs/system_variables.h"
#include "runtime/system/scheduler/scheduler.h"
#include "source/ApplicationLayer/Distribution/exit_command.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_environment_check.h"

#include <atomic>
#include <chrono>

namespace {

// The settings' defaults, in force until the settings are defined.
constexpr float kIdleDelayInEdit = 0.005f;

float* gIdleDelayInEdit = nullptr;

std::atomic<PumpMessagesHook> gPumpMessages{nullptr};

// The scheduler's 10 ms timer of the user-interface thread, delivered between the waits.
class SchedulerUiTimer {
public:
    // Milliseconds until the next tick is due; -1 while the timer is off.
    int32_t MsUntilDue() {
        const int32_t period = SchedulerUiTimerPeriod();
        if (period <= 0)
            return -1;
        const auto since =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - last_).count();
        return since >= period ? 0 : static_cast<int32_t>(period - since);
    }
    void Serve() {
        if (MsUntilDue() == 0) {
            last_ = Clock::now();
            SchedulerUiTimerProc();
        }
    }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point last_ = Clock::now();
};

} // namespace

bool StorageEnvironmentCheckTimer::Due(Clock::time_point now) {
    if (std::chrono::duration_cast<std::chrono::seconds>(now - last_).count() <= 14)
        return false;
    last_ = now;
    return true;
}

void SetPumpMessagesHook(PumpMessagesHook hook) {
    NoteHookSlot("SetPumpMessagesHook", hook != nullptr);
    gPumpMessages.store(hook);
}

void InitGraphInteract() {
    DefineSysVarBool("DrawInForeground    ", false);
    DefineSysVarInt("UserInteractTimeout ", 10, 0, 3600);
    gIdleDelayInEdit = DefineSysVarReal("IdleDelayInEdit     ", kIdleDelayInEdit, 0.0f, 1.0f);
    DefineSysVarReal("DraggingThreshold   ", 0.005f, 0.0f, 0.1f);
}

int32_t IdleWaitMilliseconds() {
    float seconds = gIdleDelayInEdit ? *gIdleDelayInEdit : kIdleDelayInEdit;
    return static_cast<int32_t>(static_cast<double>(seconds) * 1000.0);
}

// Until the input layer queues events of its own, every pass finds its input queue empty: it waits for
// the window system's events, then lets the message pump handle the messages. An exit request (the
// main window closed, a termination signal) is the exit command.
void InteractionMainLoop() {
    SchedulerUiTimer timer;
    StorageEnvironmentCheckTimer environmentCheck(StorageEnvironmentCheckTimer::Clock::now());
    for (;;) {
        // Messages left for the pump (one posted while the last was handled) are not kept waiting, and
        // the scheduler's timer ends the wait as its message would.
        bool messageWaiting = platform::ui::UiMessageQueue().IsMessageWaiting();
        int32_t wait = messageWaiting ? 0 : IdleWaitMilliseconds();
        const int32_t timerDue = timer.MsUntilDue();
        if (timerDue >= 0 && timerDue < wait)
            wait = timerDue;
        // Application tasks and subsystem polls go on while this thread waits.
        const bool released = UnlockIfOwner();
        platform::ui::WaitForEvents(wait);
        LockIf(released);
        if (PumpMessagesHook pump = gPumpMessages.load())
            pump();
        timer.Serve();
        if (environmentCheck.Due(StorageEnvironmentCheckTimer::Clock::now()))
            CheckStorageEnvironment();
        if (platform::ui::TakeExitRequest())
            ExitCommand();
    }
}
