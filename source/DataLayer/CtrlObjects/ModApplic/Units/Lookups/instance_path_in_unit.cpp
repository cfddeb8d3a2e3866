#include "source/DataLayer/CtrlObjects/ModApplic/Units/Lookups/instance_path_in_unit.h"

#include "source/DataLayer/AppObjects/POU/Paths/instance_paths.h"
#include "source/DataLayer/CtrlObjects/ModApplic/States/active_unit.h"

ObjInst* FindInstanceByPathInUnit(SourceCodeUnit* unit, uint32_t keyLow, uint32_t keyHigh, CString& text,
                                  bool* found) {
    if (found != nullptr)
        *found = true;
    ActiveProgramUnitScope scope(unit);
    return FindInstanceByPathEx(uint64_t{keyHigh} << 32 | keyLow, text);
}
