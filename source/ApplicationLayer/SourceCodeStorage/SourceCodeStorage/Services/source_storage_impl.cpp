#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage_impl.h"

#include "platform/ui/message_box.h"
#include "platform/ui/resource_library.h"
#include "runtime/base/version_text.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/sc_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_message_box.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/change_trackers.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Upgrade/project_upgrade_offer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/smart_performance.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

using TavSourceCodeStorage::SmartPerformanceMeasure;
using TavSourceCodeStorage::SmartPerformanceSession;

namespace {

constexpr uint32_t kIdsProjectCorruptedCaption = 10096;
constexpr uint32_t kIdsProjectReloaded = 10122;
constexpr uint32_t kIdsProjectCorrupted = 23037;

} // namespace

ISourceStorage::~ISourceStorage() = default;

ISourceStorage* SourceStorageImpl::Instance() {
    static SourceStorageImpl storage(TavSourceCodeStorage::SourceStorageCore::Instance());
    return &storage;
}

SourceStorageImpl::SourceStorageImpl(TavSourceCodeStorage::ISourceStorageCore& core) : m_core(&core) {}

SourceStorageImpl::~SourceStorageImpl() = default;

template <class Operation> HRESULT SourceStorageImpl::Guarded(Operation&& operation) {
    try {
        operation();
        return S_OK;
    } catch (const SourceError& error) {
        error.ShowMessage();
        return error.GetCode();
    }
}

template <class Operation> auto SourceStorageImpl::Found(Operation&& operation) -> decltype(operation()) {
    try {
        return operation();
    } catch (const SourceError& error) {
        error.ShowMessage();
        return nullptr;
    }
}

// ---- The project read and refresh ----

HRESULT SourceStorageImpl::ReadProject(Project* project) {
    const CString session = CString("Read project ") + (project != nullptr ? project->GetName() : CString());
    SmartPerformanceSession timing(session.GetString());
    SmartPerformanceMeasure measure("Read Project");
    HRESULT result = S_OK;
    // Units the read changed (library references, upgrades) are written back at its end.
    TavSourceCodeStorage::SCFOUChangeTracker& units = TavSourceCodeStorage::SCFOUChangeTracker::Instance();
    units.Start();
    try {
        m_core->ReadProject(project, true);
        TavSourceCodeStorage::SourceStorageServices::UpdateLibraryReferences(project);
        TavSourceCodeStorage::SCTypeChangeTracker& types =
            TavSourceCodeStorage::SCTypeChangeTracker::Instance();
        if (types.IsTracking()) {
            types.WriteChanged(false);
            types.Stop();
        }
        if (units.IsTracking()) {
            units.WriteChanged(false);
            units.Stop();
        }
    } catch (const SourceCodeVersionError& error) {
        units.Stop();
        // An older build's project is not shown as a failure: the user is offered its upgrade.
        result = OfferProjectUpgrade(*this, project, error.GetUpgradeHint(), error.GetBuildVersion());
    } catch (const SourceError& error) {
        units.Stop();
        error.ShowMessage();
        result = error.GetCode();
    }
    if (result == kSourceErrorProjectCorrupted) {
        // The user hears what happened to the project; the answer changes nothing.
        StorageMessageBox(CString(platform::ui::LoadResourceString(kIdsProjectCorrupted)),
                          CString(platform::ui::LoadResourceString(kIdsProjectCorruptedCaption)),
                          platform::ui::kMbOkCancel | platform::ui::kMbIconError);
        ReportStorageMessage(kIdsProjectReloaded, "");
    }
    measure.End();
    timing.End();
    timing.Report();
    return result;
}

HRESULT SourceStorageImpl::RefreshProject(Project* project, bool force, bool option) {
    return Guarded([&] { m_core->RefreshProject(project, force, option); });
}

// ---- Dispatch of this layer: each target catches its own errors ----

