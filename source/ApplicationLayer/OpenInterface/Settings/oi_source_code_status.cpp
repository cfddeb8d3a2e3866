#include "source/ApplicationLayer/OpenInterface/Settings/oi_source_code_status.h"

#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Hardware/oi_hw_unit.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_task_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if_error.h"
#include "source/ApplicationLayer/OpenInterface/Paths/oi_paths.h"
#include "source/ApplicationLayer/OpenInterface/Settings/oi_settings_texts.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_lookups.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_storage.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_texts.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/project.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

namespace {

// Texts that name the kind of a missing object before its name.
constexpr uint32_t kOIMsgApplicationPrefix = 21021;
constexpr uint32_t kOIMsgControllerPrefix = 21022;
constexpr uint32_t kOIMsgTaskPrefix = 21024;
constexpr uint32_t kOIMsgInstancePrefix = 21018;
constexpr uint32_t kOIMsgHWUnitNotFound = 21012;

[[noreturn]] void ThrowBadPath() {
    throw OpenIFError(OI_E_PATH, kOIMsgBadPath);
}

[[noreturn]] void ThrowMissing(uint32_t prefix, const CString& name) {
    throw OpenIFError(OI_E_DOESNTEXIST, prefix, name, kOIMsgNotFoundSuffix);
}

// Objects the model keeps no status for yet: refused, so that nothing is reported marked that was not.
[[noreturn]] void ThrowNoStatusHolder(const char* what) {
    throw OpenIFError(E_NOTIMPL, 0, CString(what) + " keep no source-code status.", 0);
}

void MarkUnit(FileOrganizationUnit* unit, int32_t status) {
    unit->SetSourceCodeStatus(status);
    ReportOIUnitChange(unit);
}

bool SameName(const CString& a, const CString& b) {
    return a.CompareNoCase(b) == 0;
}

// The type of the unit named by the whole rest, as one identifier.
ObjType* FindLocalType(SourceCodeUnit* unit, const CString& kind, const CString& name) {
    char ident[kIdentLength];
    if (!TextToIdentFits(name.GetString(), ident))
        return nullptr;
    if (kind == "DataTypes")
        return unit->FindDataType(ident);
    if (kind == "FunctionBlockTypes")
        return unit->FindFBType(ident);
    if (kind == "DiagramTypes")
        return unit->FindDiagramType(ident);
    return unit->FindCMType(ident);
}

// Item by item through control-module instances whose types are single control-module types.
ObjType* WalkSingleTypePath(POUType* type, CString rest) {
    while (!rest.IsEmpty()) {
        const CString name = PopFirstPathItem(rest);
        CMInst* found = nullptr;
        for (CMInst* instance = type->FirstCMInst(); instance != nullptr && found == nullptr;
             instance = static_cast<CMInst*>(SuccElem(instance)))
            if (SameName(instance->GetName(), name))
                found = instance;
        if (found == nullptr)
            ThrowMissing(kOIMsgInstancePrefix, name);
        ObjType* single = found->GetType();
        if (single == nullptr || !single->IsSingleModType())
            throw OpenIFError(OI_E_DOESNTEXIST, kOIMsgNoType);
        type = static_cast<POUType*>(single);
    }
    return type;
}

ObjType* WalkTypePath(SourceCodeUnit* unit, CString rest) {
    const CString kind = PopFirstPathItem(rest);
    if (kind != "DataTypes" && kind != "FunctionBlockTypes" && kind != "DiagramTypes" &&
        kind != "ControlModuleTypes")
        ThrowBadPath();
    if (rest.IsEmpty())
        ThrowBadPath();
    if (kind != "ControlModuleTypes") {
        ObjType* type = FindLocalType(unit, kind, rest);
        if (type == nullptr)
            throw OpenIFError(OI_E_DOESNTEXIST, kOIMsgNoType);
        return type;
    }
    const CString name = PopFirstPathItem(rest);
    ObjType* type = FindLocalType(unit, kind, name);
    if (type == nullptr || !type->IsPOUType())
        throw OpenIFError(OI_E_DOESNTEXIST, kOIMsgNoType);
    return WalkSingleTypePath(static_cast<POUType*>(type), rest);
}

ObjType* WalkInstancePath(ApplicationUnit* application, CString rest) {
    RootModType* root = application->GetRootModType();
    const CString kind = PopFirstPathItem(rest);
    if (kind != "ControlModules" && kind != "Diagrams" && kind != "Programs")
        ThrowBadPath();
    if (rest.IsEmpty() || root == nullptr)
        ThrowBadPath();
    if (kind == "ControlModules")
        return WalkSingleTypePath(root, rest);
    ObjInst* found = nullptr;
    ObjInst* first = kind == "Programs" ? static_cast<ObjInst*>(root->FirstProgram())
                                        : static_cast<ObjInst*>(root->FirstDiagramInst());
    for (ObjInst* instance = first; instance != nullptr && found == nullptr;
         instance = static_cast<ObjInst*>(SuccElem(instance)))
        if (SameName(instance->GetName(), rest))
            found = instance;
    if (found == nullptr)
        ThrowMissing(kOIMsgInstancePrefix, rest);
    if (found->GetType() == nullptr)
        throw OpenIFError(OI_E_DOESNTEXIST, kOIMsgNoType);
    return found->GetType();
}

void MarkType(ObjType* type, int32_t status) {
    type->SetSourceCodeStatus(status);
    if (SourceCodeUnit* unit = type->GetOwningUnit())
        ReportOIUnitChange(unit);
}

void SetLibraryStatus(CString rest, int32_t status) {
    const CString name = PopFirstPathItem(rest);
    LibraryUnit* library = FindLibraryByName(name);
    if (library == nullptr)
        ThrowMissing(kOIMsgLibraryPrefix, name);
    if (rest.IsEmpty())
        return MarkUnit(library, status);
    if (rest == "ProjectConstants")
        ThrowNoStatusHolder("Project constants");
    MarkType(WalkTypePath(library, rest), status);
}

void SetHWLibraryStatus(CString rest, int32_t status) {
    const CString name = PopFirstPathItem(rest);
    HWLibraryUnit* library = FindHWLibraryByName(name);
    if (library == nullptr)
        ThrowMissing(kOIMsgLibraryPrefix, name);
    if (rest.IsEmpty())
        return MarkUnit(library, status);
    if (PopFirstPathItem(rest) != "HardwareTypes" || rest.IsEmpty())
        ThrowBadPath();
    // The storage keeps a hardware type's source-code status as its storage state.
    for (void* e = First(library->HWTypeList()); e != nullptr; e = SuccElem(e)) {
        auto* type = static_cast<HWType*>(e);
        if (SameName(type->GetName(), rest)) {
            type->SetStorageState(status);
            ReportOIUnitChange(library);
            return;
        }
    }
    ThrowMissing(kOIMsgNoType, rest);
}

void SetApplicationStatus(CString rest, int32_t status) {
    const CString name = PopFirstPathItem(rest);
    ApplicationUnit* application = CurrentProject->GetApplication(name.GetString());
    if (application == nullptr)
        ThrowMissing(kOIMsgApplicationPrefix, name);
    if (rest.IsEmpty())
        return MarkUnit(application, status);
    ObjType* type = nullptr;
    try {
        type = WalkTypePath(application, rest);
    } catch (const OpenIFError& error) {
        if (error.GetCode() != OI_E_PATH)
            throw;
        type = WalkInstancePath(application, rest);
    }
    MarkType(type, status);
}

void SetControllerPartStatus(ControlSystem* controller, CString rest, int32_t status) {
    const CString part = PopFirstPathItem(rest);
    if (part == "HWUnits") {
        ControlSystem* found = nullptr;
        CC_Objects::IHWUnit* unit = nullptr;
        FindHWUnitByPath(rest.IsEmpty() ? controller->GetName() : controller->GetName() + "." + rest, found,
                         unit);
        auto* hwUnit = dynamic_cast<CCO_HWUnit*>(unit);
        if (hwUnit == nullptr)
            throw OpenIFError(OI_E_DOESNTEXIST, kOIMsgHWUnitNotFound);
        hwUnit->SetSourceCodeStatus(status);
        ReportOIUnitChange(controller);
        return;
    }
    if (part == "Tasks") {
        if (rest.IsEmpty())
            ThrowBadPath();
        Task* task = GetOITaskModel().FindTaskByName(controller, rest);
        if (task == nullptr)
            ThrowMissing(kOIMsgTaskPrefix, rest);
        GetOITaskModel().SetTaskSourceCodeStatus(task, status);
        ReportOIUnitChange(controller);
        return;
    }
    if (part == "AccessVariables")
        ThrowNoStatusHolder("Access variables");
    ThrowBadPath();
}

void SetControllerStatus(CString rest, int32_t status) {
    const CString name = PopFirstPathItem(rest);
    ControlSystem* controller = CurrentProject->GetControlSystem(name.GetString());
    if (controller == nullptr)
        ThrowMissing(kOIMsgControllerPrefix, name);
    if (rest.IsEmpty())
        return MarkUnit(controller, status);
    SetControllerPartStatus(controller, rest, status);
}

bool ParseStatus(const CString& text, int32_t& status) {
    static const struct {
        const char* text;
        int32_t status;
    } kStatuses[] = {{"SCSInit", kSCSInit}, {"SCSGood", kSCSGood}, {"SCSBad", kSCSBad}};
    for (const auto& entry : kStatuses)
        if (text == entry.text) {
            status = entry.status;
            return true;
        }
    return false;
}

} // namespace

