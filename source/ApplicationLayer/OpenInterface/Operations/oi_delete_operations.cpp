#include "source/ApplicationLayer/OpenInterface/Operations/oi_delete_operations.h"

#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_project_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_stored_units.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Lookups/oi_type_lookups.h"
#include "source/ApplicationLayer/OpenInterface/Operations/oi_operation_checks.h"
#include "source/ApplicationLayer/OpenInterface/Operations/oi_operation_texts.h"
#include "source/ApplicationLayer/OpenInterface/Paths/oi_paths.h"
#include "source/DataLayer/AppObjects/POU/Base/change_report.h"
#include "source/DataLayer/AppObjects/POU/Base/model_objects.h"
#include "source/DataLayer/AppObjects/POU/Instances/obj_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/parameter.h"
#include "source/DataLayer/AppObjects/POU/Instances/signal.h"
#include "source/DataLayer/AppObjects/POU/OpenInterface/member_operations.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"

namespace {

// Protection (with the read text, as a deleted type can no longer be shown), the unit's state, the
// reservation of the type's owner and of its unit.
HRESULT CheckTypeDeletable(OIComponent& component, ObjType* type) {
    HRESULT result = component.CheckTypeModifiable(type, false);
    if (FAILED(result))
        return result;
    result = component.CheckReserved(OITypeReservationOwner(type));
    if (FAILED(result))
        return result;
    FileOrganizationUnit* unit = OIUnitOfType(type);
    return unit != nullptr ? component.CheckReserved(GetOIProjectModel().GetReservable(unit)) : S_OK;
}

// The unit named by the path's first item may be changed and is reserved.
HRESULT CheckUnitOfPath(OIComponent& component, FileOrganizationUnit* unit) {
    const HRESULT result = component.CheckUnitModifiable(unit, false);
    return FAILED(result) ? result : component.CheckReserved(GetOIProjectModel().GetReservable(unit));
}

// The storage's tracker writes the types that the change bound again. Its failure counts only when the
// change itself reached the storage: the client hears of the first failure.
HRESULT FinishTypeTracking(OIComponent& component, HRESULT result) {
    CString text;
    const HRESULT tracked = GetOIStoredUnits().FinishTypeTracking(text);
    if (FAILED(tracked) && SUCCEEDED(result)) {
        component.SetResult(E_FAIL);
        component.SetMessage(text);
        return tracked;
    }
    return result;
}

// A type that is not loaded but may be stored: the unit's checks, then the unit's instances (and a
// library's users) are bound again without the type's name.
HRESULT DeleteStoredOnlyType(OIComponent& component, const CString& path) {
    CStringArray items;
    SplitPathItems(path, items);
    OIProjectModel& model = GetOIProjectModel();
    SourceCodeUnit* unit = items.empty() ? nullptr : model.FindSourceCodeUnitByName(items[0]);
    if (unit == nullptr) {
        component.SetErrorCode(OI_E_PATH, kOIMsgBadPath);
        return OI_E_PATH;
    }
    const HRESULT result = CheckUnitOfPath(component, model.AsFileOrganizationUnit(unit));
    if (FAILED(result) || component.IsSourceCodeForm())
        return result;
    const int dot = path.Find('.');
    // The rebuild reads its request as text.
    char request[kIdentLength + 1];
    CStringToIdent(dot >= 0 ? path.Mid(dot + 1) : CString(), request);
    request[kIdentLength] = '\0';
    GetOIStoredUnits().StartTypeTracking();
    model.RebuildObjectStructWithUsers(unit, request);
    return FinishTypeTracking(component, S_OK);
}

HRESULT DeleteTypeOfKind(OpenIF* scope, OIComponent& component, const CString& path, int32_t kind) {
    ObjType* type = component.FindObjTypeOfKind(path, kind);
    if (type == nullptr) {
        if (component.GetResult() == OI_E_DOESNTEXIST && scope != nullptr && GetOIStoredUnits().IsAttached())
            return DeleteStoredOnlyType(component, path);
        return component.GetResult();
    }
    HRESULT result = CheckTypeDeletable(component, type);
    if (FAILED(result))
        return result;
    if (GetOIStoredUnits().IsTypeInUse(type)) {
        component.SetErrorCode(OI_E_INUSE, kOIMsgTypeInUse);
        return OI_E_INUSE;
    }
    if (scope != nullptr)
        scope->SetObjectInWork(nullptr);
    OIStoredUnits& stored = GetOIStoredUnits();
    CString text;
    const HRESULT deleted = stored.DeleteStoredType(type, text);
    result = FAILED(deleted) ? OIStorageFailure(component, deleted, text) : S_OK;
    const bool tracking = !component.IsSourceCodeForm();
    if (tracking)
        stored.StartTypeTracking();
    // The model follows the storage also when the storage failed: the type is gone for the client.
    ::DeleteType(type);
    return tracking ? FinishTypeTracking(component, result) : result;
}

template <class Component> HRESULT RunTypeDelete(OpenIF* scope, const CString& path, int32_t kind) {
    return RunOIOperation<Component>(
        scope, [&](Component& component) { return DeleteTypeOfKind(scope, component, path, kind); });
}

// A program or diagram that is not loaded: the application's checks, then its stored document is
// written again without it.
HRESULT DeleteStoredOnlyInstance(OIComponent& component, const CString& path, HRESULT lookup) {
    CStringArray items;
    SplitPathItems(path, items);
    OIProjectModel& model = GetOIProjectModel();
    SourceCodeUnit* application = items.empty() ? nullptr : model.FindApplicationByName(items[0]);
    if (application == nullptr)
        return lookup;
    FileOrganizationUnit* unit = model.AsFileOrganizationUnit(application);
    HRESULT result = CheckUnitOfPath(component, unit);
    if (FAILED(result))
        return result;
    CString text;
    result = GetOIStoredUnits().WriteStoredUnit(unit, text);
    return FAILED(result) ? OIStorageFailure(component, result, text) : S_OK;
}

HRESULT DeleteStoredInstance(OpenIF* scope, OIComponent& component, const CString& path, int32_t kind,
                             bool single) {
    ObjInst* instance = OIFindInstanceOfKind(component, path, kind);
    if (instance == nullptr) {
        const bool storedOnly = kind == kOIInstDiagram || kind == kOIInstProgram;
        if (storedOnly && scope != nullptr && GetOIStoredUnits().IsAttached())
            return DeleteStoredOnlyInstance(component, path, component.GetResult());
        return component.GetResult();
    }
    ObjType* owner = instance->GetHoldingType();
    HRESULT result = S_OK;
    if (kind == kOIInstControlModule) {
        if (owner == nullptr) {
            component.SetErrorCode(OI_E_PATH, kOIMsgBadPath);
            return OI_E_PATH;
        }
        ObjType* type = instance->GetType();
        if (single && (type == nullptr || !type->IsSingleModType())) {
            component.SetErrorCode(OI_E_PATH, kOIMsgNotSingleModule);
            return OI_E_PATH;
        }
    }
    if (kind == kOIInstDiagram) {
        result = CheckTypeDeletable(component, instance->GetType());
    } else {
        result = component.CheckInstanceModifiable(instance);
        if (SUCCEEDED(result))
            result = component.CheckReserved(OIInstanceReservationOwner(instance));
    }
    if (FAILED(result))
        return result;
    CString text;
    const HRESULT stored = GetOIStoredUnits().DeleteStoredInstance(instance, kind, text);
    result = FAILED(stored) ? OIStorageFailure(component, stored, text) : S_OK;
    DeleteMember(instance, true);
    return result;
}

template <class Component>
HRESULT RunStoredInstanceDelete(OpenIF* scope, const CString& path, int32_t kind, bool single = false) {
    return RunOIOperation<Component>(scope, [&](Component& component) {
        return DeleteStoredInstance(scope, component, path, kind, single);
    });
}

// An instance inside a type, or a parameter or variable: the owner's checks, then the model alone.
HRESULT DeleteMemberInstance(OpenIF* scope, OIComponent& component, ObjInst* member) {
    if (scope != nullptr) {
        scope->SetObjectInWork(member->GetHoldingType());
        scope->SetUnitInWork(nullptr);
    }
    HRESULT result = component.CheckInstanceModifiable(member);
    if (SUCCEEDED(result))
        result = component.CheckReserved(OIInstanceReservationOwner(member));
    if (FAILED(result))
        return result;
    DeleteMember(member, true);
    return S_OK;
}

template <class Component> HRESULT RunInstanceInTypeDelete(OpenIF* scope, const CString& path, int32_t kind) {
    return RunOIOperation<Component>(scope, [&](Component& component) -> HRESULT {
        ObjInst* instance = OIFindInstanceOfKind(component, path, kind);
        return instance != nullptr ? DeleteMemberInstance(scope, component, instance) : component.GetResult();
    });
}

} // namespace

