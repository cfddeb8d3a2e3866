#include "platform/ui/message_queue.h"

#include "platform/ui/application.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <utility>

namespace platform::ui {

namespace {

std::mutex gProceduresLock;

// Shared so that a dispatch keeps its procedure alive without copying it, even when the window is
// unregistered meanwhile.
using ProcedureMap = std::unordered_map<WindowHandle, std::shared_ptr<const WindowProcedure>>;

ProcedureMap& Procedures() {
    static auto* procedures = new ProcedureMap;
    return *procedures;
}

// A wait for events on the user-interface thread ends when a message arrives.
void WakeUiThread() {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return;
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(application->thread()))
        dispatcher->wakeUp();
}

} // namespace

void MessageQueue::Post(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_messages.push_back(Message{window, message, wParam, lParam});
    }
    WakeUiThread();
}

bool MessageQueue::IsMessageWaiting() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return !m_messages.empty();
}

bool MessageQueue::RemoveNext(Message& out) {
    ProcessPendingEvents();
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_messages.empty())
        return false;
    out = m_messages.front();
    m_messages.pop_front();
    return true;
}

size_t MessageQueue::RemoveAll(uint32_t message) {
    std::lock_guard<std::mutex> lock(m_lock);
    auto kept = std::remove_if(m_messages.begin(), m_messages.end(),
                               [message](const Message& queued) { return queued.message == message; });
    size_t removed = static_cast<size_t>(m_messages.end() - kept);
    m_messages.erase(kept, m_messages.end());
    return removed;
}

MessageQueue& UiMessageQueue() {
    // Never destroyed: threads may still post while the process ends.
    static auto* queue = new MessageQueue;
    return *queue;
}

void PostMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    UiMessageQueue().Post(window, message, wParam, lParam);
}

void RegisterWindowProcedure(WindowHandle window, WindowProcedure procedure) {
    std::lock_guard<std::mutex> lock(gProceduresLock);
    if (procedure)
        Procedures()[window] = std::make_shared<const WindowProcedure>(std::move(procedure));
    else
        Procedures().erase(window);
}

void UnregisterWindowProcedure(WindowHandle window) {
    std::lock_guard<std::mutex> lock(gProceduresLock);
    Procedures().erase(window);
}

intptr_t TranslateAndDispatch(const Message& message) {
    std::shared_ptr<const WindowProcedure> procedure;
    {
        std::lock_guard<std::mutex> lock(gProceduresLock);
        auto found = Procedures().find(message.window);
        if (found == Procedures().end())
            return 0;
        procedure = found->second;
    }
    // Called unlocked: a procedure may register windows or dispatch nested messages.
    return (*procedure)(message);
}

} // namespace platform::ui