FileOrganizationUnit* SourceStorageImpl::RefreshAndGetUnit(FileOrganizationUnit* unit) {
    if (unit == nullptr)
        return nullptr;
    if (unit->IsSourceCodeUnit())
        return RefreshAndGetSourceCodeUnit(static_cast<SourceCodeUnit*>(unit));
    if (unit->IsHWLibraryUnit())
        return RefreshAndGetHWLibrary(static_cast<HWLibraryUnit*>(unit));
    if (unit->IsControlSystem())
        return RefreshAndGetController(static_cast<ControlSystem*>(unit));
    return nullptr;
}

SourceCodeUnit* SourceStorageImpl::RefreshAndGetSourceCodeUnit(SourceCodeUnit* unit) {
    if (unit == nullptr)
        return nullptr;
    if (unit->IsLibraryUnit())
        return RefreshAndGetLibrary(static_cast<LibraryUnit*>(unit));
    return RefreshAndGetApplication(static_cast<ApplicationUnit*>(unit));
}

// ---- Operations with a shape of their own ----

HRESULT SourceStorageImpl::ReWriteProject(Project* project) {
    return Guarded([&] { m_core->RewriteUnit(project); });
}

HRESULT SourceStorageImpl::UpgradeReadCurrentBuild(Project* project) {
    const CString build(GetBuildVersionref());
    return Guarded([&] { m_core->UpgradeRead(project, build); });
}

// Nothing to do at this door: a moved hardware unit is stored after its move (PostMoveHardwareUnit).
HRESULT SourceStorageImpl::MakeSpareCopy(FileOrganizationUnit*) {
    return S_OK;
}

HRESULT SourceStorageImpl::MoveHardwareUnit(CCO_HWUnit*, CCO_HWUnit*, uint16_t, bool) {
    return S_OK;
}

HRESULT SourceStorageImpl::PreMoveHardwareUnit(CCO_HWUnit*, CCO_HWUnit*) {
    return S_OK;
}

bool SourceStorageImpl::GetReadOnlineOverride() {
    return m_core->IsForceRead();
}

void SourceStorageImpl::SetReadOnlineOverride(bool on) {
    m_core->SetForceRead(on);
}

bool SourceStorageImpl::GetRefreshOnlineOverride() {
    return m_core->IsSkipCheck();
}

void SourceStorageImpl::SetRefreshOnlineOverride(bool on) {
    m_core->SetSkipCheck(on);
}

// ---- Forwarded one to one ----

HRESULT SourceStorageImpl::NewProject(const CString& name, const CString& folder, const GUID& guid,
                                      const CString& templateFolder) {
    return Guarded([&] { m_core->NewProject(name, folder, guid, templateFolder); });
}

HRESULT SourceStorageImpl::NewLibrary(const CString& name, const CString& folder, const GUID& guid,
                                      const CVersion& version) {
    return Guarded([&] { m_core->NewLibrary(name, folder, guid, version); });
}

HRESULT SourceStorageImpl::NewHWLibrary(const CString& name, const CString& folder, const GUID& guid,
                                        const CVersion& version) {
    return Guarded([&] { m_core->NewHWLibrary(name, folder, guid, version); });
}

HRESULT SourceStorageImpl::NewApplication(const CString& name, const CString& folder, const GUID& guid,
                                          SimpleFolder* applicationFolder, const CString& templateFolder) {
    return Guarded([&] { m_core->NewApplication(name, folder, guid, applicationFolder, templateFolder); });
}

HRESULT SourceStorageImpl::NewApplicationWithProgramGuids(const CString& name, const GUID& guid,
                                                          const ProgramGuidList& programs,
                                                          const CString& templateFolder) {
    return Guarded([&] { m_core->NewApplicationWithProgramGUIDs(name, guid, programs, templateFolder); });
}

HRESULT SourceStorageImpl::NewController(const CString& name, const CString& folder, const GUID& guid,
                                         const CString& address, HWType* hwType, HWType* secondHwType) {
    return Guarded([&] { m_core->NewController(name, folder, guid, address, hwType, secondHwType); });
}

