#include "source/DataLayer/AppObjects/POU/Base/firmware_functions.h"



#include "platform/os/hook_ledger.h"

namespace {

const IFirmwareFunctionTable* gTable = nullptr;

} // namespace

void SetFirmwareFunctionTable(const IFirmwareFunctionTable* table) {
    NoteHookSlot("SetFirmwareFunctionTable", table != nullptr);
    gTable = table;
}

const IFirmwareFunctionTable* GetFirmwareFunctionTable() {
    return gTable;
}
