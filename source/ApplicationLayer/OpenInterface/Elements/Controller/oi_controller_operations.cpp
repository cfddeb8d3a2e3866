#include "source/ApplicationLayer/OpenInterface/Elements/Controller/oi_controller_operations.h"

#include "runtime/base/list.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Controller/oi_controller.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_name_checks.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_project_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts_hardware.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/UnitOperations/oi_insert_operations.h"
#include "source/ApplicationLayer/OpenInterface/UnitOperations/oi_unit_operation_helpers.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_helpers.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_lookups.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_storage.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_topology.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/controller_hardware.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/CtrlObjects/ModApplic/version.h"
#include "source/DataLayer/CtrlObjects/ModApplic/versioned_name.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"

namespace {

constexpr uint32_t kOIMsgControllerNotRenamed = 21049;
constexpr uint32_t kOIMsgControllerNameTaken = 21057;
constexpr uint32_t kOIMsgSecondLoopCheckController = 21060;
constexpr uint32_t kOIMsgControllerExists = 21072;
constexpr uint32_t kOIMsgNoControllerLibrary = 21617;
constexpr char kLoopCheckTypeName[] = "Loop Check Controller";

HWType* FindTypeWhere(HWLibraryUnit& library, bool (*matches)(const HWType&, const CString&),
                      const CString& wanted) {
    for (void* e = First(library.HWTypeList()); e != nullptr; e = SuccElem(e))
        if (matches(*static_cast<HWType*>(e), wanted))
            return static_cast<HWType*>(e);
    return nullptr;
}

bool NameMatches(const HWType& type, const CString& name) {
    return type.GetName().CompareNoCase(name.GetString()) == 0;
}

bool IdentityMatches(const HWType& type, const CString& identity) {
    return type.GetTypeIdentifier().CompareNoCase(identity.GetString()) == 0;
}

bool IsHighIntegrityTypeName(const CString& name) {
    const int at = name.Find(" HI");
    return at >= 0 && at == name.GetLength() - 3;
}

// A processor may sit under the controller type only when the type's information lists it.
bool IsAllowedUnder(const HWType& controllerType, const HWType& processor) {
    IHWTypeInfo* parent = controllerType.GetHWTypeInfo();
    IHWTypeInfo* child = processor.GetHWTypeInfo();
    return parent != nullptr && child != nullptr &&
           CHWDTopology::GetInstance()->IsSubUnitAllowed(parent, child, nullptr);
}

bool HasLoopCheckController(const Project& project) {
    for (ControlSystem* controller = project.FirstControlSystem(); controller != nullptr;
         controller = static_cast<ControlSystem*>(controller->NextInList()))
        if (GetControllerHardwareTypeId(*controller) == kLoopCheckControllerTypeId)
            return true;
    return false;
}

// The project itself may change: it is reserved by the user, or nobody holds it and unreserved
// units are not read-only. Passes in the storage's mode.
HRESULT CheckProjectReserved(OIComponent& component) {
    return component.CheckReserved(GetOIProjectModel().GetReservable(CurrentProject));
}

HRESULT NewControllerWorker(OIComponent& component, const CString& givenName, const CString& typeText,
                            const CString& guidText, const CString& templateName) {
    OIProjectModel& model = GetOIProjectModel();
    if (!component.IsSourceCodeForm() && IsProjectLoaded() && model.HasAccessControl() &&
        !model.UserAllowed(model.GetProject(), 0))
        return FailUnitOperation(component, kOIMsgNoPermission, E_ACCESSDENIED);
    if (!IsProjectLoaded())
        return FailUnitOperation(component, kOIMsgNoObject, E_POINTER);
    HRESULT result = CheckProjectReserved(component);
    if (FAILED(result))
        return result;
    CString name = givenName;
    if (IsVersionedName(name))
        SplitVersionedName(name);
    if (model.FindControllerByName(name) != nullptr)
        return FailUnitOperation(component, kOIMsgControllerExists, OI_E_ALREADYEXIST);
    if (!IsValidObjectName(name))
        return FailUnitOperation(component, kOIMsgBadControllerName, OI_E_NAME);
    const CString directory = CurrentProject->GetDirectory();

    CString typeName, processorName;
    SplitControllerTypeText(typeText, typeName, processorName);
    if (typeName == kLoopCheckTypeName && HasLoopCheckController(*CurrentProject))
        return FailUnitOperation(component, kOIMsgSecondLoopCheckController, OI_E_MAXNOEXCEEDED);
    const CString basicName = BasicHWLibraryForType(typeName);
    HWLibraryUnit* basic = FindHWLibraryByName(basicName);
    if (basic == nullptr &&
        FAILED(InsertHardwareLibrary(component.GetScope(), CString("HWLibraries:\\") + basicName)))
        return FailUnitOperation(component, kOIMsgNoControllerLibrary, OI_E_OPEN);
    HWLibraryUnit* library = !templateName.IsEmpty() ? FindHWLibraryByName(templateName) : basic;
    if (library == nullptr)
        library = FindHWLibraryByName(basicName);
    if (library == nullptr)
        return FailUnitOperation(component, kOIMsgNoControllerLibrary, OI_E_OPEN);

    HWType* controllerType = FindTypeWhere(*library, NameMatches, typeName);
    if (controllerType == nullptr)
        return FailUnitOperation(component, kOIMsgHWTypeNotPlaceable, OI_E_TYPE);
    HWType* processor = nullptr;
    if (!processorName.IsEmpty()) {
        processor = FindTypeWhere(*library, NameMatches, processorName);
        if (processor == nullptr)
            return FailUnitOperation(component, kOIMsgBadHWType, OI_E_TYPE);
        if (!IsAllowedUnder(*controllerType, *processor))
            return FailUnitOperation(component, kOIMsgHWTypeNotPlaceable, OI_E_TYPE);
    } else {
        processor = DefaultProcessorType(*library, *controllerType);
    }

    GUID guid{};
    ParseGuidText(guidText, guid);
    CString error;
    OpenIF* scope = component.GetScope();
    const HRESULT stored =
        scope != nullptr && scope->IsCopyMode()
            ? GetOIUnitStorage().PasteController(name, guid, controllerType, error)
            : GetOIUnitStorage().CreateController(name, directory, guid, controllerType, processor, error);
    return FAILED(stored) ? FailUnitStorage(component, stored, error) : S_OK;
}

HRESULT RenameControllerWorker(OIComponent& component, const CString& name, const CString& newName) {
    OIProjectModel& model = GetOIProjectModel();
    ControlSystem* controller = model.FindControllerByName(name);
    if (controller == nullptr)
        return FailUnitOperation(component, kOIMsgNoController, OI_E_DOESNTEXIST);
    HRESULT result = CheckControllerChangeable(component, controller);
    if (FAILED(result))
        return result;
    if (!IsProjectLoaded())
        return FailUnitOperation(component, kOIMsgNoObject, E_POINTER);
    result = CheckProjectReserved(component);
    if (FAILED(result))
        return result;
    result = component.CheckReserved(model.GetReservable(controller));
    if (FAILED(result))
        return result;
    if (!IsValidObjectName(newName))
        return FailUnitOperation(component, kOIMsgBadControllerName, OI_E_NAME);
    if (controller->GetName().CompareNoCase(newName.GetString()) != 0 &&
        model.FindControllerByName(newName) != nullptr)
        return FailUnitOperation(component, kOIMsgControllerNameTaken, OI_E_SAVE);

    return RenameUnitInModelAndStorage(component, *controller, newName, kOIMsgControllerNotRenamed);
}

} // namespace

