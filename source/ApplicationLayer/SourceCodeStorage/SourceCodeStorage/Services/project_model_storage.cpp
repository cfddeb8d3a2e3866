#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/project_model_storage.h"

#include "platform/os/guid_source.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage_impl.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/unit_operation_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_folder.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/system_library.h"

namespace {

using TavSourceCodeStorage::SourceStorageServices;

class ProjectModelStorage final : public IUnitStorageServices {
public:
    HRESULT CreateTransaction() override { return SourceStorageServices::CreateTransaction(); }
    HRESULT CommitOrCancelTransaction(HRESULT result) override {
        return SourceStorageServices::CommitOrCancelTransaction(result);
    }
    HRESULT StoreController(ControlSystem& controller) override {
        return Storage().WriteController(&controller, false);
    }
    HRESULT DeleteApplication(ApplicationUnit& application) override {
        return Storage().DeleteApplication(&application);
    }
    HRESULT DeleteController(ControlSystem& controller) override {
        return Storage().DeleteController(&controller);
    }
    HRESULT RemoveLibrary(LibraryUnit& library) override { return Storage().DeleteLibrary(&library); }
    HRESULT WriteApplication(ApplicationUnit& application) override {
        return Storage().WriteApplication(&application, true);
    }
    HRESULT WriteLibrary(LibraryUnit& library) override { return Storage().WriteLibrary(&library, true); }
    HRESULT WriteController(ControlSystem& controller) override {
        return Storage().WriteController(&controller, true);
    }
    HRESULT WriteHWLibrary(HWLibraryUnit& library) override {
        return Storage().WriteHWLibrary(&library, true);
    }
    HRESULT RenameApplication(ApplicationUnit& application, const CString& oldName,
                              const CVersion& version) override {
        return Storage().RenameApplication(&application, oldName, version);
    }
    HRESULT RenameController(ControlSystem& controller, const CString& oldName,
                             const CVersion& version) override {
        return Storage().RenameController(&controller, oldName, version);
    }
    HRESULT RenameLibrary(LibraryUnit& library, const CString& oldName, const CVersion& version) override {
        return Storage().RenameLibrary(&library, oldName, version);
    }
    HRESULT RenameHWLibrary(HWLibraryUnit& library, const CString& oldName,
                            const CVersion& version) override {
        return Storage().RenameHWLibrary(&library, oldName, version);
    }
    HRESULT NewApplicationFromTemplate(const CString& name, const CString& templateFolder) override {
        Project* project = CurrentProject;
        if (project == nullptr)
            return E_FAIL;
        return Storage().NewApplication(name, project->GetDirectory(), platform::os::NewGuid(),
                                        project->GetRootFolder(), templateFolder);
    }
    HRESULT NewApplicationWithIdentity(const CString& name, const GUID& guid,
                                       const std::vector<std::pair<CString, GUID>>& programs,
                                       const CString& templateFolder) override {
        const ISourceStorage::ProgramGuidList list(programs.begin(), programs.end());
        return Storage().NewApplicationWithProgramGuids(name, guid, list, templateFolder);
    }
    HRESULT StoreTask(void* task) override { return Storage().WriteTask(static_cast<Task*>(task)); }
    HRESULT DeleteTask(void* task) override { return Storage().DeleteTask(static_cast<Task*>(task)); }
    void ReleaseReservation(Project& project) override {
        SourceStorageServices::RemoveEntityTracking(&project);
    }

private:
    static ISourceStorage& Storage() { return *SourceStorageImpl::Instance(); }
};

ProjectModelStorage gProjectModelStorage;

// The system library named by its folder setting is read like any library of the storage.
int32_t ReadSystemLibraryFile(LibraryUnit& library) {
    return SourceStorageImpl::Instance()->ReadLibrary(&library);
}

} // namespace

void RegisterProjectModelStorage() {
    SetUnitStorageServices(&gProjectModelStorage);
    SetSystemLibraryFileReader(ReadSystemLibraryFile);
}
