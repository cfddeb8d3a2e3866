#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_document_services.h"

#include "platform/os/hook_ledger.h"
#include "runtime/base/list.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_callbacks.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_folder.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

namespace TavSourceCodeStorage {

namespace {

class DefaultProjectDocumentServices final : public IProjectDocumentServices {
public:
    void GetConstraints(ConstraintList& constraints) override { constraints = m_constraints; }
    void SetConstraints(const ConstraintList& constraints) override { m_constraints = constraints; }
    void GetDifferenceReportSettings(DifferenceReportSettingsData& settings) override { settings = m_report; }
    void SetDifferenceReportSettings(const DifferenceReportSettingsData& settings) override {
        m_report = settings;
    }
    bool FindStoredLibrary(const GUID& guid, CString& name, CVersion& version) override {
        return SourceStorageServices::Instance().FindLibraryByGuid(guid, name, version);
    }
    bool FindStoredHWLibrary(const GUID& guid, CString& name, CVersion& version) override {
        return SourceStorageServices::Instance().FindHWLibraryByGuid(guid, name, version);
    }
    void InsertHWLibraryItem(HWLibraryUnit*) override {}
    // The project's own folder tree.
    ApplicationFolder* GetRootFolder(Project& project) override { return project.GetRootFolder(); }
    ApplicationFolder* FindFolderByGUID(ApplicationFolder* below, const GUID& guid) override {
        return below != nullptr ? static_cast<ApplicationFolder*>(below->FindFolderByGUID(guid)) : nullptr;
    }
    ApplicationFolder* AddSubFolder(ApplicationFolder* parent, const CString& name,
                                    const GUID& guid) override {
        return parent != nullptr ? static_cast<ApplicationFolder*>(parent->AddSubFolderWithGUID(name, guid))
                                 : nullptr;
    }
    ApplicationFolder* GetParentFolder(ApplicationFolder* folder) override {
        return folder != nullptr ? static_cast<ApplicationFolder*>(folder->GetParent()) : nullptr;
    }
    void GetSubFolders(ApplicationFolder* folder, std::vector<ApplicationFolder*>& children) override {
        children.clear();
        if (folder != nullptr)
            for (SimpleFolder* child : folder->GetChildren())
                children.push_back(static_cast<ApplicationFolder*>(child));
    }
    CString GetFolderName(ApplicationFolder* folder) override {
        return folder != nullptr ? folder->GetName() : CString();
    }
    GUID GetFolderGUID(ApplicationFolder* folder) override {
        return folder != nullptr ? folder->GetGUID() : GUID{};
    }
    ApplicationFolder* GetApplicationFolder(ApplicationUnit* application) override {
        return application != nullptr ? application->GetFolder() : nullptr;
    }
    void RefreshFolders(ApplicationFolder* root) override {
        if (root != nullptr)
            root->Sort(true);
    }
    void ReloadSystemParts(Project&) override {}
    void ResetReservationInfo(Project&) override {}
    void RebuildProject(Project&, bool, bool) override {}
    void RefreshProjectViews(bool) override {}
    void RebuildSearchNavigationData() override {}
    void ReportProjectConnection(bool) override {}

private:
    ConstraintList m_constraints;
    DifferenceReportSettingsData m_report;
};

IProjectDocumentServices* gServices = nullptr;

} // namespace

IProjectDocumentServices::~IProjectDocumentServices() = default;

namespace {

// The library references of the units in the list that are bound to the unit let go of it.
void UnbindReferencesTo(void* units, const FileOrganizationUnit* target) {
    for (void* e = First(units); e != nullptr; e = SuccElem(e)) {
        auto* unit = static_cast<FileOrganizationUnit*>(e);
        if (!unit->IsSourceCodeUnit())
            continue;
        for (void* r = First(static_cast<SourceCodeUnit*>(unit)->GetLibraryRefList()); r != nullptr;
             r = SuccElem(r)) {
            auto* reference = static_cast<LibraryRef*>(r);
            if (reference->GetTargetUnit() == target)
                reference->Unbind();
        }
    }
}

} // namespace

void IProjectDocumentServices::RemoveUnit(Project& project, FileOrganizationUnit* unit) {
    if (unit == nullptr)
        return;
    if (unit->IsHWLibraryUnit()) {
        auto* library = static_cast<HWLibraryUnit*>(unit);
        project.RemoveHWLibrary(library, false);
        return;
    }
    // The dependants keep their references to a library, unbound (the project's removal unbinds only
    // those of the current project).
    if (unit->IsLibraryUnit()) {
        UnbindReferencesTo(project.GetLibraryList(), unit);
        UnbindReferencesTo(project.GetApplicationList(), unit);
    }
    ProjectViewServices().ReportChange(unit);
    // The project's own removal lets every view and list go and drops the references between
    // applications and controllers.
    if (unit->IsApplicationUnit()) {
        auto* application = static_cast<ApplicationUnit*>(unit);
        project.DestroyApplication(application);
    } else if (unit->IsControlSystem()) {
        auto* controller = static_cast<ControlSystem*>(unit);
        project.DestroyController(controller);
    } else if (unit->IsLibraryUnit()) {
        auto* library = static_cast<LibraryUnit*>(unit);
        project.DestroyLibrary(library);
    } else {
        TakeOut(unit);
        delete unit;
    }
}

void IProjectDocumentServices::RenameFolder(ApplicationFolder* folder, const CString& name) {
    if (folder != nullptr)
        folder->Rename(name);
}

void IProjectDocumentServices::MoveFolder(ApplicationFolder* folder, ApplicationFolder* parent) {
    if (folder != nullptr && parent != nullptr)
        parent->AdoptSubFolder(folder);
}

namespace {

void CollectFolderApplications(ApplicationFolder* folder, std::vector<ApplicationUnit*>& applications) {
    applications.insert(applications.end(), folder->GetItems().begin(), folder->GetItems().end());
    for (SimpleFolder* child : folder->GetChildren())
        CollectFolderApplications(static_cast<ApplicationFolder*>(child), applications);
}

} // namespace

// The applications of the folder's sub-tree stay in the project: they go to the top folder.
void IProjectDocumentServices::DeleteApplicationFolder(ApplicationFolder* folder) {
    if (folder == nullptr || folder->GetParent() == nullptr)
        return;
    auto* top = folder;
    while (top->GetParent() != nullptr)
        top = static_cast<ApplicationFolder*>(top->GetParent());
    std::vector<ApplicationUnit*> applications;
    CollectFolderApplications(folder, applications);
    for (ApplicationUnit* application : applications) {
        application->GetFolder()->RemoveItem(application);
        top->AddItem(application);
    }
    SimpleFolder* gone = folder;
    folder->GetParent()->DeleteSubFolder(&gone);
}

void IProjectDocumentServices::AfterUnitLoad(SourceCodeUnit&, bool, bool) {}

void IProjectDocumentServices::UpdateTypeUsers(ObjType&, bool) {}

void IProjectDocumentServices::AddHighIntegrityDefaults(ControlSystem& controller,
                                                        std::vector<FileOrganizationUnit*>& created) {
    const SafetyDefaults defaults = controller.CreateSafetyDefaults();
    if (defaults.library != nullptr)
        created.push_back(defaults.library);
    if (defaults.application != nullptr)
        created.push_back(defaults.application);
}

void IProjectDocumentServices::RecordHWUnitMovePaths(const CString&, const CString&) {}

void IProjectDocumentServices::NotifyHWUnitMoved(CCO_HWUnit*, CCO_HWUnit*) {}

bool IProjectDocumentServices::PlaceApplication(ApplicationUnit* application, ApplicationFolder* folder) {
    if (application == nullptr || folder == nullptr)
        return false;
    if (application->GetFolder() == folder)
        return true;
    if (folder->HasEntry(application->GetName()))
        return false;
    if (ApplicationFolder* old = application->GetFolder())
        old->RemoveItem(application);
    folder->AddItem(application);
    return true;
}

void SetProjectDocumentServices(IProjectDocumentServices* services) {
    NoteHookSlot("SetProjectDocumentServices", services != nullptr);
    gServices = services;
}

IProjectDocumentServices& ProjectDocumentServices() {
    static DefaultProjectDocumentServices fallback;
    return gServices != nullptr ? *gServices : fallback;
}

} // namespace TavSourceCodeStorage
