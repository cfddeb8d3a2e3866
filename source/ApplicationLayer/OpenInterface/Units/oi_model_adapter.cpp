#include "source/ApplicationLayer/OpenInterface/Units/oi_model_adapter.h"

#include "runtime/system/host/permission_manager.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_project_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_lookups.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/dependent_documents.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/instance_paths.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/OpenInterface/member_operations.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_model_texts.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_settings.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/system_operation_error.h"
#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/object_structure_rebuild.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/unit_protection.h"
#include "source/DataLayer/CtrlObjects/ModApplic/versioned_name.h"

namespace {

ApplicationUnit* AsApplication(SourceCodeUnit* unit) {
    return unit != nullptr && unit->IsApplicationUnit() ? static_cast<ApplicationUnit*>(unit) : nullptr;
}

class RealProjectModel final : public OIProjectModel {
public:
    FileOrganizationUnit* GetProject() override { return CurrentProject; }
    // Without a project there is no project unit to control.
    bool HasAccessControl() override {
        return CurrentProject != nullptr && CPermissionManager::Instance()->IsPermissionCheckingAvailable();
    }
    bool UserAllowed(FileOrganizationUnit* unit, int32_t operation) override {
        return unit != nullptr && unit->UserAllowed(operation);
    }
    int32_t GetEnvironmentType() override {
        return CurrentProject != nullptr ? CurrentProject->GetAccessMode() : 0;
    }
    bool IsReadOnlyIfNotReserved() override { return OpenIFReadOnlyIfNotReserved(); }
    void SetAutomationCallActive(bool active) override {
        if (active)
            ::SetAutomationCallActive();
        else
            ::ClearAutomationCallActive();
    }
    void ClearSystemOperationError() override { ::ClearSystemOperationError(); }
    bool HasSystemOperationError() override { return ::HasSystemOperationError(); }

    bool IsOpen(FileOrganizationUnit* unit) override { return unit != nullptr && unit->IsOpen(); }
    // Overridden state 1: the password was given.
    bool IsProtectionLocked(FileOrganizationUnit* unit) override {
        return unit != nullptr && unit->HasPassword() && unit->GetOverriddenState() != 1;
    }
    CString GetProtectionText(SourceCodeUnit* unit) override {
        return unit != nullptr ? unit->GetPassword() : CString();
    }
    FileOrganizationUnit* AsFileOrganizationUnit(SourceCodeUnit* unit) override { return unit; }
    bool IsProtectedAndNotOverridden(ObjType* type) override {
        return type != nullptr && ::IsProtectedAndNotOverridden(type);
    }
    Reservable* GetReservable(FileOrganizationUnit* unit) override { return unit; }

    SourceCodeUnit* FindSourceCodeUnitByName(const CString& name) override {
        return ::FindSourceCodeUnitByName(name);
    }
    SourceCodeUnit* FindApplicationByName(const CString& name) override {
        return ::FindApplicationByName(name);
    }
    ControlSystem* FindControllerByName(const CString& name) override { return FindControllerNamed(name); }
    bool IsApplication(SourceCodeUnit* unit) override { return AsApplication(unit) != nullptr; }
    ObjType* GetRootModType(SourceCodeUnit* unit) override {
        ApplicationUnit* application = AsApplication(unit);
        return application != nullptr ? application->GetRootModType() : nullptr;
    }
    ObjInst* GetRootMod(SourceCodeUnit* unit) override {
        ApplicationUnit* application = AsApplication(unit);
        return application != nullptr ? application->GetRootModule() : nullptr;
    }
    ObjInst* FindProgram(SourceCodeUnit* unit, const char* ident) override {
        ApplicationUnit* application = AsApplication(unit);
        return application != nullptr ? application->FindProgram(ident) : nullptr;
    }
    ObjInst* FindDiagram(SourceCodeUnit* unit, const char* ident) override {
        ApplicationUnit* application = AsApplication(unit);
        return application != nullptr ? application->FindDiagram(ident) : nullptr;
    }
    ObjType* FindObjTypeLocal(SourceCodeUnit* unit, const char* ident, int32_t kind) override {
        return unit != nullptr ? unit->FindObjTypeLocal(ident, kind) : nullptr;
    }
    TypeDefs* GetTypeDefs(SourceCodeUnit* unit) override {
        return unit != nullptr ? unit->GetTypeDefs() : nullptr;
    }
    ObjType* FindObjTypeByPath(SourceCodeUnit* unit, const CString& path) override {
        return unit != nullptr && !path.IsEmpty() ? unit->FindTypeOfPath(path) : nullptr;
    }
    // An application's paths start at its root module's programs, diagrams and control modules, a
    // library's at its types; a path of one item in a library names the type itself.
    ObjType* ResolveObjectPath(const CString& path, SourceCodeUnit* unit, CString& message,
                               HRESULT& code) override {
        OIResult result;
        void* object = nullptr;
        if (unit != nullptr) {
            ApplicationUnit* application = AsApplication(unit);
            object = ::ResolveObjectPath(
                path, application != nullptr ? application->GetRootModType() : nullptr,
                application != nullptr ? nullptr : unit->GetTypeDefs(), unit->GetName(), result);
        } else {
            result.Fail(OI_E_DOESNTEXIST, kOIMsgNoUnit);
        }
        if (object == nullptr) {
            if (result.Ok())
                result.Fail(OI_E_PATH, kOIMsgBadPath);
            CString text;
            LoadOIText(static_cast<uint32_t>(result.text), text);
            message = result.argument.IsEmpty() ? text : result.argument + text;
            code = static_cast<HRESULT>(result.code);
            return nullptr;
        }
        if (AsApplication(unit) == nullptr && path.Find('.') < 0)
            return static_cast<ObjType*>(object);
        return static_cast<ObjInst*>(object)->GetType();
    }
    CString GetFullTypePath(const ObjType* type) override { return SCUtility::GetFullTypePath(type, false); }
    std::vector<SourceCodeUnit*> GetLibraryUsers(SourceCodeUnit* library) override {
        std::vector<SourceCodeUnit*> users;
        if (CurrentProject == nullptr || library == nullptr || !library->IsLibraryUnit())
            return users;
        TavSourceCodeStorage::CollectUnitsWithLibraryReference(*CurrentProject,
                                                               static_cast<LibraryUnit*>(library), users);
        std::erase_if(users, [](SourceCodeUnit* unit) { return !unit->IsContentLoaded(); });
        return users;
    }
    void RebuildObjectStruct(SourceCodeUnit* unit, const char* request) override {
        if (unit != nullptr)
            unit->RebuildObjectStruct(request);
    }
    void RebuildObjectStructWithUsers(SourceCodeUnit* unit, const char* request) override {
        ::RebuildObjectStructWithUsers(unit, request);
    }
};

} // namespace

OIProjectModel& ProjectModelForOpenInterface() {
    static RealProjectModel model;
    return model;
}

void RegisterOIProjectModel() {
    SetOIProjectModel(&ProjectModelForOpenInterface());
}
