#include "source/ApplicationLayer/OpenInterface/UnitOperations/oi_unit_operation_helpers.h"

#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_project_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_helpers.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/CtrlObjects/ModApplic/version.h"
#include "source/DataLayer/CtrlObjects/ModApplic/versioned_name.h"

HRESULT CheckProjectChange(OIComponent& component) {
    HRESULT result = component.CheckProjectPermission();
    if (FAILED(result))
        return result;
    if (!IsProjectLoaded())
        return FailUnitOperation(component, kOIMsgNoObject, E_POINTER);
    return component.CheckReserved(GetOIProjectModel().GetReservable(CurrentProject));
}

ApplicationUnit* FindProjectApplication(const CString& name) {
    if (CurrentProject == nullptr)
        return nullptr;
    if (!IsVersionedName(name))
        return CurrentProject->GetApplication(name);
    CString plain = name;
    const CVersion version = SplitVersionedName(plain);
    return CurrentProject->FindApplicationByNameAndVersion(plain, version);
}

ControlSystem* FindProjectController(const CString& name) {
    if (CurrentProject == nullptr)
        return nullptr;
    if (!IsVersionedName(name))
        return CurrentProject->GetControlSystem(name);
    CString plain = name;
    const CVersion version = SplitVersionedName(plain);
    return CurrentProject->FindControlSystemByNameAndVersion(plain, version);
}