HRESULT DeleteDataType(OpenIF* scope, const CString& dataTypePath) {
    return RunTypeDelete<OIDataType>(scope, dataTypePath, kIdClassData);
}

HRESULT DeleteControlModuleType(OpenIF* scope, const CString& controlModuleTypePath) {
    return RunTypeDelete<OIControlModuleType>(scope, controlModuleTypePath, kIdClassCM);
}

HRESULT DeleteDiagramType(OpenIF* scope, const CString& diagramTypePath) {
    return RunTypeDelete<OIReusableDiagramType>(scope, diagramTypePath, kIdClassDiagram);
}

HRESULT DeleteFunctionBlockType(OpenIF* scope, const CString& functionBlockTypePath) {
    return RunTypeDelete<OIFunctionBlockType>(scope, functionBlockTypePath, kIdClassFB);
}

HRESULT DeleteControlModule(OpenIF* scope, const CString& controlModulePath) {
    return RunStoredInstanceDelete<OIControlModule>(scope, controlModulePath, kOIInstControlModule);
}

HRESULT DeleteSingleControlModule(OpenIF* scope, const CString& singleControlModulePath) {
    return RunStoredInstanceDelete<OISingleControlModule>(scope, singleControlModulePath,
                                                          kOIInstControlModule, true);
}

