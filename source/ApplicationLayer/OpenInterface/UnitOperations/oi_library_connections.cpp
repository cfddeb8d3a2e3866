#include "source/ApplicationLayer/OpenInterface/UnitOperations/oi_library_connections.h"

#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_name_checks.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/UnitOperations/oi_unit_change_texts.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_connected_libraries.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_helpers.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_lookups.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_storage.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_texts.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/library_conflict_checker.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/controller_hardware.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/version.h"
#include "source/DataLayer/CtrlObjects/ModApplic/versioned_name.h"

#include "runtime/base/list.h"

namespace {

// The library's type classes in the order they are searched: data, function-block, control-module,
// diagram, function and program types.
constexpr int32_t kTypeClassOrder[] = {0, 3, 1, 2, 5, 4};
constexpr int32_t kTypeClasses = 6;

// The name without a version; the version when there was one.
bool SplitLibraryName(const CString& text, CString& name, CVersion& version) {
    name = text;
    if (!IsVersionedName(text))
        return false;
    version = SplitVersionedName(name);
    return true;
}

void ClearUnitInWork(OpenIF* scope) {
    if (scope != nullptr)
        scope->SetUnitInWork(nullptr);
}

// One of the unit's own types uses a type of the library.
bool UnitUsesLibraryTypes(SourceCodeUnit& unit, LibraryUnit& library) {
    TypeDefs* own = unit.GetTypeDefs();
    TypeDefs* offered = library.GetTypeDefs();
    if (own == nullptr || offered == nullptr)
        return false;
    for (int32_t offeredClass : kTypeClassOrder)
        for (void* l = First(offered->GetList(offeredClass)); l != nullptr; l = SuccElem(l))
            for (int32_t ownClass = 0; ownClass < kTypeClasses; ++ownClass)
                for (void* t = First(own->GetList(ownClass)); t != nullptr; t = SuccElem(t))
                    if (static_cast<ObjType*>(t)->UsesType(static_cast<ObjType*>(l)))
                        return true;
    return false;
}

} // namespace

HRESULT ConnectLibrary(OpenIF* scope, SourceCodeUnit* unit, const CString& libraryToConnect) {
    return RunOIOperation<OILibrary>(scope, [&](OILibrary& component) -> HRESULT {
        if (unit == nullptr)
            return FailUnitOperation(component, kOIMsgNoUnit, OI_E_DOESNTEXIST);
        LibraryUnit* library = FindLibraryByName(libraryToConnect);
        if (library == nullptr)
            return FailUnitOperation(component, kOIMsgNoLibrary, OI_E_DOESNTEXIST);
        HRESULT result = CheckUnitChange(component, unit);
        if (FAILED(result))
            return result;
        CString name;
        CVersion version;
        SplitLibraryName(libraryToConnect, name, version);
        version = library->GetVersion();
        if (!IsValidObjectName(name, true) || name.CompareNoCase(unit->GetName()) == 0 ||
            IsSystemLibraryName(name))
            return FailUnitOperation(component, kOIMsgBadLibraryName, OI_E_NAME);
        if (unit->FindLibraryRefByNameAndVersion(name, version) != nullptr) {
            ClearUnitInWork(scope);
            return S_OK;
        }
        LibraryConflictChecker checker;
        checker.Check(unit, library);
        if (checker.HasConflicts()) {
            component.SetResult(E_FAIL);
            component.SetMessage(LibraryConflictText(checker, kOIMsgLibraryNotReplaced));
            return OI_E_PATH;
        }
        unit->AddLibraryReference(library);
        return FinishLibraryReferenceChange(component, *unit);
    });
}

