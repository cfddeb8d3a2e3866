#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_document_services.h"

#include "runtime/base/list.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/source_storage_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_callbacks.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/project.h"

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
    ApplicationFolder* GetRootFolder(Project&) override { return nullptr; }
    ApplicationFolder* FindFolderByGUID(ApplicationFolder*, const GUID&) override { return nullptr; }
    ApplicationFolder* AddSubFolder(ApplicationFolder*, const CString&, const GUID&) override {
        return nullptr;
    }
    ApplicationFolder* GetParentFolder(ApplicationFolder*) override { return nullptr; }
    void GetSubFolders(ApplicationFolder*, std::vector<ApplicationFolder*>& children) override {
        children.clear();
    }
    CString GetFolderName(ApplicationFolder*) override { return CString(); }
    GUID GetFolderGUID(ApplicationFolder*) override { return GUID{}; }
    ApplicationFolder* GetApplicationFolder(ApplicationUnit*) override { return nullptr; }
    void RefreshFolders(ApplicationFolder*) override {}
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

// The unit references of the list (controllers' applications, applications' target systems) bound to
// the unit let go of it.
void UnbindUnitReferencesTo(void* references, const FileOrganizationUnit* target) {
    for (void* r = First(references); r != nullptr; r = SuccElem(r)) {
        auto* reference = static_cast<FOURef*>(r);
        if (reference->GetTarget() == target)
            reference->Unbind();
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
    if (unit->IsLibraryUnit()) {
        UnbindReferencesTo(project.GetLibraryList(), unit);
        UnbindReferencesTo(project.GetApplicationList(), unit);
    }
    if (unit->IsControlSystem()) {
        for (FileOrganizationUnit* application = project.FirstApplication(); application != nullptr;
             application = application->NextInList())
            UnbindUnitReferencesTo(static_cast<ApplicationUnit*>(application)->GetTargetSystemList(), unit);
    }
    if (unit->IsApplicationUnit()) {
        for (FileOrganizationUnit* controller = project.FirstControlSystem(); controller != nullptr;
             controller = controller->NextInList())
            UnbindUnitReferencesTo(static_cast<ControlSystem*>(controller)->GetApplicationRefList(), unit);
    }
    TakeOut(unit);
    ProjectViewServices().ReportChange(unit);
    delete unit;
}

void IProjectDocumentServices::RenameFolder(ApplicationFolder*, const CString&) {}

void IProjectDocumentServices::MoveFolder(ApplicationFolder*, ApplicationFolder*) {}

void IProjectDocumentServices::DeleteApplicationFolder(ApplicationFolder*) {}

void IProjectDocumentServices::AfterUnitLoad(SourceCodeUnit&, bool, bool) {}

void IProjectDocumentServices::UpdateTypeUsers(ObjType&, bool) {}

void IProjectDocumentServices::AddHighIntegrityDefaults(ControlSystem&, std::vector<FileOrganizationUnit*>&) {
}

bool IProjectDocumentServices::PlaceApplication(ApplicationUnit*, ApplicationFolder*) {
    return false;
}

void SetProjectDocumentServices(IProjectDocumentServices* services) {
    gServices = services;
}

IProjectDocumentServices& ProjectDocumentServices() {
    static DefaultProjectDocumentServices fallback;
    return gServices != nullptr ? *gServices : fallback;
}

} // namespace TavSourceCodeStorage