HRESULT SourceStorageImpl::NewFolder(FileOrganizationUnit* unit, int32_t itemKind, SimpleFolder* folder) {
    return Guarded([&] { m_core->NewFolder(unit, itemKind, folder); });
}

HRESULT SourceStorageImpl::NewTask(Task* task) {
    return Guarded([&] { m_core->New(task); });
}

HRESULT SourceStorageImpl::NewHardwareUnit(CCO_HWUnit* unit, bool writeController) {
    return Guarded([&] { m_core->New(unit, writeController); });
}

HRESULT SourceStorageImpl::NewCMType(CMType* type) {
    return Guarded([&] { m_core->New(type); });
}

HRESULT SourceStorageImpl::NewProgram(SingleProgType* program) {
    return Guarded([&] { m_core->New(program); });
}

HRESULT SourceStorageImpl::NewFunctionBlockType(FBType* type) {
    return Guarded([&] { m_core->New(type); });
}

HRESULT SourceStorageImpl::NewDiagram(SingleDiagramType* diagram) {
    return Guarded([&] { m_core->New(diagram); });
}

HRESULT SourceStorageImpl::NewDiagramType(DiagramType* type) {
    return Guarded([&] { m_core->New(type); });
}

HRESULT SourceStorageImpl::NewSingleControlModule(SingleModType* module) {
    return Guarded([&] { m_core->New(module); });
}

HRESULT SourceStorageImpl::NewControlModuleType(ReusableModType* type) {
    return Guarded([&] { m_core->New(type); });
}

HRESULT SourceStorageImpl::NewDataType(DataType* type) {
    return Guarded([&] { m_core->New(type); });
}

HRESULT SourceStorageImpl::ReadType(ObjType* type, bool update) {
    return Guarded([&] { m_core->ReloadType(type, update); });
}

HRESULT SourceStorageImpl::ReadController(ControlSystem* controller) {
    return Guarded([&] { m_core->ReadController(controller); });
}

HRESULT SourceStorageImpl::ReadApplication(ApplicationUnit* application) {
    return Guarded([&] { m_core->ReadApplication(application); });
}

HRESULT SourceStorageImpl::ReadHWLibrary(HWLibraryUnit* library) {
    return Guarded([&] { m_core->ReadHWLibrary(library); });
}

HRESULT SourceStorageImpl::ReadLibrary(LibraryUnit* library) {
    return Guarded([&] { m_core->ReadLibrary(library); });
}

HRESULT SourceStorageImpl::ReReadProject(Project* project) {
    return Guarded([&] { m_core->ReReadProject(project); });
}

HRESULT SourceStorageImpl::RefreshTask(Task* task) {
    return Guarded([&] { m_core->RefreshTask(task); });
}

HRESULT SourceStorageImpl::RefreshHardwareUnit(CCO_HWUnit* unit) {
    return Guarded([&] { m_core->RefreshHWUnit(unit); });
}

HRESULT SourceStorageImpl::RefreshHWType(HWType* type) {
    return Guarded([&] { m_core->RefreshHWType(type); });
}

HRESULT SourceStorageImpl::RefreshType(ObjType* type) {
    return Guarded([&] { m_core->RefreshPOUType(type); });
}

HRESULT SourceStorageImpl::RefreshUnit(FileOrganizationUnit* unit) {
    return Guarded([&] { m_core->RefreshUnit(unit); });
}

HRESULT SourceStorageImpl::RefreshSourceCodeUnit(SourceCodeUnit* unit) {
    return Guarded([&] { m_core->RefreshSourceCodeUnit(unit); });
}

HRESULT SourceStorageImpl::RefreshHardwareUnits(const HWUnitList& units, bool updateTypeInfo) {
    return Guarded([&] { m_core->RefreshHWUnits(units, updateTypeInfo); });
}