void SplitControllerTypeText(const CString& text, CString& typeName, CString& processorName) {
    const int stop = text.Find('.');
    typeName = stop >= 0 ? text.Left(stop) : text;
    processorName = stop >= 0 ? text.Mid(stop + 1) : CString();
}

CString BasicHWLibraryForType(const CString& typeName) {
    if (IsHighIntegrityTypeName(typeName))
        return "BasicHIHwLib";
    if (typeName == kLoopCheckTypeName)
        return "LoopCheckHwLib";
    return "BasicHwLib";
}

HWType* DefaultProcessorType(HWLibraryUnit& library, const HWType& controllerType) {
    const CString& identity = controllerType.GetTypeIdentifier();
    const char* processor = nullptr;
    if (identity == "256901120")
        processor = "37761802";
    else if (identity == "258998272")
        processor = "35661569";
    else if (identity == "260046848")
        processor = "35661572";
    return processor != nullptr ? FindTypeWhere(library, IdentityMatches, processor) : nullptr;
}

HRESULT NewController(OpenIF* scope, const CString& name, const CString& controllerType, const CString&,
                      const CString& guidText, const CString& templateName) {
    return RunOIOperation<OIController>(scope, [&](OIController& component) {
        return NewControllerWorker(component, name, controllerType, guidText, templateName);
    });
}

HRESULT RenameController(OpenIF* scope, const CString& name, const CString& newName) {
    return RunOIOperation<OIController>(
        scope, [&](OIController& component) { return RenameControllerWorker(component, name, newName); });
}