HRESULT DeleteDiagram(OpenIF* scope, const CString& diagramPath) {
    return RunStoredInstanceDelete<OIDiagram>(scope, diagramPath, kOIInstDiagram);
}

HRESULT DeleteProgram(OpenIF* scope, const CString& programPath) {
    return RunStoredInstanceDelete<OIProgram>(scope, programPath, kOIInstProgram);
}

HRESULT DeleteDiagramInstance(OpenIF* scope, const CString& diagramInstancePath) {
    return RunInstanceInTypeDelete<OIDiagramInstance>(scope, diagramInstancePath, kOIInstDiagram);
}

HRESULT DeleteFunctionBlock(OpenIF* scope, const CString& functionBlockPath) {
    return RunInstanceInTypeDelete<OIFunctionBlock>(scope, functionBlockPath, kOIInstFunctionBlock);
}

HRESULT DeleteParameter(OpenIF* scope, int32_t typeOfParameter, const CString& parameterPath) {
    return RunOIOperation<OIParameter>(scope, [&](OIParameter& component) -> HRESULT {
        ObjInst* parameter = component.FindParameterByPath(typeOfParameter, parameterPath);
        return parameter != nullptr ? DeleteMemberInstance(scope, component, parameter)
                                    : component.GetResult();
    });
}

HRESULT DeleteVariable(OpenIF* scope, int32_t typeOfVariable, const CString& variablePath) {
    return RunOIOperation<OIVariable>(scope, [&](OIVariable& component) -> HRESULT {
        ObjInst* variable = component.FindVariableByPath(typeOfVariable, variablePath);
        return variable != nullptr ? DeleteMemberInstance(scope, component, variable) : component.GetResult();
    });
}

HRESULT DeleteSignal(OpenIF* scope, int32_t typeOfSignal, const CString& signalName,
                     const CString& pathToParent) {
    return RunOIOperation<OISignal>(scope, [&](OISignal& component) -> HRESULT {
        ObjType* parent = component.FindObjTypeByPath(pathToParent);
        if (parent == nullptr)
            return component.GetResult();
        if (scope != nullptr)
            scope->SetObjectInWork(parent);
        Signal* signal = nullptr;
        if (typeOfSignal == 0 && parent->IsPOUType())
            for (Signal* s = static_cast<POUType*>(parent)->FirstSignal(); s != nullptr && signal == nullptr;
                 s = static_cast<Signal*>(SuccElem(s)))
                if (s->GetName().CompareNoCase(signalName) == 0)
                    signal = s;
        if (signal == nullptr) {
            component.SetErrorWithText(OI_E_DOESNTEXIST, signalName, kOIMsgNotFoundSuffix);
            return OI_E_DOESNTEXIST;
        }
        HRESULT result = component.CheckSignalModifiable(signal);
        if (SUCCEEDED(result))
            result = component.CheckReserved(OITypeReservationOwner(signal->GetHoldingType()));
        if (FAILED(result))
            return result;
        ::DeleteSignal(signal, true);
        return S_OK;
    });
}

HRESULT DeleteCodeBlock(OpenIF* scope, const CString& codeBlockPath) {
    return RunOIOperation<OICodeBlock>(scope, [&](OICodeBlock& component) -> HRESULT {
        CodeBlockType* block = component.FindCodeBlockByPath(codeBlockPath);
        if (block == nullptr)
            return component.GetResult();
        CString ownerPath = codeBlockPath;
        PopLastPathItem(ownerPath);
        ObjType* owner = component.FindObjTypeByPath(ownerPath);
        if (scope != nullptr)
            scope->SetObjectInWork(owner);
        HRESULT result = component.CheckTypeModifiable(owner, true);
        if (SUCCEEDED(result))
            result = component.CheckReserved(OITypeReservationOwner(owner));
        if (FAILED(result))
            return result;
        ReportChange(owner, kChangeEdit);
        TakeOut(block);
        DeleteHeapObject(block);
        return S_OK;
    });
}
