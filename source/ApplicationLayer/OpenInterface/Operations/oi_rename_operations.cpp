#include "source/ApplicationLayer/OpenInterface/Operations/oi_rename_operations.h"

#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_project_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_storage_services.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_stored_units.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Lookups/oi_hardware_model.h"
#include "source/ApplicationLayer/OpenInterface/Lookups/oi_type_lookups.h"
#include "source/ApplicationLayer/OpenInterface/Operations/oi_operation_checks.h"
#include "source/ApplicationLayer/OpenInterface/Operations/oi_operation_texts.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_storage.h"
#include "source/DataLayer/AppObjects/POU/Base/change_report.h"
#include "source/DataLayer/AppObjects/POU/Base/ident_equal.h"
#include "source/DataLayer/AppObjects/POU/Base/model_callbacks.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block.h"
#include "source/DataLayer/AppObjects/POU/Instances/obj_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/AppObjects/POU/Queries/small_operations.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/InitValues/is_data_collection.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_settings.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"

#include <vector>

namespace {

// An identifier of 1 to 32 characters.
bool IsNewNameValid(const CString& name) {
    return !name.IsEmpty() && name.GetLength() <= 32 && IsValidIdentifierText(name.GetString());
}

HRESULT RefuseName(OIComponent& component) {
    component.SetErrorCode(OI_E_NAME, kOIMsgBadName);
    return OI_E_NAME;
}

// Instances name their types: a library's users bind theirs again, then the type's own unit; each is
// checked as on opening and shown changed.
void RefreshTypeUsers(OIProjectModel& model, SourceCodeUnit* unit) {
    static const char kAllTypes[] = "*                   ";
    std::vector<SourceCodeUnit*> units = model.GetLibraryUsers(unit);
    units.push_back(unit);
    for (SourceCodeUnit* user : units) {
        model.RebuildObjectStruct(user, kAllTypes);
        FileOrganizationUnit* changed = model.AsFileOrganizationUnit(user);
        CheckOIUnitPOUTypes(changed);
        ReportOIUnitChange(changed);
    }
}

HRESULT RenameTypeOfKind(OIComponent& component, const CString& path, const CString& newName, int32_t kind) {
    ObjType* type = component.FindObjTypeOfKind(path, kind);
    if (type == nullptr)
        return component.GetResult();
    HRESULT result = component.CheckTypeModifiable(type, false);
    if (SUCCEEDED(result))
        result = component.CheckReserved(OITypeReservationOwner(type));
    if (FAILED(result))
        return result;
    OIProjectModel& model = GetOIProjectModel();
    SourceCodeUnit* unit = type->GetSourceCodeUnit();
    OIStoredUnits& stored = GetOIStoredUnits();
    CString text;
    if (type->IsPOUType() && unit != nullptr && !model.IsApplication(unit)) {
        bool used = false;
        result = stored.IsTypeUsedElsewhere(type, used, text);
        if (FAILED(result))
            return OIStorageFailure(component, result, text);
        if (used) {
            component.SetErrorCode(OI_E_INUSE, kOIMsgTypeUsedElsewhere);
            return OI_E_INUSE;
        }
    }
    if (!IsNewNameValid(newName))
        return RefuseName(component);
    char ident[kIdentLength];
    TextToIdent(ident, newName.GetString());
    if (!IdentEqual(ident, type->OwnIdent()) && unit != nullptr &&
        model.FindObjTypeLocal(unit, ident, kind) != nullptr) {
        component.SetErrorCode(OI_E_ALREADYEXIST, kOIMsgNameInUse);
        return OI_E_ALREADYEXIST;
    }
    const CString oldName = type->GetName();
    if (!RenameType(*type, newName.GetString(), true))
        return RefuseName(component);
    if (TypeDefs* container = unit != nullptr ? model.GetTypeDefs(unit) : nullptr)
        container->Renamed(type, oldName.GetString());
    if (unit != nullptr)
        RefreshTypeUsers(model, unit);
    result = stored.RenameStoredType(type, oldName, text);
    return FAILED(result) ? OIStorageFailure(component, result, text) : S_OK;
}

template <class Component>
HRESULT RunTypeRename(OpenIF* scope, const CString& path, const CString& newName, int32_t kind) {
    return RunOIOperation<Component>(
        scope, [&](Component& component) { return RenameTypeOfKind(component, path, newName, kind); });
}

// A controller that hardware connections or link tables of the renamed instance name must be reserved by
// the user while the project asks for reservations; names of hardware units and of link tables, and
// names of no controller, are passed over.
HRESULT CheckReferencedControllersReserved(OIComponent& component, const std::vector<CString>& names) {
    if (!ReadOnlyIfNotReserved())
        return S_OK;
    CString hardwareLabel, accessLabel;
    LoadOIText(kOITextHardwareReference, hardwareLabel);
    LoadOIText(kOITextAccessVariableReference, accessLabel);
    OIProjectModel& model = GetOIProjectModel();
    OIStorageServices& storage = GetOIStorageServices();
    for (const CString& name : names) {
        if ((!hardwareLabel.IsEmpty() && name.Find(hardwareLabel.GetString()) >= 0) ||
            (!accessLabel.IsEmpty() && name.Find(accessLabel.GetString()) >= 0))
            continue;
        ControlSystem* controller = model.FindControllerByName(name);
        if (controller == nullptr)
            continue;
        FileOrganizationUnit* unit = controller;
        storage.RefreshReservationState(unit);
        if (storage.GetReservationState(model.GetReservable(unit)) != OIReservationState::ReservedByMe) {
            component.SetResult(E_FAIL);
            CString text;
            LoadOIText(kOIMsgNotReserved, text);
            component.SetMessage(text);
            return OI_E_RESERVATION;
        }
    }
    return S_OK;
}

// The unit's name and the rest of a full instance path; false for a path of one item.
bool SplitUnitPath(const CString& fullPath, CString& unitName, CString& rest) {
    const int dot = fullPath.Find('.');
    if (dot <= 0)
        return false;
    unitName = fullPath.Left(dot);
    rest = fullPath.Mid(dot + 1);
    return !rest.IsEmpty();
}

// The name is taken by another member or instance of the owner.
bool IsNameTakenInOwner(ObjType* owner, ObjInst* instance, const char* ident) {
    if (owner == nullptr || !owner->IsPOUType())
        return false;
    ObjInst* other = owner->FindMember(ident);
    return other != nullptr && other != instance;
}

HRESULT RenameInstanceOfKind(OIComponent& component, const CString& path, const CString& newName,
                             int32_t kind) {
    ObjInst* instance = OIFindInstanceOfKind(component, path, kind);
    if (instance == nullptr)
        return component.GetResult();
    ObjType* owner = instance->GetHoldingType();
    HRESULT result = component.CheckInstanceModifiable(instance);
    if (SUCCEEDED(result))
        result = component.CheckReserved(OIInstanceReservationOwner(instance));
    if (FAILED(result))
        return result;
    if (!IsNewNameValid(newName))
        return RefuseName(component);
    char ident[kIdentLength];
    TextToIdent(ident, newName.GetString());
    if (!IdentEqual(ident, instance->OwnIdent()) && IsNameTakenInOwner(owner, instance, ident)) {
        component.SetErrorCode(OI_E_ALREADYEXIST, kOIMsgNameInUse);
        return OI_E_ALREADYEXIST;
    }
    // Hardware connections and link tables name the instance's variables by their path in the unit. The
    // controllers that hold them are collected, checked and read again from the storage before the model
    // changes; the references follow the new name after it.
    OIProjectModel& model = GetOIProjectModel();
    OIStoredUnits& stored = GetOIStoredUnits();
    CString text;
    const CString oldName = instance->GetName();
    const CString oldPath = owner != nullptr ? model.GetFullTypePath(owner) + "." + oldName : CString();
    CString unitName, oldRest;
    std::vector<CString> references;
    const bool referenced = SplitUnitPath(oldPath, unitName, oldRest);
    if (referenced) {
        if (!GetOIHardwareModel().CollectVariableReferences(unitName, oldRest, references)) {
            component.SetErrorCode(E_FAIL, kOIMsgReferencesNotCollected);
            return E_FAIL;
        }
        if (model.IsReadOnlyIfNotReserved()) {
            result = CheckReferencedControllersReserved(component, references);
            if (FAILED(result))
                return result;
        }
        result = references.empty() ? S_OK : stored.RefreshControllers(references, text);
        if (FAILED(result))
            return OIStorageFailure(component, result, text);
    }
    if (!RenameChecked(*instance, newName.GetString())) {
        component.SetErrorCode(OI_E_ALREADYEXIST, kOIMsgNameInUse);
        return OI_E_ALREADYEXIST;
    }
    if (owner != nullptr && owner->IsDiagramType() && owner->IsPOUType())
        for (CodeBlockType* block = static_cast<POUType*>(owner)->FirstCodeBlock(); block != nullptr;
             block = static_cast<CodeBlockType*>(SuccElem(block)))
            block->RenameReferences(oldName.GetString(), instance->GetName().GetString());
    ObjType* type = instance->GetType();
    const bool single = type != nullptr && !type->IsReusable() && type->GetSingleInstance() == instance;
    if (single)
        ReportChange(type, kChangeEdit);
    // A program, or a diagram with a single type, is stored under its own name.
    const bool storedByName = instance->IsProgInst() || (instance->IsDiagramInst() && single);
    if (!storedByName && owner != nullptr)
        ReportChange(owner, kChangeEdit);
    if (referenced) {
        CString newUnit, newRest;
        if (SplitUnitPath(model.GetFullTypePath(owner) + "." + instance->GetName(), newUnit, newRest))
            GetOIHardwareModel().RenameVariableReferences(unitName, oldRest + ".", newRest + ".");
    }
    // The application's initial values of an instance held directly by its single or root type follow
    // the instance to its new name.
    if (!storedByName && owner != nullptr && owner->IsPOUType() &&
        GetOIProjectModel().IsApplication(owner->GetSourceCodeUnit()))
        if (ISDataCollection* values = static_cast<POUType*>(owner)->GetInitValues()) {
            bool moved = false;
            values->RenamePrefix(oldName, instance->GetName(), moved);
            if (moved)
                ReportChange(owner, kChangeEdit);
        }
    if (storedByName)
        result = stored.RenameStoredType(type, oldName, text);
    else if (single && owner != nullptr && owner->IsSingleModType())
        result = stored.WriteStoredType(type, text);
    if (SUCCEEDED(result) && !storedByName && owner != nullptr)
        result = stored.WriteStoredType(owner, text);
    if (SUCCEEDED(result) && !references.empty())
        result = stored.WriteReferencedUnits(references, text);
    return FAILED(result) ? OIStorageFailure(component, result, text) : S_OK;
}

template <class Component>
HRESULT RunInstanceRename(OpenIF* scope, const CString& path, const CString& newName, int32_t kind) {
    return RunOIOperation<Component>(
        scope, [&](Component& component) { return RenameInstanceOfKind(component, path, newName, kind); });
}

} // namespace

