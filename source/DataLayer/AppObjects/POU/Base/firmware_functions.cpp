#include "source/DataLayer/AppObjects/POU/Base/firmware_functions.h"

namespace {

const IFirmwareFunctionTable* gTable = nullptr;

} // namespace

void SetFirmwareFunctionTable(const IFirmwareFunctionTable* table) {
    gTable = table;
}

const IFirmwareFunctionTable* GetFirmwareFunctionTable() {
    return gTable;
}
