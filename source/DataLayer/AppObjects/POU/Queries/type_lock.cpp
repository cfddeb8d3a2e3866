#include "source/DataLayer/AppObjects/POU/Queries/type_lock.h"

#include "platform/os/hook_ledger.h"
#include "source/DataLayer/AppObjects/POU/Binding/member_placement.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"

namespace {

ITypeLockServices* gLockServices = nullptr;

} // namespace

void SetTypeLockServices(ITypeLockServices* services) {
    NoteHookSlot("SetTypeLockServices", services != nullptr);
    gLockServices = services;
}

bool IsLockedForEditing(const ObjType& type, uint32_t flags) {
    if (type.IsBuiltInType())
        return true;
    SourceCodeUnit* unit = FindLookupUnit(&type);
    if (type.IsFuncType() || unit == nullptr)
        return true;
    if (gLockServices == nullptr)
        return (flags & kLockEditAllowed) == 0 && !type.IsEditPermitted();
    ITypeLockServices& lock = *gLockServices;
    if (lock.IsProtectedAndNotOverridden(type))
        return true;
    if (lock.HasPassword(unit) && lock.GetProtectionState(unit) == 0)
        return true;
    if ((flags & kLockIgnoreClosed) != kLockIgnoreClosed && lock.IsClosedOrReleased(unit))
        return true;
    if (!lock.UserAllowed(type))
        return true;
    if ((flags & kLockIgnoreLockText) == 0 && !type.GetLockText().IsEmpty())
        return true;
    if ((flags & kLockIgnoreReservation) == 0 && lock.IsPermissionSettingOn()) {
        if ((flags & kLockReservationTest) != 0) {
            if (!lock.ReservationAllowsChange(unit))
                return true;
        } else if (!lock.IsReservedByCurrentUser(unit)) {
            return true;
        }
    }
    const int32_t projectState = lock.GetProjectState();
    if (projectState == 1 || projectState == 2)
        return true;
    if ((flags & kLockEditAllowed) != 0)
        return false;
    return !type.IsEditPermitted();
}
