#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage_raw_impl.h"

#include "platform/access/component.h"
#include "platform/os/guid_source.h"
#include "platform/storage/com_ptr.h"
#include "platform/storage/ny_storage.h"
#include "runtime/base/codepage_convert.h"
#include "runtime/system/files/file_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/change_trackers.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/guid_conflict_visitor.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/smart_performance.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage_services.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/diagram_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/prog_type.h"
#include "source/DataLayer/AppObjects/POU/Types/data_type.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

using TavSourceCodeStorage::SourceStorageServices;

ISourceStorageRaw::~ISourceStorageRaw() = default;

ISourceStorageRaw* SourceStorageRawImpl::Instance() {
    static SourceStorageRawImpl storage(TavSourceCodeStorage::SourceStorageCore::Instance());
    return &storage;
}

SourceStorageRawImpl::SourceStorageRawImpl(TavSourceCodeStorage::SourceStorageCore& core) : m_core(&core) {}

SourceStorageRawImpl::~SourceStorageRawImpl() = default;

// ---- Creating ----

void SourceStorageRawImpl::NewProject(const CString& name, const CString& folder, const GUID& guid,
                                      const CString& templateFolder) {
    m_core->NewProject(name, folder, guid, templateFolder);
}

void SourceStorageRawImpl::NewLibrary(const CString& name, const CString& folder, const GUID& guid,
                                      const CVersion& version) {
    m_core->NewLibrary(name, folder, guid, version);
}

void SourceStorageRawImpl::NewHWLibrary(const CString& name, const CString& folder, const GUID& guid,
                                        const CVersion& version) {
    m_core->NewHWLibrary(name, folder, guid, version);
}

void SourceStorageRawImpl::NewApplication(const CString& name, const CString& folder, const GUID& guid,
                                          SimpleFolder* applicationFolder, const CString& templateFolder) {
    m_core->NewApplication(name, folder, guid, applicationFolder, templateFolder);
}

void SourceStorageRawImpl::NewController(const CString& name, const CString& folder, const GUID& guid,
                                         const CString& address, HWType* hwType, HWType* secondHwType) {
    m_core->NewController(name, folder, guid, address, hwType, secondHwType);
}

void SourceStorageRawImpl::NewFolder(FileOrganizationUnit* unit, int32_t itemKind, SimpleFolder* folder) {
    m_core->NewFolder(unit, itemKind, folder);
}

void SourceStorageRawImpl::NewTask(Task* task) {
    m_core->New(task);
}

void SourceStorageRawImpl::NewHardwareUnit(CCO_HWUnit* unit, bool writeController) {
    m_core->New(unit, writeController);
}

void SourceStorageRawImpl::NewProgram(SingleProgType* program) {
    m_core->New(program);
}

void SourceStorageRawImpl::NewFunctionBlockType(FBType* type) {
    m_core->New(type);
}

void SourceStorageRawImpl::NewDiagram(SingleDiagramType* diagram) {
    m_core->New(diagram);
}

void SourceStorageRawImpl::NewDiagramType(DiagramType* type) {
    m_core->New(type);
}

void SourceStorageRawImpl::NewSingleControlModule(SingleModType* module) {
    m_core->New(module);
}

void SourceStorageRawImpl::NewControlModuleType(ReusableModType* type) {
    m_core->New(type);
}

void SourceStorageRawImpl::NewDataType(DataType* type) {
    m_core->New(type);
}

// ---- Reading ----

void SourceStorageRawImpl::ReadType(ObjType* type, bool update) {
    m_core->ReloadType(type, update);
}

void SourceStorageRawImpl::ReadController(ControlSystem* controller) {
    m_core->ReadController(controller);
}

void SourceStorageRawImpl::ReadApplication(ApplicationUnit* application) {
    m_core->ReadApplication(application);
}

void SourceStorageRawImpl::ReadHWLibrary(HWLibraryUnit* library) {
    m_core->ReadHWLibrary(library);
}

void SourceStorageRawImpl::ReadLibrary(LibraryUnit* library) {
    m_core->ReadLibrary(library);
}

void SourceStorageRawImpl::ReReadProject(Project* project) {
    m_core->ReReadProject(project);
}

// ---- Refreshing ----