HRESULT SourceStorageImpl::RefreshController(ControlSystem* controller, bool evenOnlineIfHighIntegrity) {
    return Guarded([&] { m_core->RefreshController(controller, evenOnlineIfHighIntegrity); });
}

HRESULT SourceStorageImpl::RefreshApplication(ApplicationUnit* application) {
    return Guarded([&] { m_core->RefreshApplication(application); });
}

HRESULT SourceStorageImpl::RefreshHWLibrary(HWLibraryUnit* library) {
    return Guarded([&] { m_core->RefreshHWLibrary(library); });
}

HRESULT SourceStorageImpl::RefreshLibrary(LibraryUnit* library) {
    return Guarded([&] { m_core->RefreshLibrary(library); });
}

HRESULT SourceStorageImpl::RefreshLibraryProjectConstants(LibraryUnit* library) {
    return Guarded([&] { m_core->RefreshLibraryProjectConstants(library); });
}

HRESULT SourceStorageImpl::RefreshProjectConstants(Project* project) {
    return Guarded([&] { m_core->RefreshProjectConstants(project); });
}

HRESULT SourceStorageImpl::RefreshAccessVariables(ControlSystem* controller) {
    return Guarded([&] { m_core->RefreshAccessVariables(controller); });
}

HRESULT SourceStorageImpl::RefreshControllersByName(const NameList& names) {
    return Guarded([&] { m_core->RefreshControllersByName(names); });
}

CCO_HWUnit* SourceStorageImpl::RefreshAndGetHardwareUnit(CCO_HWUnit* unit) {
    return Found([&] { return m_core->RefreshAndFindHWUnit(unit); });
}

DiagramInst* SourceStorageImpl::RefreshAndGetDiagram(DiagramInst* diagram) {
    return Found([&] { return m_core->RefreshAndFindDiagram(diagram); });
}

CMInst* SourceStorageImpl::RefreshAndGetSubModule(CMInst* module) {
    return Found([&] { return m_core->RefreshAndFindSubModule(module); });
}

FBType* SourceStorageImpl::RefreshAndGetFunctionBlockType(FBType* type) {
    return Found([&] { return m_core->RefreshAndFindFBType(type); });
}

DiagramType* SourceStorageImpl::RefreshAndGetDiagramType(DiagramType* type) {
    return Found([&] { return m_core->RefreshAndFindDiagramType(type); });
}

CMType* SourceStorageImpl::RefreshAndGetControlModuleType(CMType* type) {
    return Found([&] { return m_core->RefreshAndFindCMType(type); });
}

ControlSystem* SourceStorageImpl::RefreshAndGetController(ControlSystem* controller) {
    return Found([&] { return m_core->RefreshAndFindController(controller); });
}

ApplicationUnit* SourceStorageImpl::RefreshAndGetApplication(ApplicationUnit* application) {
    return Found([&] { return m_core->RefreshAndFindApplication(application); });
}

HWLibraryUnit* SourceStorageImpl::RefreshAndGetHWLibrary(HWLibraryUnit* library) {
    return Found([&] { return m_core->RefreshAndFindHWLibrary(library); });
}

LibraryUnit* SourceStorageImpl::RefreshAndGetLibrary(LibraryUnit* library) {
    return Found([&] { return m_core->RefreshAndFindLibrary(library); });
}

HRESULT SourceStorageImpl::WriteTask(Task* task) {
    return Guarded([&] { m_core->WriteTask(task); });
}

HRESULT SourceStorageImpl::WriteHardwareUnit(CCO_HWUnit* unit, bool whole) {
    return Guarded([&] { m_core->Write(unit, whole); });
}

HRESULT SourceStorageImpl::WriteHWType(HWType* type) {
    return Guarded([&] { m_core->Write(type); });
}

HRESULT SourceStorageImpl::WriteType(ObjType* type) {
    return Guarded([&] { m_core->Write(type); });
}

HRESULT SourceStorageImpl::WritePOUType(POUType* type) {
    return Guarded([&] { m_core->Write(type); });
}

