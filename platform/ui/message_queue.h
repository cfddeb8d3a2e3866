#pragma once
// The message queue of the user-interface thread: numbered messages addressed to window handles, posted
// from any thread and handed by the program's own message pump to the procedure registered for the
// window. The toolkit's own events are served on the way, each time a message is taken from the queue,
// so the pump keeps the windows alive as well.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

namespace platform::ui {

// An opaque window identity; null addresses the thread rather than a window.
using WindowHandle = const void*;

struct Message {
    WindowHandle window = nullptr;
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

// Message numbers of this queue. Numbers from WM_USER upward belong to the program's windows.
inline constexpr uint32_t WM_NULL = 0x0000;
inline constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
inline constexpr uint32_t WM_USER = 0x0400;

using WindowProcedure = std::function<intptr_t(const Message&)>;

class MessageQueue {
public:
    // Appends a message; safe from any thread. Wakes the user-interface thread's wait for events.
    void Post(WindowHandle window, uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);
    // True when a message is queued. The toolkit's events are not counted.
    bool IsMessageWaiting() const;
    // Serves the toolkit's pending events (on the user-interface thread), then takes the oldest message.
    bool RemoveNext(Message& out);
    // Takes every queued message with this number; the count removed.
    size_t RemoveAll(uint32_t message);

private:
    mutable std::mutex m_lock;
    std::deque<Message> m_messages;
};

// The queue of the user-interface thread. The system has that one thread for windows.
MessageQueue& UiMessageQueue();
// Posts to the user-interface thread's queue.
void PostMessage(WindowHandle window, uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);

// Window procedures, one per window handle; registering again replaces it, an empty procedure removes it.
void RegisterWindowProcedure(WindowHandle window, WindowProcedure procedure);
void UnregisterWindowProcedure(WindowHandle window);
// Hands the message to its window's procedure; 0 when the window has none. Keyboard input arrives as
// toolkit events, never as queued key messages, so there is nothing to translate first.
intptr_t TranslateAndDispatch(const Message& message);

} // namespace platform::ui
