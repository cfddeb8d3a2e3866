#pragma once
// The message pump of the user-interface thread with its idle processing, and the progress pump that
// long operations call between their steps while a tick thread marks the moments to pump. The
// application object owns one pump and forwards to it.

#include "runtime/base/clock_values.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

struct BGSContext;

namespace platform::ui {
class MessageQueue;
struct Message;
} // namespace platform::ui

class CMessagePump {
public:
    // idleDisableCount is the application object's count: idle processing runs only while it is 0.
    CMessagePump(int32_t& idleDisableCount, platform::ui::MessageQueue& queue);
    // Stops the tick thread and waits for it.
    virtual ~CMessagePump();
    CMessagePump(const CMessagePump&) = delete;
    CMessagePump& operator=(const CMessagePump&) = delete;

    // Called by the interaction loop whenever it has no input event queued: idle processing after a
    // quiet spell, then every waiting message, each followed by a scheduling point.
    void PumpMessages();
    // False calls nest: each true undoes one false.
    void EnableIdle(bool enable);

    // Puts the progress pump into its stopped state (start-up).
    void InitProgressPump();
    void StartProgressPump(int32_t intervalMs);
    // The tick thread ends after its current wait.
    void StopProgressPump();
    // Stops the pump and waits for the tick thread to end (the program's exit).
    void ShutdownProgressPump();
    bool IsProgressPumpActive();
    // Read without the lock.
    bool IsProgressPumpStarted() const { return m_started.load(std::memory_order_relaxed) != 0; }
    // Handles the waiting messages once the tick has come. Always false.
    bool PumpMessagesOnTick();

    // The framework's own idle and pre-translation steps: nothing program-specific.
    virtual bool OnIdle(int32_t count);
    virtual bool PreTranslateMessage();

    // Set by the input layer when it has queued an input event that the interaction loop takes
    // before any further message; the pump clears it itself after 101 calls in a row.
    uint8_t m_holdMessages = 0;
    // True while a mouse-wheel message is dispatched.
    uint8_t m_mouseWheel = 0;

protected:
    // CheckPreemption (and Preempt when it asks), then a service pass when the scheduler asked for one.
    virtual void RunSchedulingPoints();

private:
    // What both pumps do with one message taken from the queue.
    void DeliverMessage(const platform::ui::Message& message);
    void TickThread();

    int32_t& m_idleDisableCount;
    platform::ui::MessageQueue& m_queue;

    uint8_t m_firstPump = 1;
    TimeValue m_idleStopwatch;
    int32_t m_holdCounter = 0;

    // The progress-pump record, guarded by m_progressLock except for the started flag.
    std::mutex m_progressLock;
    std::condition_variable m_progressWake;
    int32_t m_intervalMs = 500;
    std::atomic<uint8_t> m_started{0};
    uint8_t m_active = 0;
    uint8_t m_tick = 0;
    uint8_t m_stopRequest = 0;
    bool m_tickThreadRunning = false;
    uint32_t m_tickThreadIdent = 0;
    std::thread m_tickThread;
};

// The dialog engine asks for a background level of the scheduler to be closed on the user-interface
// thread: the next message either pump handles closes it. Null withdraws the request.
void RequestBackgroundLevelEnd(BGSContext* context);
bool IsBackgroundLevelEndRequested();
