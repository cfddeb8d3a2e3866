#include "runtime/system/logs/message_box.h"

#include "platform/os/hook_ledger.h"
#include "runtime/base/session_log.h"

#include <atomic>

namespace {
std::atomic<SystemMessageBoxHandler> gHandler{nullptr};
}

void SetSystemMessageBox(SystemMessageBoxHandler handler) {
    NoteHookSlot("SetSystemMessageBox", handler != nullptr);
    gHandler.store(handler, std::memory_order_release);
}

bool HasSystemMessageBox() {
    return gHandler.load(std::memory_order_acquire) != nullptr;
}

void ShowSystemMessageBox(const char* text, const char* caption, MessageBoxIcon icon, bool topmost) {
    if (SystemMessageBoxHandler handler = gHandler.load(std::memory_order_acquire)) {
        handler(text, caption, icon, topmost);
        return;
    }
    int32_t level = icon == MessageBoxIcon::Error ? 2 : icon == MessageBoxIcon::Warning ? 1 : 0;
    mPrint(level, "%s: %s", caption ? caption : "", text ? text : "");
}