HRESULT SourceStorageImpl::WriteFunctionBlockType(FBType* type) {
    return Guarded([&] { m_core->Write(type); });
}

HRESULT SourceStorageImpl::WriteDiagramType(DiagramType* type) {
    return Guarded([&] { m_core->Write(type); });
}

HRESULT SourceStorageImpl::WriteDataType(DataType* type) {
    return Guarded([&] { m_core->Write(type); });
}

HRESULT SourceStorageImpl::WriteControlModuleType(CMType* type, bool whole) {
    return Guarded([&] { m_core->Write(type, whole); });
}

HRESULT SourceStorageImpl::WriteUnit(FileOrganizationUnit* unit, bool whole) {
    return Guarded([&] { m_core->Write(unit, whole); });
}

HRESULT SourceStorageImpl::WriteSourceCodeUnit(SourceCodeUnit* unit, bool whole) {
    return Guarded([&] { m_core->Write(unit, whole); });
}

HRESULT SourceStorageImpl::WriteController(ControlSystem* controller, bool whole) {
    return Guarded([&] { m_core->Write(controller, whole); });
}

HRESULT SourceStorageImpl::WriteApplication(ApplicationUnit* application, bool whole) {
    return Guarded([&] { m_core->Write(application, whole); });
}

HRESULT SourceStorageImpl::WriteHWLibrary(HWLibraryUnit* library, bool whole) {
    return Guarded([&] { m_core->Write(library, whole); });
}

HRESULT SourceStorageImpl::WriteLibrary(LibraryUnit* library, bool whole) {
    return Guarded([&] { m_core->Write(library, whole); });
}

HRESULT SourceStorageImpl::WriteProject(Project* project, bool whole) {
    return Guarded([&] { m_core->Write(project, whole); });
}

HRESULT SourceStorageImpl::WriteLibraryProjectConstants(LibraryUnit* library) {
    return Guarded([&] { m_core->WriteProjectConstants(library); });
}

HRESULT SourceStorageImpl::WriteProjectConstantsDocument(Project* project) {
    return Guarded([&] { m_core->WriteProjectConstants(project); });
}

HRESULT SourceStorageImpl::WriteHWTypes(HWLibraryUnit* library, bool all) {
    return Guarded([&] { m_core->WriteHWTypes(library, all); });
}

HRESULT SourceStorageImpl::WriteAccessVariablesDocument(ControlSystem* controller) {
    return Guarded([&] { m_core->WriteAccessVariables(controller); });
}

HRESULT SourceStorageImpl::WriteControllersByName(const NameList& names) {
    return Guarded([&] { m_core->WriteChangedObjects(names); });
}

HRESULT SourceStorageImpl::WriteControllerAfterReplace(ControlSystem* controller, const HWUnitList& refreshed,
                                                       const HWUnitList& written,
                                                       const HWUnitList& alsoWritten) {
    return Guarded([&] { m_core->WriteControllerAfterReplace(controller, refreshed, written, alsoWritten); });
}

HRESULT SourceStorageImpl::WriteRedefinedHWUnits(ControlSystem* controller, const HWUnitList& units) {
    return Guarded([&] { m_core->WriteRedefinedHWUnits(controller, units); });
}

HRESULT SourceStorageImpl::WriteReplacedHardwareUnit(CCO_HWUnit* unit, bool withProject,
                                                     bool withController) {
    return Guarded([&] { m_core->WriteReplacedHardwareUnit(unit, withProject, withController); });
}

HRESULT SourceStorageImpl::WriteUnitDocument(FileOrganizationUnit* unit) {
    return Guarded([&] { m_core->WriteContainerOnly(unit); });
}

HRESULT SourceStorageImpl::WriteUnitDocumentAgain(FileOrganizationUnit* unit) {
    return Guarded([&] { m_core->WriteContainerOnlyAgain(unit); });
}