HRESULT DisconnectLibrary(OpenIF* scope, SourceCodeUnit* unit, const CString& libraryToDisconnect) {
    return RunOIOperation<OILibrary>(scope, [&](OILibrary& component) -> HRESULT {
        if (unit == nullptr)
            return FailUnitOperation(component, kOIMsgNoUnit, OI_E_DOESNTEXIST);
        HRESULT result = CheckUnitChange(component, unit);
        if (FAILED(result))
            return result;
        CString name;
        CVersion version;
        const bool versioned = SplitLibraryName(libraryToDisconnect, name, version);
        if (!IsValidObjectName(name, false))
            return FailUnitOperation(component, kOIMsgBadLibraryName, OI_E_NAME);
        LibraryRef* reference = versioned ? unit->FindLibraryRefByNameAndVersion(name, version)
                                          : unit->FindLibraryReference(name);
        if (reference == nullptr)
            return FailUnitOperation(component, kOIMsgNotConnected, OI_E_DOESNTEXIST);
        if (LibraryUnit* library = reference->Resolve()) {
            CheckOIUnitPOUTypes(unit);
            if (UnitUsesLibraryTypes(*unit, *library))
                return FailUnitOperation(component, kOIMsgLibraryTypesUsed, OI_E_INUSE);
        }
        delete reference;
        return FinishLibraryReferenceChange(component, *unit);
    });
}

HRESULT ConnectHardwareLibrary(OpenIF* scope, ControlSystem* controller,
                               const CString& hardwareLibraryToConnect) {
    return RunOIOperation<OIConnectedHWLibraries>(scope, [&](OIConnectedHWLibraries& component) -> HRESULT {
        if (scope != nullptr)
            scope->SetUnitInWork(controller);
        if (controller == nullptr)
            return FailUnitOperation(component, kOIMsgNoController, OI_E_DOESNTEXIST);
        HWLibraryUnit* library = FindHWLibraryByName(hardwareLibraryToConnect);
        if (library == nullptr)
            return FailUnitOperation(component, kOIMsgNoHWLibrary, OI_E_DOESNTEXIST);
        HRESULT result = CheckUnitChange(component, controller);
        if (FAILED(result))
            return result;
        CString name;
        CVersion version;
        SplitLibraryName(hardwareLibraryToConnect, name, version);
        if (!IsValidObjectName(name, true))
            return FailUnitOperation(component, kOIMsgBadHWLibraryName, OI_E_NAME);
        if (controller->FindHWLibraryRef(name, library->GetVersion()) != nullptr) {
            ClearUnitInWork(scope);
            return S_OK;
        }
        if (library->IsBasicLibrary()) {
            ClearUnitInWork(scope);
            return FailUnitOperation(component, kOIMsgHWLibraryConnected, OI_E_ALREADYEXIST);
        }
        if (controller->AddHWLibraryReference(library) == nullptr)
            return FailUnitOperation(component, kOIMsgHWLibraryNotReplaced, OI_E_DOESNTEXIST);
        CString error;
        const HRESULT written = GetOIUnitStorage().WriteRedefinedHWUnits(controller, error);
        if (FAILED(written))
            return FailUnitStorage(component, written, error);
        ReportOIUnitChange(controller);
        return S_OK;
    });
}

HRESULT DisconnectHardwareLibrary(OpenIF* scope, ControlSystem* controller,
                                  const CString& hardwareLibraryToDisconnect) {
    return RunOIOperation<OIConnectedHWLibraries>(scope, [&](OIConnectedHWLibraries& component) -> HRESULT {
        if (scope != nullptr)
            scope->SetUnitInWork(controller);
        if (controller == nullptr)
            return FailUnitOperation(component, kOIMsgNoController, OI_E_DOESNTEXIST);
        HRESULT result = CheckUnitChange(component, controller);
        if (FAILED(result))
            return result;
        CString name;
        CVersion version;
        const bool versioned = SplitLibraryName(hardwareLibraryToDisconnect, name, version);
        if (!IsValidObjectName(name, false))
            return FailUnitOperation(component, kOIMsgBadHWLibraryName, OI_E_NAME);
        HWLibraryRef* reference =
            versioned ? controller->FindHWLibraryRef(name, version) : controller->FindHWLibraryRef(name);
        if (reference == nullptr)
            return FailUnitOperation(component, kOIMsgHWLibraryNotReplaced, OI_E_DOESNTEXIST);
        HWLibraryUnit* library = reference->Resolve();
        if (library != nullptr && IsUsedInController(*library, *controller))
            return FailUnitOperation(component, kOIMsgHWLibraryInUse, OI_E_INUSE);
        delete reference;
        // The controller's document follows at once, as after every other change of its references.
        CString error;
        const HRESULT written = GetOIUnitStorage().WriteUnit(controller, error);
        ReportOIUnitChange(controller);
        return FAILED(written) ? FailUnitStorage(component, written, error) : S_OK;
    });
}