void SourceStorageRawImpl::RefreshTask(Task* task) {
    m_core->RefreshTask(task);
}

void SourceStorageRawImpl::RefreshHardwareUnit(CCO_HWUnit* unit) {
    m_core->RefreshHWUnit(unit);
}

void SourceStorageRawImpl::RefreshHWType(HWType* type) {
    m_core->RefreshHWType(type);
}

void SourceStorageRawImpl::RefreshType(ObjType* type) {
    m_core->RefreshPOUType(type);
}

void SourceStorageRawImpl::RefreshUnit(FileOrganizationUnit* unit) {
    m_core->RefreshUnit(unit);
}

void SourceStorageRawImpl::RefreshSourceCodeUnit(SourceCodeUnit* unit) {
    m_core->RefreshSourceCodeUnit(unit);
}

void SourceStorageRawImpl::RefreshController(ControlSystem* controller, bool evenOnlineIfHighIntegrity) {
    m_core->RefreshController(controller, evenOnlineIfHighIntegrity);
}

void SourceStorageRawImpl::RefreshApplication(ApplicationUnit* application) {
    m_core->RefreshApplication(application);
}

void SourceStorageRawImpl::RefreshHWLibrary(HWLibraryUnit* library) {
    m_core->RefreshHWLibrary(library);
}

void SourceStorageRawImpl::RefreshLibrary(LibraryUnit* library) {
    m_core->RefreshLibrary(library);
}

void SourceStorageRawImpl::RefreshLibraryProjectConstants(LibraryUnit* library) {
    m_core->RefreshLibraryProjectConstants(library);
}

void SourceStorageRawImpl::RefreshProjectConstants(Project* project) {
    m_core->RefreshProjectConstants(project);
}

void SourceStorageRawImpl::RefreshAccessVariables(ControlSystem* controller) {
    m_core->RefreshAccessVariables(controller);
}

void SourceStorageRawImpl::RefreshControllersByName(const NameList& names) {
    m_core->RefreshControllersByName(names);
}

// ---- Writing ----

void SourceStorageRawImpl::WriteTask(Task* task) {
    m_core->WriteTask(task);
}

void SourceStorageRawImpl::WriteHardwareUnit(CCO_HWUnit* unit, bool whole) {
    m_core->Write(unit, whole);
}

void SourceStorageRawImpl::WriteHWType(HWType* type) {
    m_core->Write(type);
}

void SourceStorageRawImpl::WriteType(ObjType* type) {
    m_core->Write(type);
}

void SourceStorageRawImpl::WritePOUType(POUType* type) {
    m_core->Write(type);
}

void SourceStorageRawImpl::WriteFunctionBlockType(FBType* type) {
    m_core->Write(type);
}

void SourceStorageRawImpl::WriteDiagramType(DiagramType* type) {
    m_core->Write(type);
}

void SourceStorageRawImpl::WriteControlModuleType(CMType* type, bool whole) {
    m_core->Write(type, whole);
}

void SourceStorageRawImpl::WriteDataType(DataType* type) {
    m_core->Write(type);
}

void SourceStorageRawImpl::WriteUnit(FileOrganizationUnit* unit, bool whole) {
    m_core->Write(unit, whole);
}

void SourceStorageRawImpl::WriteSourceCodeUnit(SourceCodeUnit* unit, bool whole) {
    m_core->Write(unit, whole);
}

void SourceStorageRawImpl::WriteController(ControlSystem* controller, bool whole) {
    m_core->Write(controller, whole);
}

void SourceStorageRawImpl::WriteApplication(ApplicationUnit* application, bool whole) {
    m_core->Write(application, whole);
}

void SourceStorageRawImpl::WriteHWLibrary(HWLibraryUnit* library, bool whole) {
    m_core->Write(library, whole);
}

void SourceStorageRawImpl::WriteLibrary(LibraryUnit* library, bool whole) {
    m_core->Write(library, whole);
}

void SourceStorageRawImpl::WriteProject(Project* project, bool whole) {
    m_core->Write(project, whole);
}

void SourceStorageRawImpl::WriteLibraryProjectConstants(LibraryUnit* library) {
    m_core->WriteProjectConstants(library);
}