HRESULT SourceStorageImpl::WriteTypeOfInstance(POUInst* instance) {
    return Guarded([&] { m_core->WriteInstanceType(instance); });
}

HRESULT SourceStorageImpl::InsertLibrary(const CString& name, const CString& folder, const GUID& guid,
                                         const CVersion& version) {
    return Guarded([&] { m_core->InsertLibrary(name, folder, guid, version); });
}

HRESULT SourceStorageImpl::InsertHWLibrary(const CString& name, const CString& folder, const GUID& guid,
                                           const CVersion& version) {
    return Guarded([&] { m_core->InsertHWLibrary(name, folder, guid, version); });
}

HRESULT SourceStorageImpl::InsertApplication(const CString& name, const CString& folder, const GUID& guid) {
    return Guarded([&] { m_core->InsertApplication(name, folder, guid); });
}

HRESULT SourceStorageImpl::InsertController(const CString& name, const CString& folder, const GUID& guid) {
    return Guarded([&] { m_core->InsertController(name, folder, guid); });
}

HRESULT SourceStorageImpl::InsertDataType(const CString& name, const CString& folder,
                                          SourceCodeUnit* target) {
    return Guarded([&] { m_core->InsertDataType(name, folder, target); });
}

HRESULT SourceStorageImpl::InsertControlModuleType(const CString& name, const CString& folder,
                                                   SourceCodeUnit* target) {
    return Guarded([&] { m_core->InsertControlModuleType(name, folder, target); });
}

HRESULT SourceStorageImpl::InsertFunctionBlockType(const CString& name, const CString& folder,
                                                   SourceCodeUnit* target) {
    return Guarded([&] { m_core->InsertFunctionBlockType(name, folder, target); });
}

HRESULT SourceStorageImpl::InsertDiagramType(const CString& name, const CString& folder,
                                             SourceCodeUnit* target) {
    return Guarded([&] { m_core->InsertDiagramType(name, folder, target); });
}

HRESULT SourceStorageImpl::InsertDiagram(const CString& name, const CString& folder,
                                         ApplicationUnit* target) {
    return Guarded([&] { m_core->InsertDiagram(name, folder, target); });
}

HRESULT SourceStorageImpl::InsertProgram(const CString& name, const CString& folder,
                                         ApplicationUnit* target) {
    return Guarded([&] { m_core->InsertProgram(name, folder, target); });
}

HRESULT SourceStorageImpl::RenameTask(Task* task, const CString& name) {
    return Guarded([&] { m_core->Rename(task, name); });
}

HRESULT SourceStorageImpl::RenameType(ObjType* type, const CString& name) {
    return Guarded([&] { m_core->Rename(type, name); });
}

HRESULT SourceStorageImpl::RenameFolder(SimpleFolder* folder, FileOrganizationUnit* unit, int32_t itemKind) {
    return Guarded([&] { m_core->Rename(folder, unit, itemKind); });
}

HRESULT SourceStorageImpl::RenameController(ControlSystem* controller, const CString& name,
                                            const CVersion& version) {
    return Guarded([&] { m_core->Rename(controller, name, version); });
}

HRESULT SourceStorageImpl::RenameApplication(ApplicationUnit* application, const CString& name,
                                             const CVersion& version) {
    return Guarded([&] { m_core->Rename(application, name, version); });
}

HRESULT SourceStorageImpl::RenameHWLibrary(HWLibraryUnit* library, const CString& name,
                                           const CVersion& version) {
    return Guarded([&] { m_core->Rename(library, name, version); });
}

HRESULT SourceStorageImpl::RenameLibrary(LibraryUnit* library, const CString& name, const CVersion& version) {
    return Guarded([&] { m_core->Rename(library, name, version); });
}

HRESULT SourceStorageImpl::DeleteTask(Task* task) {
    return Guarded([&] { m_core->Delete(task); });
}

HRESULT SourceStorageImpl::DeleteHardwareUnit(CCO_HWUnit* unit) {
    return Guarded([&] { m_core->Delete(unit); });
}

