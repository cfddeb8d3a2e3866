#include "source/ApplicationLayer/Distribution/exit_command.h"

#include "runtime/base/error_handler.h"


#include "platform/os/hook_ledger.h"

#include <atomic>

namespace {
std::atomic<OrderlyExitProcedure> gOrderlyExit{nullptr};
}

void SetOrderlyExitProcedure(OrderlyExitProcedure procedure) {
    NoteHookSlot("SetOrderlyExitProcedure", procedure != nullptr);
    gOrderlyExit.store(procedure, std::memory_order_release);
}

// Nothing can be online yet and the graphics engine has no windows of its own yet, so the orderly
// exit is all there is to do.
void ExitCommand() {
    if (OrderlyExitProcedure procedure = gOrderlyExit.load(std::memory_order_acquire))
        procedure();
    FatalExit(0, false);
}