void SourceStorageRawImpl::WriteProjectConstantsDocument(Project* project) {
    m_core->WriteProjectConstants(project);
}

void SourceStorageRawImpl::WriteHWTypes(HWLibraryUnit* library, bool all) {
    m_core->WriteHWTypes(library, all);
}

void SourceStorageRawImpl::WriteAccessVariablesDocument(ControlSystem* controller) {
    m_core->WriteAccessVariables(controller);
}

void SourceStorageRawImpl::WriteControllersByName(const NameList& names) {
    m_core->WriteChangedObjects(names);
}

void SourceStorageRawImpl::WriteControllerAfterReplace(ControlSystem* controller, const HWUnitList& refreshed,
                                                       const HWUnitList& written,
                                                       const HWUnitList& alsoWritten) {
    m_core->WriteControllerAfterReplace(controller, refreshed, written, alsoWritten);
}

void SourceStorageRawImpl::WriteRedefinedHWUnits(ControlSystem* controller, const HWUnitList& units) {
    m_core->WriteRedefinedHWUnits(controller, units);
}

void SourceStorageRawImpl::WriteUnitDocument(FileOrganizationUnit* unit) {
    m_core->WriteContainerOnly(unit);
}

void SourceStorageRawImpl::WriteUnitDocumentAgain(FileOrganizationUnit* unit) {
    m_core->WriteContainerOnlyAgain(unit);
}

void SourceStorageRawImpl::WriteTypeOfInstance(POUInst* instance) {
    m_core->WriteInstanceType(instance);
}

// ---- Inserting ----

void SourceStorageRawImpl::InsertLibrary(const CString& name, const CString& folder, const GUID& guid,
                                         const CVersion& version) {
    m_core->InsertLibrary(name, folder, guid, version);
}

void SourceStorageRawImpl::InsertHWLibrary(const CString& name, const CString& folder, const GUID& guid,
                                           const CVersion& version) {
    m_core->InsertHWLibrary(name, folder, guid, version);
}

void SourceStorageRawImpl::InsertApplication(const CString& name, const CString& folder, const GUID& guid) {
    m_core->InsertApplication(name, folder, guid);
}

void SourceStorageRawImpl::InsertController(const CString& name, const CString& folder, const GUID& guid) {
    m_core->InsertController(name, folder, guid);
}

// ---- Renaming ----

void SourceStorageRawImpl::RenameTask(Task* task, const CString& name) {
    m_core->Rename(task, name);
}

void SourceStorageRawImpl::RenameType(ObjType* type, const CString& name) {
    m_core->Rename(type, name);
}

void SourceStorageRawImpl::RenameFolder(SimpleFolder* folder, FileOrganizationUnit* unit, int32_t itemKind) {
    m_core->Rename(folder, unit, itemKind);
}

void SourceStorageRawImpl::RenameController(ControlSystem* controller, const CString& name,
                                            const CVersion& version) {
    m_core->Rename(controller, name, version);
}

void SourceStorageRawImpl::RenameApplication(ApplicationUnit* application, const CString& name,
                                             const CVersion& version) {
    m_core->Rename(application, name, version);
}

void SourceStorageRawImpl::RenameHWLibrary(HWLibraryUnit* library, const CString& name,
                                           const CVersion& version) {
    m_core->Rename(library, name, version);
}

void SourceStorageRawImpl::RenameLibrary(LibraryUnit* library, const CString& name, const CVersion& version) {
    m_core->Rename(library, name, version);
}

// ---- Deleting ----

void SourceStorageRawImpl::DeleteTask(Task* task) {
    m_core->Delete(task);
}

void SourceStorageRawImpl::DeleteHardwareUnit(CCO_HWUnit* unit) {
    m_core->Delete(unit);
}

void SourceStorageRawImpl::DeleteHWType(HWType* type) {
    m_core->Delete(type);
}

void SourceStorageRawImpl::DeleteDiagram(DiagramInst* diagram) {
    m_core->Delete(diagram);
}

void SourceStorageRawImpl::DeleteProgram(ProgInst* program) {
    m_core->Delete(program);
}

void SourceStorageRawImpl::DeleteControlModule(CMInst* module, bool writeOwner) {
    m_core->Delete(module, writeOwner);
}

