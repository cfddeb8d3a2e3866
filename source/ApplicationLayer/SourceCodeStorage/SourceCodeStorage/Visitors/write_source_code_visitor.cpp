// The write visitor's unit visits: the container documents, what a project, library, hardware library,
// application and controller holds, the project constants and access variables, hardware types with
// their files, hardware units and tasks.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/write_source_code_visitor.h"

#include "platform/os/guid_source.h"

#include "platform/ui/resource_library.h"
#include "runtime/base/clock_values.h"
#include "runtime/base/list.h"
#include "runtime/base/session_log.h"
#include "runtime/base/version_text.h"
#include "runtime/system/clock/utc.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Application/application_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/UnitDocuments/unit_documents.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Controller/controller_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/hw_type_as_stored.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeReader/fou_source_code_reader.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeWriter/hw_type_source_code_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeWriter/hw_unit_source_code_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeWriter/task_source_code_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/container_reader_table.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/container_writer_table.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/refresh_model_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/fou_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/unit_document_records.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/controller_task_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_file_objects.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_library_contents.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

#include <memory>

namespace TavSourceCodeStorage {

namespace {

constexpr char kWriteVisitorFile[] = "WriteSourceCodeVisitor";
constexpr char kWriteMethod[] = "TavSourceCodeStorage::WriteSourceCodeVisitor::Write";
constexpr char kWriteContainerMethod[] = "TavSourceCodeStorage::WriteSourceCodeVisitor::WriteContainer";
constexpr char kConstantsMethod[] = "TavSourceCodeStorage::WriteSourceCodeVisitor::WriteProjectConstants";
constexpr char kAccessVariablesMethod[] =
    "TavSourceCodeStorage::WriteSourceCodeVisitor::WriteAccessVariables";
constexpr char kFileStoreMethod[] = "TavSourceCodeStorage::WriteSourceCodeVisitor::AddHWFileObjectToFSD";

constexpr uint32_t kIdsWritingLibrary = 23021;
constexpr uint32_t kIdsWritingApplication = 23022;
constexpr uint32_t kIdsWritingController = 23023;
constexpr uint32_t kIdsWritingHWLibrary = 23064;
constexpr uint32_t kIdsWritingProject = 23116;
constexpr uint32_t kIdsFileStoreWrite = 23004;
constexpr uint32_t kIdsFileNotStored = 23082;

[[noreturn]] void NoWriterRegistered(FileOrganizationUnit* unit) {
    throw SourceError(E_NOTIMPL, kIdsSourceWrite, __FILE__, kWriteContainerMethod, __LINE__, unit->GetName(),
                      CString("No writer of this kind of document is registered"), true);
}

// The unit's document is written with the writing system's build.
void StampUnitVersion(FileOrganizationUnit* unit) {
    unit->SetBuildVersionText(GetBuildVersionref());
}

CCO_HWUnit* TopHWUnitOfController(ControlSystem* controller) {
    CCO_HWConfiguration* configuration = controller->GetHWConfiguration();
    return configuration != nullptr ? static_cast<CCO_HWUnit*>(configuration->GetTopHWUnit()) : nullptr;
}


} // namespace

uint64_t NewSaveDate() {
    TimeValue now{};
    UTChandl::Instance()->GetUTCNow(now);
    return static_cast<uint64_t>(now.ms) << 32 | now.day;
}

WriteSourceCodeVisitor::WriteSourceCodeVisitor() = default;

WriteSourceCodeVisitor::~WriteSourceCodeVisitor() = default;

void WriteSourceCodeVisitor::PrepareTranslation(WriteTranslationOptions& options) {
    options.typeGuids = true;
}

// ---- Progress ----

void WriteSourceCodeVisitor::Progress(uint32_t textId, const CString& name) {
    CString line = platform::ui::LoadResourceString(textId);
    if (!name.IsEmpty())
        line += " " + name;
    AddStorageOutputPaneMessage(line, CString());
}

void WriteSourceCodeVisitor::ReportControllerProgress(ControlSystem* controller) {
    Progress(kIdsWritingController, controller->GetName());
}

void WriteSourceCodeVisitor::ReportApplicationProgress(ApplicationUnit* application) {
    Progress(kIdsWritingApplication, application->GetName());
}

void WriteSourceCodeVisitor::ReportHWLibraryProgress(HWLibraryUnit* library) {
    Progress(kIdsWritingHWLibrary, library->GetNamedVersion());
}

void WriteSourceCodeVisitor::ReportLibraryProgress(LibraryUnit* library) {
    Progress(kIdsWritingLibrary, library->GetNamedVersion());
}

void WriteSourceCodeVisitor::ReportProjectProgress(Project* project) {
    Progress(kIdsWritingProject, project->GetName());
}

// ---- Container documents ----

void WriteSourceCodeVisitor::WriteContainer(FileOrganizationUnit* unit, FOUWriter& writer) {
    writer.GetSourceCodeWriter().SetForce(m_bForceWrite);
    const uint64_t asRead = unit->GetSaveDate();
    uint64_t saveDate = NewSaveDate();
    // Two saves within one tick still differ, so that a workplace holding the first is refused.
    if (saveDate <= asRead)
        saveDate = asRead + (uint64_t{1} << 32);
    unit->SetSaveDate(saveDate);
    try {
        writer.WriteDocument();
        writer.Write();
    } catch (...) {
        unit->SetSaveDate(asRead);
        throw;
    }
    writer.Reset();
}

void WriteSourceCodeVisitor::WriteProjectDocument(Project* project) {
    StampUnitVersion(project);
    // The project folder reads the unit lists from the document, the central storage lists them.
    const bool storageLists = CStorageInterface::Instance().UseStorageForWrite();
    ProjectWriter writer(project, storageLists, true, true);
    WriteContainer(project, writer);
}

void WriteSourceCodeVisitor::CollectLibraries(Project* project, std::vector<LibraryUnit*>& libraries) {
    libraries.clear();
    for (LibraryUnit* library = project->FirstLibrary(); library != nullptr;
         library = static_cast<LibraryUnit*>(library->NextInList()))
        if (!library->IsInternalLibrary() && library->GetDirectory().Find("Libraries:") < 0)
            libraries.push_back(library);
}

void WriteSourceCodeVisitor::CollectHWLibraries(Project* project, std::vector<HWLibraryUnit*>& libraries) {
    libraries.clear();
    for (HWLibraryUnit* library = project->FirstHWLibrary(); library != nullptr;
         library = static_cast<HWLibraryUnit*>(library->NextInList()))
        if (!library->IsInstallationLibrary() && library->GetDirectory().Find("HWLibraries:") < 0)
            libraries.push_back(library);
}

void WriteSourceCodeVisitor::VisitProject(Project* project) {
    m_pProject = project;
    if (m_bRecursive)
        ReportProjectProgress(project);
    WriteProjectDocument(project);
    if (!m_bRecursive)
        return;
    std::vector<LibraryUnit*> libraries;
    CollectLibraries(project, libraries);
    for (LibraryUnit* library : libraries) {
        ReportLibraryProgress(library);
        library->Accept(*this);
    }
    std::vector<HWLibraryUnit*> hwLibraries;
    CollectHWLibraries(project, hwLibraries);
    for (HWLibraryUnit* library : hwLibraries) {
        ReportHWLibraryProgress(library);
        library->Accept(*this);
    }
    for (FileOrganizationUnit* unit = project->FirstApplication(); unit != nullptr;
         unit = unit->NextInList()) {
        ReportApplicationProgress(static_cast<ApplicationUnit*>(unit));
        unit->Accept(*this);
    }
    for (FileOrganizationUnit* unit = project->FirstControlSystem(); unit != nullptr;
         unit = unit->NextInList()) {
        ReportControllerProgress(static_cast<ControlSystem*>(unit));
        unit->Accept(*this);
    }
    project->AcceptProjectConstants(*this);
}

bool WriteSourceCodeVisitor::IsStoredOpen(FileOrganizationUnit* unit) {
    if (m_bSkipStateCheck || unit->GetSaveDate() == 0)
        return true;
    // A failed read must not leave the unit marked bad: it is written as if it were open.
    const int32_t status = unit->GetSourceCodeStatus();
    CString state;
    try {
        FOUSourceCodeReader reader(unit);
        reader.Read(0);
        reader.Parse();
        if (reader.HasDocument())
            reader.GetAttribute("./tav:AccessInfo", "State", state);
    } catch (const SourceError& error) {
        unit->SetSourceCodeStatus(status);
        error.ShowMessage();
        return true;
    }
    unit->SetSourceCodeStatus(status);
    return state != "Closed" && state != "Released";
}

void WriteSourceCodeVisitor::WriteLibraryDocument(LibraryUnit* library) {
    const ContainerWriterMaker maker = FindContainerWriter(ContainerKind::Library);
    if (maker == nullptr)
        NoWriterRegistered(library);
    StampUnitVersion(library);
    std::unique_ptr<FOUWriter> writer = maker(library, CStorageInterface::Instance().UseStorageForWrite());
    WriteContainer(library, *writer);
}

void WriteSourceCodeVisitor::VisitLibrary(LibraryUnit* library) {
    if (!IsStoredOpen(library))
        return;
    WriteLibraryDocument(library);
    if (!m_bRecursive)
        return;
    WriteDataTypes(library);
    WriteFBTypes(library);
    WriteCMTypes(library);
    WriteDiagramTypes(library);
    library->AcceptProjectConstants(*this);
}

void WriteSourceCodeVisitor::VisitHWLibrary(HWLibraryUnit* library) {
    if (!IsStoredOpen(library))
        return;
    const ContainerWriterMaker maker = FindContainerWriter(ContainerKind::HWLibrary);
    if (maker == nullptr)
        NoWriterRegistered(library);
    StampUnitVersion(library);
    {
        std::unique_ptr<FOUWriter> writer =
            maker(library, CStorageInterface::Instance().UseStorageForWrite());
        WriteContainer(library, *writer);
    }
    if (m_bRecursive)
        for (void* type = First(library->HWTypeList()); type != nullptr; type = SuccElem(type))
            static_cast<HWObject*>(type)->Accept(*this);
    VisitHWLibraryFiles(library);
}

void WriteSourceCodeVisitor::VisitHWLibraryFiles(HWLibraryUnit* library) {
    for (void* file = First(library->DeviceImportFileList()); file != nullptr; file = SuccElem(file))
        static_cast<HWObject*>(file)->Accept(*this);
    if (HWHelpFile* help = HWLibraryContents::GetHelpFile(*library))
        help->Accept(*this);
    for (void* file = First(library->IconFileList()); file != nullptr; file = SuccElem(file))
        static_cast<HWObject*>(file)->Accept(*this);
}

void WriteSourceCodeVisitor::VisitApplication(ApplicationUnit* application) {
    StampUnitVersion(application);
    {
        ApplicationWriter writer(application, CStorageInterface::Instance().UseStorageForWrite(), true);
        WriteContainer(application, writer);
    }
    if (!m_bRecursive)
        return;
    WriteApplicationTypes(application);
}

void WriteSourceCodeVisitor::WriteApplicationTypes(ApplicationUnit* application) {
    WriteDataTypes(application);
    WriteFBTypes(application);
    WriteCMTypes(application);
    WriteDiagramTypes(application);
    RootModType* root = application->GetRootModType();
    if (root == nullptr)
        return;
    root->Accept(*this);
    for (ProgInst* program = root->FirstProgram(); program != nullptr;
         program = static_cast<ProgInst*>(SuccElem(program)))
        if (program->GetType() != nullptr && program->GetType()->IsSingleProgType())
            program->GetType()->Accept(*this);
    for (DiagramInst* diagram = root->FirstDiagramInst(); diagram != nullptr;
         diagram = static_cast<DiagramInst*>(SuccElem(diagram)))
        if (diagram->GetType() != nullptr && diagram->GetType()->IsSingleDiagramType())
            diagram->GetType()->Accept(*this);
}

void WriteSourceCodeVisitor::VisitControlSystem(ControlSystem* controller) {
    StampUnitVersion(controller);
    // A controller made without a template (a pasted one) has never had its access variables
    // stored: their document gets its identity before the controller's document names it.
    if (m_bRecursive && controller->GetAccessVariablesGuid() == GUID_NULL)
        controller->SetAccessVariablesGuid(platform::os::NewGuid());
    {
        ControllerWriter writer(controller, false, true);
        WriteContainer(controller, writer);
    }
    if (!m_bRecursive)
        return;
    if (CCO_HWUnit* top = TopHWUnitOfController(controller))
        top->Accept(static_cast<CC_Objects::IHWUnitVisitor&>(*this));
    for (void* task : ControllerTaskServices().GetTasks(*controller))
        VisitTask(task, controller);
    VisitAccessVariables(controller);
}

// ---- Project constants and access variables ----

void WriteSourceCodeVisitor::VisitLibraryProjectConstants(LibraryUnit* library) {
    library->SetProjectConstantsSaveDate(NewSaveDate());
    WriteProjectConstants(library, true);
    library->SetProjectConstantsLoadState(1);
}

void WriteSourceCodeVisitor::VisitProjectConstants(Project* project) {
    project->SetProjectConstantsSaveDate(NewSaveDate());
    WriteProjectConstants(project, false);
    project->SetProjectConstantsLoadState(1);
}

void WriteSourceCodeVisitor::WriteProjectConstants(FileOrganizationUnit* unit, bool library) {
    auto* asLibrary = library ? static_cast<LibraryUnit*>(unit) : nullptr;
    auto* asProject = library ? nullptr : static_cast<Project*>(unit);
    const int32_t status =
        library ? asLibrary->GetProjectConstantsLoadState() : asProject->GetProjectConstantsLoadState();
    const CString name = library ? unit->GetNamedVersion() : unit->GetName();
    if (status == 2 && !m_bForceWrite) {
        mPrint(0,
               library ? "Skipped writing project constants for library %s due to bad source code status."
                       : "Skipped writing project constants for project %s due to bad source code status.",
               name.GetString());
        return;
    }
    const GUID constants = library ? asLibrary->GetSecondaryGUID() : asProject->GetSecondaryGUID();
    // The libraries' values live in the open project's constants tree; a project without one has no
    // constants document to write.
    Project* holder = library ? (m_pProject != nullptr ? m_pProject : CurrentProject) : asProject;
    if (constants == GUID_NULL || holder == nullptr || holder->GetProjectConstantRoot() == nullptr)
        return;
    XMLTextWriter text;
    text.SetIndent(true);
    text.StartDocument();
    WriteTranslationOptions options;
    PrepareTranslation(options);
    CString errorText;
    WriteModelServices& services = GetWriteModelServices();
    const HRESULT hr = library
                           ? services.GetLibraryProjectConstants(*asLibrary, holder, options, text, errorText)
                           : services.GetProjectConstants(*asProject, options, text, errorText);
    if (FAILED(hr))
        throw SourceError(hr, kIdsSourceWrite, kWriteVisitorFile, kConstantsMethod, __LINE__, name,
                          errorText + (library ? " (OpenIF::GetLibraryProjectConstants)"
                                               : " (OpenIF::GetProjectConstants)"),
                          true);
    CString document(text.GetText().c_str());
    ProjectConstantsDocument where;
    where.unitDirectory = unit->GetDirectory();
    where.unit = unit->GetIdentityGUID();
    where.constants = constants;
    where.library = library;
    where.libraryHasPassword = library && unit->HasPassword();
    try {
        CStorageInterface::Instance().WriteProjectConstants(where, document);
    } catch (const SourceError& error) {
        throw SourceError(error.GetCode(), kIdsSourceWrite, kWriteVisitorFile, kConstantsMethod, __LINE__,
                          name + ", Project Constants", error.GetNativeMessage(), true);
    }
}

void WriteSourceCodeVisitor::VisitAccessVariables(ControlSystem* controller) {
    GetWriteModelServices().SetAccessVariablesSaveDate(*controller, NewSaveDate());
    WriteAccessVariables(controller);
    GetRefreshModelServices().SetAccessVariablesLoadState(*controller, 1);
}

void WriteSourceCodeVisitor::WriteAccessVariables(ControlSystem* controller) {
    if (GetRefreshModelServices().GetAccessVariablesLoadState(*controller) == 2 && !m_bForceWrite) {
        mPrint(0, "Skipped writing access variables for controller %s due to bad source code status.",
               controller->GetName().GetString());
        return;
    }
    XMLTextWriter text;
    text.SetIndent(true);
    // Its readers check the checksum, as of every stored document.
    text.SetCheckSum(true);
    text.StartDocument();
    WriteTranslationOptions options;
    PrepareTranslation(options);
    CString errorText;
    const HRESULT hr = GetWriteModelServices().GetAccessVariables(*controller, options, text, errorText);
    if (FAILED(hr))
        throw SourceError(hr, kIdsSourceWrite, kWriteVisitorFile, kAccessVariablesMethod, __LINE__,
                          controller->GetName(), errorText + " (OpenIF::GetAccessVariables)", true);
    if (hr == S_FALSE)
        return;
    CString document(text.GetText().c_str());
    AccessVariablesDocument where;
    where.controllerDirectory = controller->GetDirectory();
    where.controller = controller->GetIdentityGUID();
    where.accessVariables = controller->GetAccessVariablesGuid();
    try {
        CStorageInterface::Instance().WriteAccessVariables(where, document);
    } catch (const SourceError& error) {
        throw SourceError(error.GetCode(), kIdsSourceWrite, kWriteVisitorFile, kAccessVariablesMethod,
                          __LINE__, controller->GetName(),
                          error.GetNativeMessage() + " (WriteAccessVariables)", true);
    }
}

// ---- Hardware library objects ----

void WriteSourceCodeVisitor::VisitHWType(HWType* type) {
    if (m_bChangedHWTypesOnly && !type->IsChanged())
        return;
    if (StampsModel())
        type->SetSaveDateNow();
    WriteHWTypeDocument(type);
    for (HWFileObject* file = type->GetFirstFileObject(); file != nullptr; file = file->GetNextFileObject())
        file->Accept(*this);
}

void WriteSourceCodeVisitor::WriteHWTypeDocument(HWType* type) {
    IStoredHWType* stored = GetRefreshModelServices().GetStoredHWType(*type);
    HWTypeAsStored own(*type);
    HWTypeSourceCodeWriter writer(stored != nullptr ? stored : &own);
    writer.SetForce(m_bForceWrite);
    XMLTextWriter& text = writer.GetTextWriter();
    text.StartDocument();
    WriteTranslationOptions options;
    PrepareTranslation(options);
    CString errorText;
    const HRESULT hr = GetWriteModelServices().GetHWType(*type, options, text, errorText);
    if (FAILED(hr)) {
        HWLibraryUnit* library = type->GetHWLibrary();
        const CString block = (library != nullptr ? library->GetName() : CString()) + ", " + type->GetName();
        throw SourceError(hr, kIdsSourceWrite, kWriteVisitorFile, kWriteMethod, __LINE__, block,
                          errorText + " (OpenIF::GetHWType)", true);
    }
    if (hr != S_FALSE)
        writer.Write(0);
}

CString WriteSourceCodeVisitor::HWFileSourceBlock(HWFileObject* file) {
    HWLibraryUnit* library = file->GetHWLibrary();
    CString block = library != nullptr ? library->GetNamedVersion() : CString();
    block += ", ";
    HWObject* owner = file->GetOwner();
    if (owner != nullptr && owner->IsHWType())
        block += owner->GetName() + ", ";
    return block + file->GetName();
}

void WriteSourceCodeVisitor::AddHWFileObjectToFSD(HWFileObject* file) {
    if (!file->IsNew() || file->IsStoreInhibited())
        return;
    const HRESULT hr = file->StoreInCentralStorage();
    if (FAILED(hr)) {
        const CString block = HWFileSourceBlock(file);
        throw SourceError(hr, kIdsFileStoreWrite, kWriteVisitorFile, kFileStoreMethod, __LINE__, block,
                          platform::ui::LoadResourceString(kIdsFileNotStored), true);
    }
}

void WriteSourceCodeVisitor::VisitPHTavrinFile(PHTavrinFile* file) {
    AddHWFileObjectToFSD(static_cast<HWFileObject*>(file));
}

void WriteSourceCodeVisitor::VisitPHControllerFile(PHControllerFile* file) {
    AddHWFileObjectToFSD(static_cast<HWFileObject*>(file));
}

void WriteSourceCodeVisitor::VisitFWFile(FWFile* file) {
    AddHWFileObjectToFSD(static_cast<HWFileObject*>(file));
}

void WriteSourceCodeVisitor::VisitUpdateFile(UpdateFile* file) {
    AddHWFileObjectToFSD(static_cast<HWFileObject*>(file));
}

void WriteSourceCodeVisitor::VisitFWIdxFile(FWIdxFile* file) {
    AddHWFileObjectToFSD(static_cast<HWFileObject*>(file));
}

void WriteSourceCodeVisitor::VisitPHIdxFile(PHIdxFile* file) {
    AddHWFileObjectToFSD(static_cast<HWFileObject*>(file));
}

void WriteSourceCodeVisitor::VisitHWDFile(HWDFile* file) {
    AddHWFileObjectToFSD(static_cast<HWFileObject*>(file));
}

void WriteSourceCodeVisitor::VisitHWHelpFile(HWHelpFile* file) {
    AddHWFileObjectToFSD(static_cast<HWFileObject*>(file));
}

void WriteSourceCodeVisitor::VisitDIWImportFile(DIWImportFile* file) {
    AddHWFileObjectToFSD(static_cast<HWFileObject*>(file));
    if (DIWConfigFile* configuration = file->GetDIWConfigFile())
        VisitDIWConfigFile(configuration);
}

void WriteSourceCodeVisitor::VisitDIWConfigFile(DIWConfigFile* file) {
    AddHWFileObjectToFSD(static_cast<HWFileObject*>(file));
}

void WriteSourceCodeVisitor::VisitHWIconFile(HWIconFile* file) {
    AddHWFileObjectToFSD(static_cast<HWFileObject*>(file));
}

// ---- Hardware tree and tasks ----

bool WriteSourceCodeVisitor::Visit(CC_Objects::IHWUnit* visited) {
    auto* unit = static_cast<CCO_HWUnit*>(visited);
    const TimeValue before = unit->GetSaveDate();
    const uint64_t expected = SaveDateOf(before.day, before.ms);
    unit->SetSaveDateNow();
    if (GetRefreshModelServices().HasUnresolvedHWType(*unit)) {
        CStorageInterface::Instance().SetHardwareUndefined(unit->GetHWUnitGuid());
        unit->SetSourceCodeStatus(1);
        return m_bRecursive;
    }
    if (!unit->IsSavedAsEntity() && GetWriteModelServices().IsHardwareUnitAsEntityType(*unit))
        unit->SetSavedAsEntity(true);
    WriteHWUnitDocument(unit, false, expected);
    return m_bRecursive;
}

void WriteSourceCodeVisitor::WriteHWUnitDocument(CCO_HWUnit* unit, bool subUnits, uint64_t expectedSaveDate) {
    HWUnitSourceCodeWriter writer(unit);
    writer.SetForce(m_bForceWrite);
    XMLTextWriter& text = writer.GetTextWriter();
    text.StartDocument();
    WriteTranslationOptions options;
    PrepareTranslation(options);
    options.subUnits = subUnits;
    CString errorText;
    ControlSystem* controller = unit->GetControlSystem();
    const HRESULT hr =
        controller != nullptr
            ? GetWriteModelServices().GetHardwareUnit(*unit, *controller, options, text, errorText)
            : E_POINTER;
    if (FAILED(hr)) {
        CString name;
        CString location;
        IdentifyHWUnit(*unit, true, name, location);
        throw SourceError(hr, kIdsSourceWrite, kWriteVisitorFile, kWriteMethod, __LINE__, name,
                          errorText + " (OpenIF::GetHardwareUnit)", true);
    }
    if (hr != S_FALSE)
        writer.Write(expectedSaveDate);
}

bool WriteSourceCodeVisitor::IsOk(CC_Objects::IHWUnit*) {
    return true;
}

void WriteSourceCodeVisitor::VisitTask(void* task, ControlSystem* controller) {
    TaskSourceCodeWriter writer(task);
    writer.SetForce(m_bForceWrite);
    XMLTextWriter& text = writer.GetTextWriter();
    text.StartDocument();
    WriteTranslationOptions options;
    PrepareTranslation(options);
    CString errorText;
    const HRESULT hr = GetWriteModelServices().GetTask(task, *controller, options, text, errorText);
    if (FAILED(hr))
        throw SourceError(hr, kIdsSourceWrite, kWriteVisitorFile, kWriteMethod, __LINE__,
                          controller->GetName() + "." + ControllerTaskServices().GetTaskName(task),
                          errorText + " (OpenIF::GetTask)", true);
    if (hr != S_FALSE)
        writer.Write(0);
}

} // namespace TavSourceCodeStorage