HRESULT SetSourceCodeStatus(OpenIF* scope, const CString& text) {
    return RunOIOperation<OISettings>(scope, [&](OISettings& component) -> HRESULT {
        CString path;
        CString statusText = text;
        const int colon = text.ReverseFind(':');
        if (colon > 0) {
            path = text.Left(colon);
            statusText = text.Mid(colon + 1);
        }
        int32_t status = kSCSInit;
        if (!ParseStatus(statusText, status)) {
            component.SetError(kOIMsgSettingFailed);
            return OI_E_NOTSUPPORTED;
        }
        if (CurrentProject == nullptr) {
            component.SetError(kOIMsgNoProject);
            return E_POINTER;
        }
        if (path.IsEmpty()) {
            MarkUnit(CurrentProject, status);
            return S_OK;
        }
        const CString collection = PopFirstPathItem(path);
        try {
            if (collection == "ProjectConstants")
                ThrowNoStatusHolder("Project constants");
            else if (collection == "Libraries")
                SetLibraryStatus(path, status);
            else if (collection == "HardwareLibraries")
                SetHWLibraryStatus(path, status);
            else if (collection == "Applications")
                SetApplicationStatus(path, status);
            else if (collection == "Controllers")
                SetControllerStatus(path, status);
            else
                ThrowBadPath();
        } catch (const OpenIFError& error) {
            return component.TakeError(error);
        }
        return S_OK;
    });
}
