#include "source/ApplicationLayer/Main/main_app_pump.h"

#include "platform/ui/message_queue.h"
#include "runtime/base/session_log.h"
#include "runtime/system/clock/clock.h"
#include "runtime/system/clock/clock_os_services.h"
#include "runtime/system/scheduler/scheduler.h"
#include "source/ApplicationLayer/Main/main_app.h"

#include <chrono>

namespace ui = platform::ui;

namespace {

// The project frame's refresh message: a burst of them costs one refresh.
constexpr uint32_t kWmProjectRefresh = ui::WM_USER + 50;
// Idle processing runs at most once in this many milliseconds.
constexpr int32_t kIdleQuietMs = 200;
// Calls that may skip messages while the hold flag stays set, before the pump clears it itself.
constexpr int32_t kHoldCallsMax = 100;
constexpr int32_t kStoppedIntervalMs = 500;
constexpr int32_t kHighestPriorityLevel = 5;

std::atomic<BGSContext*> gBackgroundLevelRequest{nullptr};

void EndRequestedBackgroundLevel() {
    if (gBackgroundLevelRequest.load(std::memory_order_relaxed) == nullptr)
        return;
    if (BGSContext* context = gBackgroundLevelRequest.exchange(nullptr))
        BGSEndLevel(context);
}

} // namespace

void RequestBackgroundLevelEnd(BGSContext* context) {
    gBackgroundLevelRequest.store(context);
}

bool IsBackgroundLevelEndRequested() {
    return gBackgroundLevelRequest.load() != nullptr;
}

CMessagePump::CMessagePump(int32_t& idleDisableCount, ui::MessageQueue& queue)
    : m_idleDisableCount(idleDisableCount), m_queue(queue) {}

CMessagePump::~CMessagePump() {
    ShutdownProgressPump();
}

void CMessagePump::PumpMessages() {
    bool idleAllowed = true;
    if (m_firstPump)
        m_firstPump = 0;
    else
        idleAllowed = ElapsedMs(m_idleStopwatch) > kIdleQuietMs;

    // An input event nobody takes must not stop the messages for good.
    if (m_holdMessages) {
        if (m_holdCounter > kHoldCallsMax) {
            m_holdMessages = 0;
            m_holdCounter = 0;
        } else {
            ++m_holdCounter;
        }
    } else {
        m_holdCounter = 0;
    }

    if (m_idleDisableCount == 0 && idleAllowed && !m_queue.IsMessageWaiting()) {
        for (int32_t pass = 0; !m_queue.IsMessageWaiting(); ++pass) {
            bool more = OnIdle(pass);
            RunSchedulingPoints();
            if (!more)
                break;
        }
        SetTimeStamp(m_idleStopwatch);
    }

    ui::Message message;
    while (!m_holdMessages && m_queue.RemoveNext(message)) {
        if (message.message == ui::WM_MOUSEWHEEL)
            m_mouseWheel = 1;
        DeliverMessage(message);
        if (message.message != ui::WM_NULL)
            m_mouseWheel = 0;
        EndRequestedBackgroundLevel();
        RunSchedulingPoints();
    }
}

void CMessagePump::DeliverMessage(const ui::Message& message) {
    if (message.message == kWmProjectRefresh)
        m_queue.RemoveAll(kWmProjectRefresh);
    if (!PreTranslateMessage())
        ui::TranslateAndDispatch(message);
}

void CMessagePump::EnableIdle(bool enable) {
    m_idleDisableCount += enable ? -1 : 1;
}

bool CMessagePump::OnIdle(int32_t) {
    return false;
}

bool CMessagePump::PreTranslateMessage() {
    return false;
}

void CMessagePump::RunSchedulingPoints() {
    SchedulingPoint();
    // Polls only when the scheduler has asked for a service pass.
    ServiceScheduler();
}

void CMessagePump::InitProgressPump() {
    std::lock_guard<std::mutex> lock(m_progressLock);
    m_intervalMs = kStoppedIntervalMs;
    m_active = 0;
    m_started = 0;
    m_tick = 0;
}

