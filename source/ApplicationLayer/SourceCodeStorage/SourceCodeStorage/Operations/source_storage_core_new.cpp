// The engine's creations: a new project, library, hardware library, application or folder, and the
// storing of a type the model has just made. Each builds or takes the model object, links it into
// the current project, stores its documents in one transaction and tracks it; a creation whose
// storing fails takes its new unit out of the project again.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/source_storage_core.h"

#include "runtime/base/list.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/sc_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_document_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/read_template_visitor.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/write_source_code_visitor.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_transactions.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_unit_lookup.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/sc_entity_tracker.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/storage_folder_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/unit_document_records.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/diagram_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/prog_type.h"
#include "source/DataLayer/AppObjects/POU/Types/data_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/controller_task_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_callbacks.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

#include <vector>

namespace TavSourceCodeStorage {

namespace {

constexpr HRESULT kSourceErrorNameInUse = static_cast<HRESULT>(0x8004ABB7);
constexpr uint32_t kIdsNameInUse = 23003;
constexpr uint32_t kIdsLibraryInUse = 20649;
constexpr uint32_t kIdsHWLibraryInUse = 20651;
constexpr uint32_t kIdsApplicationInUse = 20589;
constexpr uint32_t kIdsFolderNotCreated = 23076;
constexpr uint32_t kIdsTemplateUnitRead = 23125;
constexpr char kNewMethod[] = "TavSourceCodeStorage::SourceStorageCore::New";

[[noreturn]] void ThrowNameInUse(const char* method, int line, const CString& subject, uint32_t detail) {
    SourceStorageError error(kSourceErrorNameInUse, kIdsNameInUse, __FILE__, method, line, subject, detail);
    error.Report();
    throw error;
}

[[noreturn]] void ThrowNotAvailable(const char* method, int line, const CString& subject, const char* what) {
    throw SourceError(E_NOTIMPL, kIdsSourceWrite, __FILE__, method, line, subject, CString(what), true);
}

Project& CurrentProjectOrThrow(const char* method, int line) {
    if (CurrentProject == nullptr)
        throw SourceError(E_POINTER, kIdsSourceWrite, __FILE__, method, line, CString(kUnknownUnit),
                          CString("No project is open"), true);
    return *CurrentProject;
}

bool IsZero(const GUID& guid) {
    return guid == GUID{};
}

size_t CountLibraries(Project& project) {
    size_t count = 0;
    for (FileOrganizationUnit* unit = project.FirstLibrary(); unit != nullptr; unit = unit->NextInList())
        ++count;
    return count;
}

// Out of the project's list, and gone.
void DropUnit(FileOrganizationUnit* unit) {
    if (InList(unit))
        TakeOut(unit);
    delete unit;
}

void ReportNewUnit(Project& project, FileOrganizationUnit* unit) {
    ProjectViewServices().ReportChange(unit);
    project.MarkChanged();
}

// The unit with everything in it, then the project document alone; a refused storing takes the unit
// out of the project again.
void StoreNewContainer(Project& project, FileOrganizationUnit* unit, const char* method, bool withProject) {
    const CString subject = unit->GetName();
    try {
        RunInTransaction(
            [&] {
                WriteSourceCodeVisitor visitor;
                visitor.SetWriteDespiteBadStatus(true);
                unit->Accept(visitor);
                if (withProject) {
                    visitor.SetIncludeUnits(false);
                    project.Accept(visitor);
                }
            },
            method, __LINE__, subject);
    } catch (const SourceError&) {
        DropUnit(unit);
        throw;
    }
    SCEntityTracker::Instance().TrackEntity(unit);
}

// A type's document, after the documents of its container that list it.
void StoreNewType(ObjType* type, FileOrganizationUnit* container, ObjType* owner) {
    RunInTransaction(
        [&] {
            WriteSourceCodeVisitor visitor;
            visitor.SetWriteDespiteBadStatus(true);
            visitor.SetIncludeUnits(false);
            if (container != nullptr)
                container->Accept(visitor);
            if (owner != nullptr)
                visitor.WriteType(owner);
            visitor.SetIncludeUnits(true);
            visitor.WriteType(type);
        },
        kNewMethod, __LINE__, type->GetQualifiedName());
}

FileOrganizationUnit* ApplicationOf(ObjType* type) {
    SourceCodeUnit* unit = type->GetSourceCodeUnit();
    return unit != nullptr && unit->IsApplication() ? unit : nullptr;
}

} // namespace

// ---- Containers ----

void DropStaleHWLibraries(Project& project, const CString& name, const CVersion& version, const GUID& guid) {
    std::vector<HWLibraryUnit*> stale;
    for (void* e = First(project.HWLibrariesOutOfUse()); e != nullptr; e = SuccElem(e)) {
        auto* library = static_cast<HWLibraryUnit*>(e);
        if ((library->GetName().CompareNoCase(name.GetString()) == 0 && library->GetVersion() == version) ||
            (!IsZero(guid) && library->GetIdentityGUID() == guid))
            stale.push_back(library);
    }
    for (HWLibraryUnit* library : stale)
        project.DeleteTakenOutHWLibrary(library);
}

void SourceStorageCore::NewProject(const CString& name, const CString& directory, const GUID& guid,
                                   const CString& templateFolder) {
    constexpr char kMethod[] = "TavSourceCodeStorage::SourceStorageCore::NewProject";
    if (!IsStorageOffline())
        return;
    CheckSystemExtension(name);
    Project& project = CurrentProjectOrThrow(kMethod, __LINE__);
    {
        ActivityHandler activity(*this);
        project.SetName(name);
        project.SetDirectory(directory);
        ISCEntityTracker& tracker = SCEntityTracker::Instance();
        tracker.SetupTracker();
        ProjectDocumentServices().ResetReservationInfo(project);
        if (!templateFolder.IsEmpty()) {
            ReadTemplateVisitor visitor(templateFolder, &project);
            project.Accept(visitor);
            ReportStorageMessage(kIdsTemplateUnitRead, project.GetName());
            ProjectDocumentServices().RebuildProject(project, false, false);
            ProjectDocumentServices().RefreshProjectViews(false);
        }
        // Units the project already holds are the template's: they become this project's own, except
        // the libraries shared from the libraries' folders.
        auto adopt = [&](FileOrganizationUnit* unit) {
            unit->NewIdentityGUID();
            unit->SetDirectory(project.GetDirectory());
            unit->SetSaveDate(0);
        };
        for (LibraryUnit* library = project.FirstLibrary(); library != nullptr;
             library = static_cast<LibraryUnit*>(library->NextInList())) {
            if (library->IsInternalLibrary() || library->GetDirectory().Find("Libraries:") >= 0)
                continue;
            adopt(library);
            library->NewSecondaryGUID();
        }
        for (FileOrganizationUnit* unit = project.FirstApplication(); unit != nullptr;
             unit = unit->NextInList())
            adopt(unit);
        for (FileOrganizationUnit* unit = project.FirstHWLibrary(); unit != nullptr;
             unit = unit->NextInList())
            if (!static_cast<HWLibraryUnit*>(unit)->IsInstallationLibrary() &&
                unit->GetDirectory().Find("HWLibraries:") < 0)
                adopt(unit);
        if (m_writeSuppressed)
            for (FileOrganizationUnit* unit = project.FirstControlSystem(); unit != nullptr;
                 unit = unit->NextInList())
                adopt(unit);
        m_writeSuppressed = false;
        project.NewSecondaryGUID();
        if (IsZero(guid))
            project.NewIdentityGUID();
        else
            project.SetIdentityGUID(guid);
        activity.EnterWritePhase();
        RunInTransaction(
            [&] {
                WriteSourceCodeVisitor visitor;
                visitor.SetWriteDespiteBadStatus(true);
                project.Accept(visitor);
            },
            kMethod, __LINE__, name);
    }
    ISCEntityTracker& tracker = SCEntityTracker::Instance();
    tracker.Enable();
    tracker.TrackEntity(&project);
    for (FileOrganizationUnit* unit = project.FirstLibrary(); unit != nullptr; unit = unit->NextInList())
        tracker.TrackEntity(unit);
    for (FileOrganizationUnit* unit = project.FirstHWLibrary(); unit != nullptr; unit = unit->NextInList())
        tracker.TrackEntity(unit);
    for (FileOrganizationUnit* unit = project.FirstApplication(); unit != nullptr; unit = unit->NextInList())
        tracker.TrackEntity(unit);
    for (FileOrganizationUnit* unit = project.FirstControlSystem(); unit != nullptr;
         unit = unit->NextInList())
        tracker.TrackEntity(unit);
}

void SourceStorageCore::NewLibrary(const CString& name, const CString&, const GUID& guid,
                                   const CVersion& version) {
    constexpr char kMethod[] = "TavSourceCodeStorage::SourceStorageCore::NewLibrary";
    Project& project = CurrentProjectOrThrow(kMethod, __LINE__);
    LibraryUnit* existing = project.FindLibraryByNameAndVersion(name.GetString(), version);
    if (existing == nullptr && !IsZero(guid))
        existing = project.FindLibraryByGUID(guid);
    if (existing != nullptr)
        ThrowNameInUse(kMethod, __LINE__, existing->GetNamedVersion(), kIdsLibraryInUse);
    auto* library = new LibraryUnit(name.GetString(), project.GetDirectory().GetString());
    library->MarkChanged();
    library->CreateContents();
    library->SetVersion(version);
    if (!IsZero(guid))
        library->SetIdentityGUID(guid);
    project.InsertLibrary(library);
    ReportNewUnit(project, library);
    StoreNewContainer(project, library, kMethod, true);
}

void SourceStorageCore::NewHWLibrary(const CString& name, const CString&, const GUID& guid,
                                     const CVersion& version) {
    constexpr char kMethod[] = "TavSourceCodeStorage::SourceStorageCore::NewHWLibrary";
    Project& project = CurrentProjectOrThrow(kMethod, __LINE__);
    HWLibraryUnit* existing = project.FindHWLibraryByNameAndVersion(name.GetString(), version);
    if (existing == nullptr && !IsZero(guid))
        existing = project.FindHWLibraryByGUID(guid);
    if (existing != nullptr)
        ThrowNameInUse(kMethod, __LINE__, existing->GetNamedVersion(), kIdsHWLibraryInUse);
    DropStaleHWLibraries(project, name, version, guid);
    auto* library = new HWLibraryUnit(name.GetString(), project.GetDirectory().GetString());
    library->SetName(name);
    library->SetDirectory(project.GetDirectory());
    library->SetVersion(version);
    if (!IsZero(guid))
        library->SetIdentityGUID(guid);
    project.InsertHWLibrary(library);
    ProjectDocumentServices().InsertHWLibraryItem(library);
    ReportNewUnit(project, library);
    StoreNewContainer(project, library, kMethod, true);
}

void SourceStorageCore::NewApplication(const CString& name, const CString&, const GUID& guid,
                                       SimpleFolder* folder, const CString& templateFolder) {
    constexpr char kMethod[] = "TavSourceCodeStorage::SourceStorageCore::NewApplication";
    Project& project = CurrentProjectOrThrow(kMethod, __LINE__);
    if (project.GetApplication(name.GetString()) != nullptr ||
        (!IsZero(guid) && project.FindApplicationByGUID(guid) != nullptr))
        ThrowNameInUse(kMethod, __LINE__, name, kIdsApplicationInUse);
    ApplicationFolder* place = nullptr;
    if (folder != nullptr) {
        IStorageFolderServices* folders = GetStorageFolderServices();
        place = folders != nullptr ? folders->GetApplicationFolder(folder) : nullptr;
        if (place == nullptr)
            ThrowNotAvailable(kMethod, __LINE__, name, "The application's folder is not known");
    }
    auto* application = new ApplicationUnit(name.GetString(), project.GetDirectory().GetString());
    application->MarkChanged();
    application->CreateContents();
    // A template that connects libraries the project lacks changes the project document too.
    bool librariesAdded = false;
    if (!templateFolder.IsEmpty()) {
        const size_t libraries = CountLibraries(project);
        try {
            ReadTemplateVisitor visitor(templateFolder, &project);
            application->Accept(visitor);
        } catch (const SourceError&) {
            delete application;
            throw;
        }
        librariesAdded = CountLibraries(project) != libraries;
        ReportStorageMessage(kIdsTemplateUnitRead, name);
    }
    if (IsZero(guid))
        application->NewIdentityGUID();
    else
        application->SetIdentityGUID(guid);
    project.AppendApplication(application, place);
    ReportNewUnit(project, application);
    if (m_writeSuppressed) {
        SCEntityTracker::Instance().TrackEntity(application);
        return;
    }
    StoreNewContainer(project, application, kMethod, librariesAdded);
}

void SourceStorageCore::NewApplicationWithProgramGUIDs(const CString& name, const GUID& guid,
                                                       const ProgramGuidList& programs,
                                                       const CString& templateFolder) {
    WriteSuppression suppressed(*this);
    const CString directory = CurrentProject != nullptr ? CurrentProject->GetDirectory() : CString();
    NewApplication(name, directory, guid, nullptr, templateFolder);
    if (IsZero(guid) || CurrentProject == nullptr)
        return;
    ApplicationUnit* application = CurrentProject->FindApplicationByGUID(guid);
    if (application == nullptr)
        return;
    for (const auto& [programName, typeGuid] : programs) {
        CString wanted = programName;
        wanted.Trim();
        for (ProgInst* program = application->FirstProgram(); program != nullptr;
             program = static_cast<ProgInst*>(SuccElem(program))) {
            if (program->GetName() == wanted && program->GetType() != nullptr) {
                program->GetType()->SetGUID(typeGuid);
                break;
            }
        }
    }
}

void SourceStorageCore::NewFolder(FileOrganizationUnit* unit, int32_t, SimpleFolder* folder) {
    constexpr char kMethod[] = "TavSourceCodeStorage::SourceStorageCore::NewFolder";
    IStorageFolderServices* folders = GetStorageFolderServices();
    CString name;
    GUID guid{};
    GUID parent{};
    if (unit == nullptr || folders == nullptr || !folders->GetFolderFacts(folder, name, guid, parent))
        ThrowNotAvailable(kMethod, __LINE__, name, "The folder is not known");
    // Directly below the unit's top folder the unit is the parent.
    if (IsZero(parent))
        parent = unit->GetIdentityGUID();
    CStorageInterface& storage = CStorageInterface::Instance();
    OpenTransactionOrThrow(kMethod, __LINE__, name);
    const HRESULT hr = storage.NewFolder(parent, guid, name);
    if (FAILED(hr)) {
        const CString detail = storage.GetLastErrorText();
        storage.CancelTransaction();
        SourceStorageError error(hr, kIdsFolderNotCreated, __FILE__, kMethod, __LINE__, name, detail);
        error.Report();
        throw error;
    }
    const HRESULT committed = storage.CommitTransaction();
    if (FAILED(committed)) {
        SourceStorageError error(committed, kIdsFolderNotCreated, __FILE__, kMethod, __LINE__, name,
                                 storage.GetLastErrorText());
        error.Report();
        throw error;
    }
}

// ---- Tasks and hardware units the model has just made ----

void SourceStorageCore::New(Task* task) {
    if (task == nullptr)
        return;
    ControlSystem* controller = &TaskControllerOrThrow(task, kNewMethod, kIdsSourceWrite, __LINE__);
    RunInTransaction(
        [&] {
            WriteSourceCodeVisitor visitor;
            visitor.SetWriteDespiteBadStatus(true);
            visitor.SetIncludeUnits(false);
            visitor.VisitTask(task, controller);
            controller->Accept(static_cast<IFOUVisitor&>(visitor));
        },
        kNewMethod, __LINE__, controller->GetName() + "." + ControllerTaskServices().GetTaskName(task));
}

void SourceStorageCore::New(CCO_HWUnit* unit, bool writeController) {
    if (unit == nullptr)
        return;
    CC_Objects::IHWUnit* parent = nullptr;
    unit->GetParentUnit(&parent);
    CString name;
    CString location;
    IdentifyHWUnit(*unit, true, name, location);
    RunInTransaction(
        [&] {
            WriteSourceCodeVisitor visitor;
            visitor.SetWriteDespiteBadStatus(true);
            visitor.SetIncludeUnits(false);
            ControlSystem* controller = unit->GetControlSystem();
            if (controller != nullptr && (parent == nullptr || writeController))
                controller->Accept(static_cast<IFOUVisitor&>(visitor));
            if (parent != nullptr)
                parent->Accept(static_cast<CC_Objects::IHWUnitVisitor&>(visitor));
            visitor.SetIncludeUnits(true);
            unit->Accept(static_cast<CC_Objects::IHWUnitVisitor&>(visitor));
        },
        kNewMethod, __LINE__, name);
    TrackHWUnitTree(unit);
}

// ---- Types the model has just made ----

void SourceStorageCore::New(SingleProgType* program) {
    if (program != nullptr)
        StoreNewType(program, ApplicationOf(program), nullptr);
}

void SourceStorageCore::New(FBType* type) {
    if (type != nullptr)
        StoreNewType(type, nullptr, nullptr);
}

void SourceStorageCore::New(SingleDiagramType* diagram) {
    if (diagram != nullptr)
        StoreNewType(diagram, ApplicationOf(diagram), nullptr);
}

void SourceStorageCore::New(DiagramType* type) {
    if (type != nullptr)
        StoreNewType(type, nullptr, nullptr);
}

void SourceStorageCore::New(SingleModType* module) {
    if (module == nullptr)
        return;
    ObjType* owner = module->GetOwnerType();
    // A module of the root module type is listed in its application's document.
    if (owner != nullptr && owner->IsRootModType())
        StoreNewType(module, ApplicationOf(owner), nullptr);
    else
        StoreNewType(module, nullptr, owner);
}

void SourceStorageCore::New(ReusableModType* type) {
    if (type != nullptr)
        StoreNewType(type, nullptr, nullptr);
}

void SourceStorageCore::New(DataType* type) {
    if (type != nullptr)
        StoreNewType(type, nullptr, nullptr);
}

} // namespace TavSourceCodeStorage
