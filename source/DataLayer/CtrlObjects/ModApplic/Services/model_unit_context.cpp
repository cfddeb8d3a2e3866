#include "source/DataLayer/CtrlObjects/ModApplic/Services/model_unit_context.h"

#include "runtime/base/ident.h"
#include "source/DataLayer/AppObjects/POU/Binding/member_placement.h"
#include "source/DataLayer/AppObjects/POU/Operations/operation_services.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/AppObjects/POU/Queries/type_lock.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_settings.h"
#include "source/DataLayer/CtrlObjects/ModApplic/States/active_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/object_structure_rebuild.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/unit_protection.h"

namespace {

SourceCodeUnit* UnitOf(const ObjType& type) {
    return FindLookupUnit(&type);
}

class UnitContext final : public IModelUnitContext {
public:
    SourceCodeUnit* GetActiveProgramUnit() override { return ::GetActiveProgramUnit(); }
    void SetActiveProgramUnit(SourceCodeUnit* unit) override { ::SetActiveProgramUnit(unit); }
    void SetActiveApplication(SourceCodeUnit* application) override {
        SetActiveProgramUnitAndInstance(application);
    }
    ProgInst* GetActiveProgramInstance() override { return GetCurrentProgramInstance(); }
    void SetActiveProgramInstance(ProgInst* instance) override { SetCurrentProgramInstance(instance); }
    bool IsApplication(const SourceCodeUnit* unit) override {
        return unit != nullptr && unit->IsApplicationUnit();
    }
    CMInst* GetRootModule(const SourceCodeUnit* unit) override {
        return IsApplication(unit) ? static_cast<const ApplicationUnit*>(unit)->GetRootModule() : nullptr;
    }
    SourceCodeUnit* FindUnitByName(const char* name) override {
        return CurrentProject != nullptr ? CurrentProject->FindSourceCodeUnitByName(name) : nullptr;
    }
    SourceCodeUnit* GetSystemLibrary() override { return GetSystemLib(); }
    void AddTypeToApplication(SourceCodeUnit* application, ObjType* type) override {
        if (application == nullptr)
            return;
        application->InsertType(type);
        PlaceTypeMembers(type, 0);
    }
    void RebuildObjectStructWithUsers(SourceCodeUnit* unit) override {
        if (unit != nullptr && unit->IsContentLoaded())
            ::RebuildObjectStructWithUsers(unit, "");
    }
    bool IsProtectedAndNotOverridden(const ObjType& type) override {
        return ::IsProtectedAndNotOverridden(&type);
    }
};

class LockServices final : public ITypeLockServices {
public:
    bool IsProtectedAndNotOverridden(const ObjType& type) override {
        return context.IsProtectedAndNotOverridden(type);
    }
    bool HasPassword(SourceCodeUnit* unit) override { return unit->HasPassword(); }
    int32_t GetProtectionState(SourceCodeUnit* unit) override { return unit->GetOverriddenState(); }
    bool IsClosedOrReleased(SourceCodeUnit* unit) override { return unit->IsClosedOrReleased(); }
    bool UserAllowed(const ObjType& type) override {
        SourceCodeUnit* unit = UnitOf(type);
        return unit != nullptr && unit->UserAllowed(0);
    }
    bool IsPermissionSettingOn() override { return ReadOnlyIfNotReserved(); }
    bool ReservationAllowsChange(SourceCodeUnit* unit) override {
        return unit->GetReservationState() != ReservedByOther;
    }
    bool IsReservedByCurrentUser(SourceCodeUnit* unit) override {
        return unit->GetReservationState() == ReservedByMe;
    }
    int32_t GetProjectState() override { return CurrentProject != nullptr ? CurrentProject->GetState() : 0; }

    UnitContext context;
};

LockServices gLockServices;

} // namespace

void RegisterModelUnitContext() {
    SetModelUnitContext(&gLockServices.context);
    SetTypeLockServices(&gLockServices);
}
