// The write half of the import: every unit of the imported project into the central storage, each in
// a transaction of its own unless the setting asks for one transaction, with the audit trail told of
// each; the applications' cold-retain values go to the file store, the application folders are made,
// and the staging folders of written controllers and hardware libraries are removed once stored.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/import_visitors.h"

#include "platform/ui/message_box.h"
#include "platform/ui/resource_library.h"
#include "runtime/base/session_log.h"
#include "runtime/system/files/file_utility.h"
#include "runtime/system/logs/settings.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/FileStore/fsd_handler.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_message_box.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/import_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_folder.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include <cstring>
#include <strings.h>

namespace TavSourceCodeStorage {

namespace {

constexpr char kImportWriteFile[] = "ImportWriteVisitor";
constexpr char kImportWriteProject[] = "TavSourceCodeStorage::ImportWriteVisitor::VisitProject";
constexpr HRESULT kImportWriteAbort = static_cast<HRESULT>(0x80004004);
constexpr uint32_t kIdsImportFailed = 23036;
constexpr uint32_t kIdsImportWriteFailed = 23004;
constexpr uint32_t kIdsImportFolderFailed = 23076;
constexpr uint32_t kIdsImportTitle = 10071;
constexpr uint32_t kIdsColdRetainFailed = 10204;
constexpr uint32_t kIdsImportReservation = 10213;
constexpr int kReadOnlyAttribute = 3;
constexpr char kImportCommitFailed[] = "Failed to commit transaction. Write project operation is aborted!";

// The setting, on unless it says otherwise.
bool MigrateInSeparateTransactions() {
    const char* value = GetEnvRef("MigrateInSeparateTransactions");
    if (value == nullptr || *value == '\0')
        return true;
    return !(std::strcmp(value, "0") == 0 || strcasecmp(value, "false") == 0 || strcasecmp(value, "no") == 0);
}

void ReserveImported(FileOrganizationUnit* unit, bool flag) {
    CString errorText;
    if (!unit->Reserve(platform::ui::LoadResourceString(kIdsImportReservation), flag, errorText))
        mPrint(1, "The imported unit %s could not be reserved: %s", unit->GetName().GetString(),
               errorText.GetString());
}

} // namespace

ImportWriteVisitor::ImportWriteVisitor(const ImportMarks& marks) : m_importMarks(marks) {
    // Every unit is written, whatever state the storage holds it in.
    m_bSkipStateCheck = true;
}

ImportWriteVisitor::~ImportWriteVisitor() = default;

void ImportWriteVisitor::BeginTransaction(const CString& unitText) {
    GetImportServices().AuditTransaction(unitText, "start");
    CStorageInterface::Instance().CreateImportTransaction();
}

HRESULT ImportWriteVisitor::CommitTransaction() {
    const HRESULT hr = CStorageInterface::Instance().CommitImportTransaction();
    GetImportServices().AuditTransaction(CString(), SUCCEEDED(hr) ? "complete" : "aborted");
    if (SUCCEEDED(hr)) {
        // Only what is stored leaves the staging folder.
        for (const CString& folder : m_stagingFolders)
            FileUtility::deleteDirectory(folder);
    }
    m_stagingFolders.clear();
    return hr;
}

void ImportWriteVisitor::CancelTransaction() {
    GetImportServices().AuditTransaction(CString(), "aborted");
    CStorageInterface::Instance().CancelImportTransaction();
    m_stagingFolders.clear();
}

void ImportWriteVisitor::CollectLibraries(Project* project, std::vector<LibraryUnit*>& libraries) {
    libraries.clear();
    for (LibraryUnit* library = project->FirstLibrary(); library != nullptr;
         library = static_cast<LibraryUnit*>(library->NextInList()))
        if (m_importMarks.count(library->GetIdentityGUID()) != 0)
            libraries.push_back(library);
}

void ImportWriteVisitor::CollectHWLibraries(Project* project, std::vector<HWLibraryUnit*>& libraries) {
    libraries.clear();
    for (HWLibraryUnit* library = project->FirstHWLibrary(); library != nullptr;
         library = static_cast<HWLibraryUnit*>(library->NextInList()))
        if (m_importMarks.count(library->GetIdentityGUID()) != 0)
            libraries.push_back(library);
}

void ImportWriteVisitor::VisitHWLibrary(HWLibraryUnit* library) {
    WriteSourceCodeVisitor::VisitHWLibrary(library);
    m_stagingFolders.push_back(
        FileUtility::mergePaths(library->GetDirectory(), library->GetPrefixedFileName()));
}

void ImportWriteVisitor::VisitControlSystem(ControlSystem* controller) {
    WriteSourceCodeVisitor::VisitControlSystem(controller);
    m_stagingFolders.push_back(
        FileUtility::mergePaths(controller->GetDirectory(), controller->GetPrefixedFileName()));
}

void ImportWriteVisitor::VisitApplication(ApplicationUnit* application) {
    WriteSourceCodeVisitor::VisitApplication(application);
    const CString projectDirectory = m_pProject != nullptr ? m_pProject->GetDirectory() : CString();
    const CString folder = FileUtility::mergePaths(projectDirectory, application->GetDirectory());
    for (const char* extension : {".crs", ".crv"}) {
        const CString name = application->GetName() + extension;
        if (!FileUtility::existsIn(folder, name))
            continue;
        if (FileUtility::setFileAttribute(folder, name, kReadOnlyAttribute, false) &&
            FSD2Handler::AddFileToVorl(application->GetIdentityGUID(), name, folder, false))
            continue;
        const int answer = StorageMessageBox(FillResourceText(kIdsColdRetainFailed, {application->GetName()}),
                                             platform::ui::LoadResourceString(kIdsImportTitle),
                                             platform::ui::kMbYesNo | platform::ui::kMbIconError);
        if (answer == platform::ui::kIdNo)
            throw SourceError(kImportWriteAbort, kIdsImportWriteFailed, kImportWriteFile,
                              "TavSourceCodeStorage::ImportWriteVisitor::VisitApplication", __LINE__,
                              application->GetName(), CString("User abort"), true);
    }
}

void ImportWriteVisitor::VisitApplicationFolder(ApplicationFolder* folder) {
    if (SimpleFolder* parent = folder->GetParent()) {
        GUID parentGuid = parent->GetGUID();
        if (parentGuid == GUID{} && m_pProject != nullptr)
            parentGuid = m_pProject->GetIdentityGUID();
        CStorageInterface& storage = CStorageInterface::Instance();
        const HRESULT hr = storage.NewFolder(parentGuid, folder->GetGUID(), folder->GetName());
        if (FAILED(hr))
            throw SourceError(hr, kIdsImportFolderFailed, kImportWriteFile,
                              "TavSourceCodeStorage::ImportWriteVisitor::VisitApplicationFolder", __LINE__,
                              folder->GetName(),
                              storage.GetLastErrorText() + " (CStorageInterface::NewFolder)", true);
    }
    if (m_bRecursive)
        for (SimpleFolder* child : folder->GetChildren())
            VisitApplicationFolder(static_cast<ApplicationFolder*>(child));
}

void ImportWriteVisitor::CommitProjectStep(Project* project) {
    const HRESULT hr = CommitTransaction();
    if (FAILED(hr))
        throw SourceError(
            hr, kIdsImportFailed, kImportWriteFile, kImportWriteProject, __LINE__, project->GetName(),
            CString(kImportCommitFailed) + " Message: " + CStorageInterface::Instance().GetLastErrorText(),
            true);
}

template <class Work>
void ImportWriteVisitor::ImportStep(const CString& unitText, const CString& block, bool separate,
                                    bool withLastError, Work work) {
    if (separate)
        BeginTransaction(unitText);
    try {
        work();
        if (!separate)
            return;
        const HRESULT hr = CommitTransaction();
        if (FAILED(hr)) {
            CString native(kImportCommitFailed);
            if (withLastError)
                native += " Message: " + CStorageInterface::Instance().GetLastErrorText();
            throw SourceError(hr, kIdsImportFailed, kImportWriteFile, kImportWriteProject, __LINE__, block,
                              native, true);
        }
    } catch (const SourceError&) {
        if (separate)
            CancelTransaction();
        throw;
    }
}

void ImportWriteVisitor::VisitProject(Project* project) {
    m_pProject = project;
    const bool separate = MigrateInSeparateTransactions();
    std::vector<LibraryUnit*> collected;
    CollectLibraries(project, collected);
    std::vector<LibraryUnit*> ordered;
    std::vector<LibraryUnit*> rest;
    OrderLibraries(collected, ordered, rest);
    for (LibraryUnit* library : ordered)
        ImportStep(library->GetNamedVersion(), library->GetNamedVersion(), true, false, [&] {
            ReportLibraryProgress(library);
            library->Accept(*this);
        });
    if (!rest.empty())
        ImportStep(project->GetName(), project->GetName(), true, false, [&] {
            for (LibraryUnit* library : rest) {
                ReportLibraryProgress(library);
                library->Accept(*this);
            }
        });
    std::vector<HWLibraryUnit*> hwLibraries;
    CollectHWLibraries(project, hwLibraries);
    for (HWLibraryUnit* library : hwLibraries) {
        ReportHWLibraryProgress(library);
        ImportStep(library->GetNamedVersion(), library->GetNamedVersion(), true, false,
                   [&] { library->Accept(*this); });
    }
    // The project, its folders, applications and controllers: one transaction per step, or one for
    // all of them that commits at the end.
    BeginTransaction(project->GetName());
    try {
        ReportProjectProgress(project);
        WriteProjectDocument(project);
        project->AcceptProjectConstants(*this);
        if (separate) {
            CommitProjectStep(project);
            ReserveImported(project, false);
            BeginTransaction(project->GetName());
        }
        if (ApplicationFolder* root = project->GetRootFolder())
            VisitApplicationFolder(root);
        if (separate) {
            CommitProjectStep(project);
        }
    } catch (const SourceError&) {
        CancelTransaction();
        throw;
    }
    // From here on an open transaction exists only without separate transactions.
    try {
        for (FileOrganizationUnit* unit = project->FirstApplication(); unit != nullptr;
             unit = unit->NextInList()) {
            auto* application = static_cast<ApplicationUnit*>(unit);
            ReportApplicationProgress(application);
            ImportStep(application->GetName(), application->GetName(), separate, false,
                       [&] { application->Accept(*this); });
            if (separate)
                ReserveImported(application, true);
        }
        ImportStep(project->GetName(), project->GetName(), separate, true, [&] {
            SourceStorageServices::SetApplicationAndFolderOrder(project->GetRootFolder(), false);
        });
        for (FileOrganizationUnit* unit = project->FirstControlSystem(); unit != nullptr;
             unit = unit->NextInList()) {
            auto* controller = static_cast<ControlSystem*>(unit);
            ReportControllerProgress(controller);
            ImportStep(controller->GetName(), controller->GetName(), separate, false,
                       [&] { controller->Accept(*this); });
            if (separate)
                ReserveImported(controller, true);
        }
        if (!separate) {
            CommitProjectStep(project);
            ReserveImported(project, true);
        }
    } catch (const SourceError&) {
        if (!separate)
            CancelTransaction();
        throw;
    }
}

} // namespace TavSourceCodeStorage
