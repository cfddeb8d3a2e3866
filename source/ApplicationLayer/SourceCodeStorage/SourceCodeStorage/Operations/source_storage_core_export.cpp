// The engine's export and import: export writes units of the loaded project as files into a folder
// without touching the central storage; import reads a project from its project folder into the model
// and then writes every unit into the central storage. Both frame the visitors with the storage
// interface's switches, the activity state and the entity tracker.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/source_storage_core.h"

#include "runtime/base/hresult.h"
#include "runtime/base/list.h"
#include "runtime/system/files/file_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/HWLibrary/hw_library_model_values.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/export_source_code_visitor.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/guid_conflict_visitor.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/import_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/import_visitors.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/sc_entity_tracker.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_library_contents.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"

namespace TavSourceCodeStorage {

namespace {

constexpr HRESULT kExportAborted = static_cast<HRESULT>(0x80004004);
constexpr uint32_t kIdsExportStopped = 23000;
constexpr uint32_t kIdsImportStopped = 23036;
constexpr uint32_t kIdsHWDescriptionsFailed = 10183;
constexpr char kImportMethod[] = "TavSourceCodeStorage::SourceStorageCore::Import";
// The hardware type a connect-unique library keeps out of an export without the basic libraries.
constexpr char kConnectUniqueTypeId[] = "37761799";

// The storage interface's export switch while it lives.
class ExportSwitch {
public:
    ExportSwitch() : storage_(CStorageInterface::Instance()) { storage_.ExportInProgress = true; }
    ~ExportSwitch() { storage_.ExportInProgress = false; }
    ExportSwitch(const ExportSwitch&) = delete;
    ExportSwitch& operator=(const ExportSwitch&) = delete;

private:
    CStorageInterface& storage_;
};

// The storage interface's import switch, with the entity tracker's tracking off, while it lives.
class ImportSwitch {
public:
    ImportSwitch() : storage_(CStorageInterface::Instance()) {
        SCEntityTracker::Instance().SetTrackEntityEnabled(false);
        storage_.ImportInProgress = true;
    }
    ~ImportSwitch() {
        storage_.ImportInProgress = false;
        SCEntityTracker::Instance().SetTrackEntityEnabled(true);
    }
    ImportSwitch(const ImportSwitch&) = delete;
    ImportSwitch& operator=(const ImportSwitch&) = delete;

private:
    CStorageInterface& storage_;
};

// Takes a hardware type out of its library and puts it back however the export ends.
class HWTypeSetAside {
public:
    HWTypeSetAside(HWLibraryUnit& library, HWType* type) : library_(library), type_(type) {
        if (type_ != nullptr)
            TakeOut(type_);
    }
    ~HWTypeSetAside() {
        if (type_ != nullptr)
            HWLibraryContents::InsertHWType(library_, type_);
    }
    HWTypeSetAside(const HWTypeSetAside&) = delete;
    HWTypeSetAside& operator=(const HWTypeSetAside&) = delete;

private:
    HWLibraryUnit& library_;
    HWType* type_;
};

HWType* ConnectUniqueType(HWLibraryUnit& library) {
    for (void* element = First(library.HWTypeList()); element != nullptr; element = SuccElem(element)) {
        auto* type = static_cast<HWType*>(element);
        if (type->GetTypeIdentifier().CompareNoCase(kConnectUniqueTypeId) == 0)
            return type;
    }
    return nullptr;
}

bool IsBasicHighIntegrityLibrary(const HWLibraryUnit& library) {
    return library.GetName() == "BasicHIHwLib" || library.GetName() == "BasicFITHIHwLib";
}

[[noreturn]] void StopImport(const SourceStorageError& error) {
    error.Report();
    throw error;
}

// One unit into the folder, its directory pointing there meanwhile.
void ExportUnit(FileOrganizationUnit* unit, const CString& folder) {
    SourceStorageServices::CheckGuidConflicts(unit, false);
    const CString directory = unit->GetDirectory();
    unit->SetDirectory(folder);
    try {
        ExportSwitch exporting;
        ExportSourceCodeVisitor visitor(folder);
        unit->Accept(visitor);
    } catch (...) {
        unit->SetDirectory(directory);
        throw;
    }
    unit->SetDirectory(directory);
}

} // namespace

void SourceStorageCore::Export(ControlSystem* controller, const CString& folder) {
    if (controller != nullptr)
        ExportUnit(controller, folder);
}

void SourceStorageCore::Export(ApplicationUnit* application, const CString& folder) {
    if (application != nullptr)
        ExportUnit(application, folder);
}

void SourceStorageCore::Export(LibraryUnit* library, const CString& folder) {
    if (library != nullptr)
        ExportUnit(library, folder);
}

void SourceStorageCore::Export(Project* project, const CString& folder) {
    if (project == nullptr)
        return;
    ActivityHandler activity(*this);
    activity.EnterWritePhase();
    SourceStorageServices::CheckGuidConflicts(project, false);
    ExportSwitch exporting;
    ExportSourceCodeVisitor visitor(folder);
    project->Accept(visitor);
}

void SourceStorageCore::ExportLibraries(Project* project, const CString& folder, bool internalOnly) {
    if (project == nullptr)
        return;
    ActivityHandler activity(*this);
    activity.EnterWritePhase();
    if (internalOnly) {
        GuidConflictVisitor conflicts(project);
        project->Accept(conflicts);
        if (conflicts.GetConflictCount() != 0) {
            SourceStorageError error(E_FAIL, kIdsExportStopped, __FILE__,
                                     "TavSourceCodeStorage::SourceStorageCore::ExportLibraries", __LINE__,
                                     project->GetName(), CString("GUID conflicts detected. Export aborted."));
            error.Report();
            throw error;
        }
    }
    ExportSwitch exporting;
    ExportSourceCodeVisitor visitor(folder);
    visitor.m_bIncludeInternal = true;
    for (LibraryUnit* library = project->FirstLibrary(); library != nullptr;
         library = static_cast<LibraryUnit*>(library->NextInList()))
        if (library->IsInternalLibrary() == internalOnly)
            library->Accept(visitor);
}

void SourceStorageCore::ExportHWLibraries(Project* project, const CString& folder, bool internalOnly,
                                          bool includeBasicHI) {
    if (project == nullptr)
        return;
    ActivityHandler activity(*this);
    activity.EnterWritePhase();
    ExportSwitch exporting;
    ExportSourceCodeVisitor visitor(folder);
    visitor.m_bIncludeInternal = true;
    for (HWLibraryUnit* library = project->FirstHWLibrary(); library != nullptr;
         library = static_cast<HWLibraryUnit*>(library->NextInList())) {
        if (library->IsInstallationLibrary() != internalOnly)
            continue;
        if (!includeBasicHI && IsBasicHighIntegrityLibrary(*library))
            continue;
        HWTypeSetAside aside(
            *library, !includeBasicHI && IsConnectUnique(*library) ? ConnectUniqueType(*library) : nullptr);
        library->Accept(visitor);
    }
}

void SourceStorageCore::Import(Project* project) {
    if (project == nullptr)
        return;
    const CString name = project->GetName();
    CheckSystemExtension(name);
    ActivityHandler activity(*this);
    SourceStorageServices::Instance().RefreshLibraries();
    SourceStorageServices::Instance().RefreshHWLibraries();
    ISCEntityTracker& tracker = SCEntityTracker::Instance();
    tracker.Disable();
    const CString folder = FileUtility::mergePaths(
        FileUtility::mergePaths(FileUtility::getProjectDirectory(), "Projects"), name);
    FileUtility::createDirectoryPath(folder);
    ImportSwitch importing;
    ImportReadVisitor reader(folder, project);
    project->Accept(reader);
    FinishProjectRead(project, false);
    if (GetImportServices().HWDescriptionParserFailed())
        StopImport(SourceStorageError(kExportAborted, kIdsImportStopped, __FILE__, kImportMethod, __LINE__,
                                      name, kIdsHWDescriptionsFailed));
    if (!SourceStorageServices::CheckGuidConflicts(project, true))
        StopImport(SourceStorageError(kExportAborted, kIdsImportStopped, __FILE__, kImportMethod, __LINE__,
                                      name, CString("User abort")));
    activity.EnterWritePhase();
    ImportWriteVisitor writer(reader.GetImportMarks());
    project->Accept(writer);
}

} // namespace TavSourceCodeStorage
