#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"

#include "runtime/system/host/permission_manager.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"

bool ObjInst::HasPlainSubKind() const {
    const ObjType* type = GetType();
    if (type == nullptr)
        return true;
    const int32_t subKind = type->GetSubKind();
    return subKind >= 0 && subKind <= 2;
}

bool POUInst::UserAllowed(int32_t operation) const {
    return CPermissionManager::Instance()->HasPermission(GetInstGUID(), operation);
}
