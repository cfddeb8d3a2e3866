#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_settings.h"

#include "runtime/system/logs/system_variables.h"

#include <cstdint>

namespace {

const uint8_t* gReadOnlyIfNotReserved = nullptr;

} // namespace

bool ReadOnlyIfNotReserved() {
    return gReadOnlyIfNotReserved == nullptr || *gReadOnlyIfNotReserved != 0;
}

void DefineProjectModelSettings() {
    gReadOnlyIfNotReserved = DefineSysVarBool("ReadOnlyIfNotReserved", true);
}
