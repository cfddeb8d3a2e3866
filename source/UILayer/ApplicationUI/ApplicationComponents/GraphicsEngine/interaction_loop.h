#pragma once
// The interaction loop: the program's main loop, entered at the end of start-up.

#include <chrono>
#include <cstdint>

// Waits for the next event, handles it, and serves the exit command. Never returns: the program
// ends inside the exit command.
[[noreturn]] void InteractionMainLoop();

// The application's message pump, which the loop calls whenever it has no input event queued. The
// application object registers it at construction; null leaves the loop without one.
using PumpMessagesHook = void (*)();
void SetPumpMessagesHook(PumpMessagesHook hook);

// Module initialisation of the interaction layer: its settings (DrawInForeground, UserInteractTimeout,
// IdleDelayInEdit, DraggingThreshold).
void InitGraphInteract();

// The loop's wait time-out in milliseconds: the setting IdleDelayInEdit (seconds) times 1000.
int32_t IdleWaitMilliseconds();

// The loop asks the storage whether the platform storage's engineering environment is still the
// project's when more than 14 whole seconds passed since the loop started or since the last check.
class StorageEnvironmentCheckTimer {
public:
    using Clock = std::chrono::steady_clock;
    explicit StorageEnvironmentCheckTimer(Clock::time_point start) : last_(start) {}
    // True once the interval passed; the time of the check is stamped.
    bool Due(Clock::time_point now);

private:
    Clock::time_point last_;
};
