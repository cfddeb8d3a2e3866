#include "platform/os/hook_ledger.h"

#include <map>
#include <mutex>

namespace {

std::mutex& LedgerLock() {
    static std::mutex lock;
    return lock;
}

// Never destroyed: setters may run while other static objects are taken down.
std::map<std::string, bool>& Ledger() {
    static auto* ledger = new std::map<std::string, bool>();
    return *ledger;
}

} // namespace

void NoteHookSlot(const char* slot, bool filled) {
    std::lock_guard<std::mutex> guard(LedgerLock());
    Ledger()[slot] = filled;
}

std::vector<std::pair<std::string, bool>> NotedHookSlots() {
    std::lock_guard<std::mutex> guard(LedgerLock());
    return {Ledger().begin(), Ledger().end()};
}