void CMessagePump::StartProgressPump(int32_t intervalMs) {
    std::lock_guard<std::mutex> lock(m_progressLock);
    m_intervalMs = intervalMs;
    m_active = 1;
    m_started = 1;
    m_stopRequest = 0;
    m_tick = 0;
    if (m_tickThreadRunning)
        return;
    // A thread that has ended marked itself as gone under this lock, so this join does not wait.
    if (m_tickThread.joinable())
        m_tickThread.join();
    m_tickThreadIdent = 0;
    m_tickThreadRunning = true;
    m_tickThread = std::thread(&CMessagePump::TickThread, this);
}

void CMessagePump::StopProgressPump() {
    {
        std::lock_guard<std::mutex> lock(m_progressLock);
        m_intervalMs = kStoppedIntervalMs;
        m_active = 0;
        m_started = 0;
        m_stopRequest = 1;
    }
    m_progressWake.notify_all();
}

void CMessagePump::ShutdownProgressPump() {
    StopProgressPump();
    // The tick thread itself may reach the exit (a fault on it): it cannot wait for itself.
    if (m_tickThread.joinable() && m_tickThread.get_id() != std::this_thread::get_id())
        m_tickThread.join();
}

bool CMessagePump::IsProgressPumpActive() {
    std::lock_guard<std::mutex> lock(m_progressLock);
    return m_active != 0;
}

bool CMessagePump::PumpMessagesOnTick() {
    {
        std::lock_guard<std::mutex> lock(m_progressLock);
        if (!m_active || !m_tick)
            return false;
    }
    m_holdMessages = 0;
    ui::Message message;
    while (!m_holdMessages && m_queue.RemoveNext(message)) {
        DeliverMessage(message);
        EndRequestedBackgroundLevel();
    }
    std::lock_guard<std::mutex> lock(m_progressLock);
    m_tick = 0;
    return false;
}

void CMessagePump::TickThread() {
    {
        std::lock_guard<std::mutex> lock(m_progressLock);
        m_tickThreadIdent = CurrentThreadIdent();
    }
    // Raising a thread above normal needs a right an ordinary user lacks; said once per process.
    static std::atomic<bool> reported{false};
    if (!SetThreadPriorityLevel(kHighestPriorityLevel, nullptr) && !reported.exchange(true))
        mPrint(1,
               "Progress pump: thread priority level %d is not available to this process; the tick "
               "thread runs without it",
               static_cast<int>(kHighestPriorityLevel));

    std::unique_lock<std::mutex> lock(m_progressLock);
    while (!m_stopRequest) {
        // The wait ends early only for a stop request, so the exit never waits out an interval.
        auto interval = std::chrono::milliseconds(m_intervalMs > 0 ? m_intervalMs : 0);
        if (m_progressWake.wait_for(lock, interval, [this] { return m_stopRequest != 0; }))
            break;
        m_tick = 1;
    }
    m_tickThreadIdent = 0;
    m_tickThreadRunning = false;
}

// The application object's pumps.

void CMainApp::PumpMessages() {
    m_pump->PumpMessages();
}

void CMainApp::EnableIdle(bool enable) {
    m_pump->EnableIdle(enable);
}

void CMainApp::InitProgressPump() {
    m_pump->InitProgressPump();
}

void CMainApp::StartProgressPump(int32_t intervalMs) {
    m_pump->StartProgressPump(intervalMs);
}

void CMainApp::StopProgressPump() {
    m_pump->StopProgressPump();
}

void CMainApp::ShutdownProgressPump() {
    m_pump->ShutdownProgressPump();
}

bool CMainApp::IsProgressPumpActive() {
    return m_pump->IsProgressPumpActive();
}

bool CMainApp::IsProgressPumpStarted() const {
    return m_pump->IsProgressPumpStarted();
}

bool CMainApp::PumpMessagesOnTick() {
    return m_pump->PumpMessagesOnTick();
}

bool CMainApp::OnIdle(int32_t count) {
    return m_pump->OnIdle(count);
}

bool CMainApp::PreTranslateMessage() {
    return m_pump->PreTranslateMessage();
}

void CMainApp::SetHoldMessages(bool hold) {
    m_pump->m_holdMessages = hold ? 1 : 0;
}

bool CMainApp::IsMouseWheelMessage() const {
    return m_pump->m_mouseWheel != 0;
}
