#include "source/ApplicationLayer/OpenInterface/Frame/oi_project_model.h"

#include "platform/os/hook_ledger.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_registered.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"

namespace {

class NoProject final : public OIProjectModel {
public:
    FileOrganizationUnit* GetProject() override { return nullptr; }
    bool HasAccessControl() override { return false; }
    bool UserAllowed(FileOrganizationUnit*, int32_t) override { return true; }
    int32_t GetEnvironmentType() override { return 0; }
    bool IsReadOnlyIfNotReserved() override { return false; }
    void SetAutomationCallActive(bool) override {}
    void ClearSystemOperationError() override {}
    bool HasSystemOperationError() override { return false; }
    bool IsOpen(FileOrganizationUnit*) override { return false; }
    bool IsProtectionLocked(FileOrganizationUnit*) override { return false; }
    CString GetProtectionText(SourceCodeUnit*) override { return CString(); }
    FileOrganizationUnit* AsFileOrganizationUnit(SourceCodeUnit*) override { return nullptr; }
    bool IsProtectedAndNotOverridden(ObjType* type) override {
        return type != nullptr && type->IsProtected();
    }
    Reservable* GetReservable(FileOrganizationUnit*) override { return nullptr; }
    SourceCodeUnit* FindSourceCodeUnitByName(const CString&) override { return nullptr; }
    SourceCodeUnit* FindApplicationByName(const CString&) override { return nullptr; }
    ControlSystem* FindControllerByName(const CString&) override { return nullptr; }
    bool IsApplication(SourceCodeUnit*) override { return false; }
    ObjType* GetRootModType(SourceCodeUnit*) override { return nullptr; }
    ObjInst* GetRootMod(SourceCodeUnit*) override { return nullptr; }
    ObjInst* FindProgram(SourceCodeUnit*, const char*) override { return nullptr; }
    ObjInst* FindDiagram(SourceCodeUnit*, const char*) override { return nullptr; }
    ObjType* FindObjTypeLocal(SourceCodeUnit*, const char*, int32_t) override { return nullptr; }
    TypeDefs* GetTypeDefs(SourceCodeUnit*) override { return nullptr; }
    ObjType* FindObjTypeByPath(SourceCodeUnit*, const CString&) override { return nullptr; }
    ObjType* ResolveObjectPath(const CString&, SourceCodeUnit*, CString& message, HRESULT& code) override {
        code = OI_E_PATH;
        LoadOIText(kOIMsgBadPath, message);
        return nullptr;
    }
};

NoProject gNoProject;
OIRegistered<OIProjectModel> gModel(gNoProject);

} // namespace

OIProjectModel::~OIProjectModel() = default;

CString OIProjectModel::GetFullTypePath(const ObjType*) {
    return CString();
}

std::vector<SourceCodeUnit*> OIProjectModel::GetLibraryUsers(SourceCodeUnit*) {
    return {};
}

void OIProjectModel::RebuildObjectStruct(SourceCodeUnit*, const char*) {}

void OIProjectModel::RebuildObjectStructWithUsers(SourceCodeUnit*, const char*) {}

void SetOIProjectModel(OIProjectModel* model) {
    NoteHookSlot("SetOIProjectModel", model != nullptr);
    gModel.Set(model);
}

OIProjectModel& GetOIProjectModel() {
    return gModel.Get();
}