HRESULT RenameDataType(OpenIF* scope, const CString& typePath, const CString& newName) {
    return RunTypeRename<OIDataType>(scope, typePath, newName, kIdClassData);
}

HRESULT RenameControlModuleType(OpenIF* scope, const CString& typePath, const CString& newName) {
    return RunTypeRename<OIControlModuleType>(scope, typePath, newName, kIdClassCM);
}

HRESULT RenameDiagramType(OpenIF* scope, const CString& typePath, const CString& newName) {
    return RunTypeRename<OIReusableDiagramType>(scope, typePath, newName, kIdClassDiagram);
}

HRESULT RenameFunctionBlockType(OpenIF* scope, const CString& typePath, const CString& newName) {
    return RunTypeRename<OIFunctionBlockType>(scope, typePath, newName, kIdClassFB);
}

HRESULT RenameControlModule(OpenIF* scope, const CString& instancePath, const CString& newName) {
    return RunInstanceRename<OIControlModule>(scope, instancePath, newName, kOIInstControlModule);
}

HRESULT RenameDiagram(OpenIF* scope, const CString& instancePath, const CString& newName) {
    return RunInstanceRename<OIDiagram>(scope, instancePath, newName, kOIInstDiagram);
}

HRESULT RenameDiagramInstance(OpenIF* scope, const CString& instancePath, const CString& newName) {
    return RunInstanceRename<OIDiagramInstance>(scope, instancePath, newName, kOIInstDiagram);
}

HRESULT RenameFunctionBlock(OpenIF* scope, const CString& instancePath, const CString& newName) {
    return RunInstanceRename<OIFunctionBlock>(scope, instancePath, newName, kOIInstFunctionBlock);
}

HRESULT RenameProgram(OpenIF* scope, const CString& instancePath, const CString& newName) {
    return RunInstanceRename<OIProgram>(scope, instancePath, newName, kOIInstProgram);
}
