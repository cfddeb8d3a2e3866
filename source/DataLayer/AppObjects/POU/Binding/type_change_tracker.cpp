#include "source/DataLayer/AppObjects/POU/Binding/type_change_tracker.h"

#include "runtime/base/guid.h"
#include "platform/os/hook_ledger.h"
#include "source/DataLayer/AppObjects/POU/Instances/obj_inst.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"

namespace {

ITypeChangeTracker* gTypeChangeTracker = nullptr;

} // namespace

void SetTypeChangeTracker(ITypeChangeTracker* tracker) {
    NoteHookSlot("SetTypeChangeTracker", tracker != nullptr);
    gTypeChangeTracker = tracker;
}

void NotifyTypeChangeTracker(const ObjInst& instance, const ObjType* type) {
    if (gTypeChangeTracker == nullptr || type == nullptr || !gTypeChangeTracker->IsOn() ||
        !gTypeChangeTracker->Follows(instance))
        return;
    GUID expected{};
    if (!type->IsPlaceholderType())
        type->GetGUID(expected);
    if (expected != instance.GetBoundTypeGUID() && instance.GetHoldingType() != nullptr)
        gTypeChangeTracker->HoldingTypeChanged(instance.GetHoldingType());
}
