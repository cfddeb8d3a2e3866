#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_document_services.h"

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/source_storage_services.h"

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

void SetProjectDocumentServices(IProjectDocumentServices* services) {
    gServices = services;
}

IProjectDocumentServices& ProjectDocumentServices() {
    static DefaultProjectDocumentServices fallback;
    return gServices != nullptr ? *gServices : fallback;
}

} // namespace TavSourceCodeStorage
