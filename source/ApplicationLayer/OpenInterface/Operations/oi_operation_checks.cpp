#include "source/ApplicationLayer/OpenInterface/Operations/oi_operation_checks.h"

#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_project_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_stored_units.h"
#include "source/ApplicationLayer/OpenInterface/Lookups/oi_type_lookups.h"
#include "source/ApplicationLayer/OpenInterface/Operations/oi_operation_texts.h"
#include "source/DataLayer/AppObjects/POU/Instances/obj_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"

namespace {

bool IsInstanceOfKind(ObjInst* instance, int32_t kind) {
    switch (kind) {
    case kOIInstControlModule:
        return instance->IsCMInst();
    case kOIInstDiagram:
        return instance->IsDiagramInst();
    case kOIInstFunctionBlock:
        return instance->IsFBInst();
    case kOIInstProgram:
        return instance->IsProgInst();
    default:
        return false;
    }
}

uint32_t NotOfKindText(int32_t kind) {
    switch (kind) {
    case kOIInstControlModule:
        return kOIMsgNotControlModule;
    case kOIInstDiagram:
        return kOIMsgNotDiagram;
    case kOIInstFunctionBlock:
        return kOIMsgNotFunctionBlock;
    default:
        return kOIMsgNotProgram;
    }
}

} // namespace

FileOrganizationUnit* OIUnitOfType(ObjType* type) {
    SourceCodeUnit* unit = type != nullptr ? type->GetSourceCodeUnit() : nullptr;
    return unit != nullptr ? GetOIProjectModel().AsFileOrganizationUnit(unit) : nullptr;
}

// The part that holds the type's reservation: a POU type's own or its unit's.
Reservable* OITypeReservationOwner(ObjType* type) {
    if (type == nullptr)
        return nullptr;
    if (type->IsPOUType())
        if (Reservable* own = static_cast<POUType*>(type)->GetReservationOwner())
            return own;
    FileOrganizationUnit* unit = OIUnitOfType(type);
    return unit != nullptr ? GetOIProjectModel().GetReservable(unit) : nullptr;
}

Reservable* OIInstanceReservationOwner(ObjInst* instance) {
    return OITypeReservationOwner(instance != nullptr ? instance->GetHoldingType() : nullptr);
}

// The storage's failure: the component keeps E_FAIL and the storage's text, the worker returns the
// translated code.
HRESULT OIStorageFailure(OIComponent& component, HRESULT storageCode, const CString& text) {
    component.SetResult(E_FAIL);
    component.SetMessage(text);
    return MapStorageError(storageCode);
}

// The instance of the kind at the path, or null with the path and the kind's text.
ObjInst* OIFindInstanceOfKind(OIComponent& component, const CString& path, int32_t kind) {
    ObjInst* instance = component.FindInstanceByPath(path, kind);
    if (instance == nullptr || !IsInstanceOfKind(instance, kind)) {
        component.SetErrorWithText(OI_E_DOESNTEXIST, path, NotOfKindText(kind));
        return nullptr;
    }
    return instance;
}