HRESULT SourceStorageImpl::DeleteHWType(HWType* type) {
    return Guarded([&] { m_core->Delete(type); });
}

HRESULT SourceStorageImpl::DeleteDiagram(DiagramInst* diagram) {
    return Guarded([&] { m_core->Delete(diagram); });
}

HRESULT SourceStorageImpl::DeleteProgram(ProgInst* program) {
    return Guarded([&] { m_core->Delete(program); });
}

HRESULT SourceStorageImpl::DeleteControlModule(CMInst* module, bool writeOwner) {
    return Guarded([&] { m_core->Delete(module, writeOwner); });
}

HRESULT SourceStorageImpl::DeleteFunctionBlock(FBInst* block) {
    return Guarded([&] { m_core->Delete(block); });
}

HRESULT SourceStorageImpl::DeleteType(ObjType* type) {
    return Guarded([&] { m_core->Delete(type); });
}

HRESULT SourceStorageImpl::DeleteFolder(SimpleFolder* folder, FileOrganizationUnit* unit) {
    return Guarded([&] { m_core->Delete(folder, unit); });
}

HRESULT SourceStorageImpl::DeleteController(ControlSystem* controller) {
    return Guarded([&] { m_core->DeleteDocuments(controller); });
}

HRESULT SourceStorageImpl::DeleteApplication(ApplicationUnit* application) {
    return Guarded([&] { m_core->DeleteDocuments(application); });
}

HRESULT SourceStorageImpl::DeleteHWLibrary(HWLibraryUnit* library) {
    return Guarded([&] { m_core->Delete(library); });
}

HRESULT SourceStorageImpl::DeleteLibrary(LibraryUnit* library) {
    return Guarded([&] { m_core->Delete(library); });
}

HRESULT SourceStorageImpl::ExportController(ControlSystem* controller, const CString& folder) {
    return Guarded([&] { m_core->Export(controller, folder); });
}

HRESULT SourceStorageImpl::ExportApplication(ApplicationUnit* application, const CString& folder) {
    return Guarded([&] { m_core->Export(application, folder); });
}

HRESULT SourceStorageImpl::ExportLibrary(LibraryUnit* library, const CString& folder) {
    return Guarded([&] { m_core->Export(library, folder); });
}

HRESULT SourceStorageImpl::ExportProject(Project* project, const CString& folder) {
    return Guarded([&] { m_core->Export(project, folder); });
}

HRESULT SourceStorageImpl::Import(Project* project) {
    return Guarded([&] { m_core->Import(project); });
}

HRESULT SourceStorageImpl::UpgradeRead(Project* project, const CString& buildVersion) {
    return Guarded([&] { m_core->UpgradeRead(project, buildVersion); });
}

HRESULT SourceStorageImpl::UpgradeWrite(Project* project) {
    return Guarded([&] { m_core->UpgradeWrite(project); });
}

HRESULT SourceStorageImpl::SetDiagramOrder(ApplicationUnit* application) {
    return Guarded([&] { m_core->SetDiagramOrder(application); });
}

HRESULT SourceStorageImpl::SetProgramOrder(ApplicationUnit* application) {
    return Guarded([&] { m_core->SetProgramOrder(application); });
}

HRESULT SourceStorageImpl::RestoreSpareCopy(FileOrganizationUnit* unit) {
    return Guarded([&] { m_core->RestoreSpareCopy(unit); });
}

HRESULT SourceStorageImpl::MoveFolderItem(FileOrganizationUnit* unit, int32_t itemKind, const GUID& item,
                                          const CString& name, const GUID& targetFolder) {
    return Guarded([&] { m_core->MoveFolderItem(unit, itemKind, item, name, targetFolder); });
}

HRESULT SourceStorageImpl::PostMoveHardwareUnit(CCO_HWUnit* unit, CCO_HWUnit* newParent) {
    return Guarded([&] { m_core->PostMoveHardwareUnit(unit, newParent); });
}