void SourceStorageRawImpl::DeleteFunctionBlock(FBInst* block) {
    m_core->Delete(block);
}

void SourceStorageRawImpl::DeleteType(ObjType* type) {
    m_core->Delete(type);
}

void SourceStorageRawImpl::DeleteFolder(SimpleFolder* folder, FileOrganizationUnit* unit) {
    m_core->Delete(folder, unit);
}

void SourceStorageRawImpl::DeleteController(ControlSystem* controller) {
    m_core->DeleteDocuments(controller);
}

void SourceStorageRawImpl::DeleteApplication(ApplicationUnit* application) {
    m_core->DeleteDocuments(application);
}

void SourceStorageRawImpl::DeleteHWLibrary(HWLibraryUnit* library) {
    m_core->Delete(library);
}

void SourceStorageRawImpl::DeleteLibrary(LibraryUnit* library) {
    m_core->Delete(library);
}

// ---- Order and moves ----

void SourceStorageRawImpl::SetDiagramOrder(ApplicationUnit* application) {
    m_core->SetDiagramOrder(application);
}

void SourceStorageRawImpl::SetProgramOrder(ApplicationUnit* application) {
    m_core->SetProgramOrder(application);
}

void SourceStorageRawImpl::MoveFolderItem(FileOrganizationUnit* unit, int32_t itemKind, const GUID& item,
                                          const CString& name, const GUID& targetFolder) {
    m_core->MoveFolderItem(unit, itemKind, item, name, targetFolder);
}

// ---- This interface's own ----

void SourceStorageRawImpl::NewType(ObjType* type) {
    if (type == nullptr)
        return;
    // The single control-module test holds for a root module type too.
    if (type->IsDataType())
        NewDataType(static_cast<DataType*>(type));
    else if (type->IsReusableModType())
        NewControlModuleType(static_cast<ReusableModType*>(type));
    else if (type->IsSingleModType())
        NewSingleControlModule(static_cast<SingleModType*>(type));
    else if (type->IsReusableDiagramType())
        NewDiagramType(static_cast<DiagramType*>(type));
    else if (type->IsSingleDiagramType())
        NewDiagram(static_cast<SingleDiagramType*>(type));
    else if (type->IsSingleProgType())
        NewProgram(static_cast<SingleProgType*>(type));
    else if (type->IsFBType())
        NewFunctionBlockType(static_cast<FBType*>(type));
}

void SourceStorageRawImpl::ReadProjectInto(const CString& name, const CString& folder, const GUID& guid,
                                           const CString& session) {
    const CString sessionName = "Read project " + session;
    TavSourceCodeStorage::SmartPerformanceSession timing(sessionName.GetString());
    TavSourceCodeStorage::SmartPerformanceMeasure measure("Read Project");
    Project* project = CurrentProject;
    if (project == nullptr)
        throw SourceStorageError(E_POINTER, 0, "SourceStorageRawImpl", "SourceStorageRawImpl::ReadProjectInto",
                                 __LINE__, name, CString("No project to read into"));
    project->SetName(name);
    project->SetDirectory(folder);
    project->SetIdentityGUID(GuidIsNull(guid) ? platform::os::NewGuid() : guid);
    TavSourceCodeStorage::SCFOUChangeTracker& units = TavSourceCodeStorage::SCFOUChangeTracker::Instance();
    units.Start();
    try {
        m_core->ReadProject(project, true);
    } catch (...) {
        units.Stop();
        throw;
    }
    TavSourceCodeStorage::SCTypeChangeTracker& types = TavSourceCodeStorage::SCTypeChangeTracker::Instance();
    types.WriteChanged(true);
    types.Stop();
    SourceStorageServices::UpdateLibraryReferences(project);
    units.WriteChanged(true);
    units.Stop();
    measure.End();
    timing.End();
    SourceStorageServices::CheckReleasedLibraryReferences(project);
}

void SourceStorageRawImpl::ReadProjectByName(const CString& name, const CString& folder) {
    // The storage finds a project's documents by its identity: a name it does not list is no project
    // to read (read under an identity of its own, the project would come back empty).
    GUID system{}, environment{};
    SourceStorageServices::GetSystemContextGuid(system);
    SourceStorageServices::GetEnvironmentContext(environment);
    std::vector<CString> guids, names;
    SourceStorageServices::ListStorageProjects(system, environment, guids, names);
    GUID guid{};
    for (size_t i = 0; i < guids.size() && i < names.size(); ++i) {
        if (names[i].CompareNoCase(name.GetString()) != 0)
            continue;
        CString text = guids[i];
        text.Trim("{}");
        GuidFromString(text.GetString(), &guid);
        break;
    }
    if (GuidIsNull(guid))
        throw SourceStorageError(E_INVALIDARG, 0, "SourceStorageRawImpl", "SourceStorageRawImpl::ReadProjectByName",
                                 __LINE__, name, CString("The storage holds no project of that name."));
    ReadProjectInto(name, folder, guid, name);
}

void SourceStorageRawImpl::ReadProject(const std::u16string& name) {
    ComPtr<INyProjectLookup> lookup;
    if (FAILED(CreateComponentInstance(
            CLSID_NyProjectLookup, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER,
            IID_INyProjectLookup, reinterpret_cast<void**>(lookup.ReleaseAndGetAddressOf()))) ||
        !lookup)
        return;
    const CString text(Utf16ToAnsi(name).c_str());
    GUID guid{};
    HRESULT hr = lookup->GetProjectGuid(name, &guid);
    if (FAILED(hr))
        throw SourceStorageError(hr, 0, "SourceStorageRawImpl", "SourceStorageRawImpl::ReadProject", __LINE__,
                                 text, CString("proj catch com_error"));
    ReadProjectInto(text, CString(), guid, text);
}

void SourceStorageRawImpl::ReadProjectByGuid(const GUID& guid) {
    GUID system{}, environment{};
    SourceStorageServices::GetSystemContextGuid(system);
    SourceStorageServices::GetEnvironmentContext(environment);
    std::vector<CString> guids, names;
    SourceStorageServices::ListStorageProjects(system, environment, guids, names);
    CString name;
    for (size_t i = 0; i < guids.size() && i < names.size(); ++i) {
        CString text = guids[i];
        text.Trim("{}");
        GUID listed{};
        if (GuidFromString(text.GetString(), &listed) && listed == guid) {
            name = names[i];
            break;
        }
    }
    if (name.IsEmpty())
        name = CString(GuidToString(guid).c_str());
    ReadProjectInto(name, CString(), guid, name);
}

void SourceStorageRawImpl::ReadHWType(HWType* type) {
    m_core->ReadHWType(type);
}

void SourceStorageRawImpl::ReadHardwareUnit(CCO_HWUnit* unit) {
    m_core->ReadHWUnit(unit);
}

void SourceStorageRawImpl::RefreshProject(Project* project) {
    m_core->RefreshProject(project, false, false);
}

void SourceStorageRawImpl::ExportLibraries(Project* project, const CString& folder, bool system) {
    m_core->ExportLibraries(project, folder, system);
}

void SourceStorageRawImpl::ExportHWLibraries(Project* project, const CString& folder, bool basic, bool all) {
    m_core->ExportHWLibraries(project, folder, basic, all);
}

HWLibraryUnit* SourceStorageRawImpl::CopyHWLibrary(HWLibraryUnit* library, const CString& name,
                                                   const GUID& guid, const CVersion& version) {
    Project* project = CurrentProject;
    if (project == nullptr)
        return nullptr;
    if (HWLibraryUnit* found = project->FindHWLibraryByNameAndVersion(name.GetString(), version))
        return found;
    if (HWLibraryUnit* found = project->FindHWLibraryByGUID(guid))
        return found;
    m_core->CopyHWLibrary(library, name, guid, version);
    return project->FindHWLibraryByNameAndVersion(name.GetString(), version);
}

bool SourceStorageRawImpl::GetRefreshOnlineOverride() {
    return m_core->IsSkipCheck();
}

void SourceStorageRawImpl::SetRefreshOnlineOverride(bool on) {
    m_core->SetSkipCheck(on);
}

bool SourceStorageRawImpl::IsStorageBusy() {
    return m_core->GetActivityState() != TavSourceCodeStorage::kActivityIdle;
}

bool SourceStorageRawImpl::IsReadingProject() {
    return m_core->GetActivityState() == TavSourceCodeStorage::kActivityReading;
}
