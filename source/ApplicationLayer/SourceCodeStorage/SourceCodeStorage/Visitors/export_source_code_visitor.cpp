#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/export_source_code_visitor.h"

#include "platform/ui/resource_library.h"
#include "runtime/base/list.h"
#include "runtime/base/version_text.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Application/application_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Controller/controller_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeWriter/hw_unit_source_code_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/container_reader_table.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/container_writer_table.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/refresh_model_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/fou_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/unit_document_records.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"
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
#include <vector>

namespace TavSourceCodeStorage {

namespace {

constexpr char kExportFile[] = "ExportSourceCodeVisitor";
constexpr uint32_t kIdsHWFileRead = 23012;
constexpr uint32_t kIdsHWFileMissing = 23050;

// Gives the unit its directory back however the export ends.
class DirectoryRestorer {
public:
    explicit DirectoryRestorer(FileOrganizationUnit* unit) : unit_(unit), directory_(unit->GetDirectory()) {}
    ~DirectoryRestorer() { unit_->SetDirectory(directory_); }
    DirectoryRestorer(const DirectoryRestorer&) = delete;
    DirectoryRestorer& operator=(const DirectoryRestorer&) = delete;

private:
    FileOrganizationUnit* unit_;
    CString directory_;
};

std::unique_ptr<FOUWriter> MakeWriter(ContainerKind kind, FileOrganizationUnit* unit) {
    const ContainerWriterMaker maker = FindContainerWriter(kind);
    if (maker == nullptr)
        throw SourceError(E_NOTIMPL, kIdsSourceWrite, kExportFile,
                          "TavSourceCodeStorage::ExportSourceCodeVisitor::ExportContainer", __LINE__,
                          unit->GetName(), CString("No writer of this kind of document is registered"), true);
    return maker(unit, false);
}

void UnitOrder(ObjType* first, WriteSourceCodeVisitor& visitor) {
    for (ObjType* type = first; type != nullptr; type = static_cast<ObjType*>(SuccElem(type)))
        type->Accept(visitor);
}

} // namespace

ExportSourceCodeVisitor::ExportSourceCodeVisitor(const CString& exportFolder)
    : m_strExportFolder(exportFolder) {
    m_bSkipStateCheck = true;
}

ExportSourceCodeVisitor::~ExportSourceCodeVisitor() = default;

void ExportSourceCodeVisitor::PrepareTranslation(WriteTranslationOptions& options) {
    WriteSourceCodeVisitor::PrepareTranslation(options);
    options.generatedVariables = false;
}

template <class Work>
void ExportSourceCodeVisitor::ExportContainer(FileOrganizationUnit* unit, FOUWriter& writer, Work work) {
    DirectoryRestorer restorer(unit);
    unit->SetBuildVersionText(GetBuildVersionref());
    writer.GetSourceCodeWriter().SetForce(m_bForceWrite);
    writer.WriteDocument();
    unit->SetDirectory(m_strExportFolder);
    writer.Write();
    writer.Reset();
    work();
}

void ExportSourceCodeVisitor::VisitProject(Project* project) {
    m_pProject = project;
    ReportProjectProgress(project);
    ProjectWriter writer(project, false, true, true);
    ExportContainer(project, writer, [&] {
        for (FileOrganizationUnit* unit = project->FirstLibrary(); unit != nullptr; unit = unit->NextInList())
            unit->Accept(*this);
        for (FileOrganizationUnit* unit = project->FirstHWLibrary(); unit != nullptr;
             unit = unit->NextInList())
            unit->Accept(*this);
        for (FileOrganizationUnit* unit = project->FirstApplication(); unit != nullptr;
             unit = unit->NextInList())
            unit->Accept(*this);
        for (FileOrganizationUnit* unit = project->FirstControlSystem(); unit != nullptr;
             unit = unit->NextInList())
            unit->Accept(*this);
        project->AcceptProjectConstants(*this);
    });
}

void ExportSourceCodeVisitor::VisitLibrary(LibraryUnit* library) {
    if (!m_bIncludeInternal && library->IsInternalLibrary())
        return;
    ReportLibraryProgress(library);
    std::unique_ptr<FOUWriter> writer = MakeWriter(ContainerKind::Library, library);
    ExportContainer(library, *writer, [&] {
        WriteDataTypes(library);
        WriteFBTypes(library);
        WriteCMTypes(library);
        WriteDiagramTypes(library);
        library->AcceptProjectConstants(*this);
    });
}

void ExportSourceCodeVisitor::VisitHWLibrary(HWLibraryUnit* library) {
    if (!m_bIncludeInternal && library->IsInstallationLibrary())
        return;
    ReportHWLibraryProgress(library);
    std::unique_ptr<FOUWriter> writer = MakeWriter(ContainerKind::HWLibrary, library);
    ExportContainer(library, *writer, [&] {
        for (void* type = First(library->HWTypeList()); type != nullptr; type = SuccElem(type))
            static_cast<HWObject*>(type)->Accept(*this);
        VisitHWLibraryFiles(library);
        if (library->IsBasicLibrary()) {
            RefreshModelServices& services = GetRefreshModelServices();
            services.ExtractFirmwareFunctions(*library);
            services.ExtractCopyRoutines(*library);
        }
    });
}

void ExportSourceCodeVisitor::VisitApplication(ApplicationUnit* application) {
    ReportApplicationProgress(application);
    ApplicationWriter writer(application, false, true);
    ExportContainer(application, writer, [&] { WriteApplicationTypes(application); });
}

void ExportSourceCodeVisitor::VisitControlSystem(ControlSystem* controller) {
    ReportControllerProgress(controller);
    ControllerWriter writer(controller, false, true);
    ExportContainer(controller, writer, [&] {
        CCO_HWConfiguration* configuration = controller->GetHWConfiguration();
        if (auto* top =
                configuration != nullptr ? static_cast<CCO_HWUnit*>(configuration->GetTopHWUnit()) : nullptr)
            top->Accept(static_cast<CC_Objects::IHWUnitVisitor&>(*this));
        for (void* task : ControllerTaskServices().GetTasks(*controller))
            VisitTask(task, controller);
        VisitAccessVariables(controller);
    });
}

void ExportSourceCodeVisitor::VisitLibraryProjectConstants(LibraryUnit* library) {
    WriteProjectConstants(library, true);
}

void ExportSourceCodeVisitor::VisitProjectConstants(Project* project) {
    WriteProjectConstants(project, false);
}

void ExportSourceCodeVisitor::VisitAccessVariables(ControlSystem* controller) {
    WriteAccessVariables(controller);
}

void ExportSourceCodeVisitor::WriteDataTypes(SourceCodeUnit* unit) {
    UnitOrder(unit->FirstDataType(), *this);
}

void ExportSourceCodeVisitor::WriteFBTypes(SourceCodeUnit* unit) {
    UnitOrder(unit->FirstFBType(), *this);
}

void ExportSourceCodeVisitor::WriteCMTypes(SourceCodeUnit* unit) {
    UnitOrder(unit->FirstCMType(), *this);
}

void ExportSourceCodeVisitor::WriteDiagramTypes(SourceCodeUnit* unit) {
    UnitOrder(unit->FirstDiagramType(), *this);
}

void ExportSourceCodeVisitor::VisitHWType(HWType* type) {
    WriteHWTypeDocument(type);
    for (HWFileObject* file = type->GetFirstFileObject(); file != nullptr; file = file->GetNextFileObject())
        file->Accept(*this);
}

void ExportSourceCodeVisitor::AddHWFileObjectToFSD(HWFileObject* file) {
    const HRESULT hr = file->UpdateLocalFile();
    if (FAILED(hr)) {
        const CString block = HWFileSourceBlock(file);
        throw SourceError(hr, kIdsHWFileRead, kExportFile,
                          "TavSourceCodeStorage::ExportSourceCodeVisitor::ExtractFileFromFSD", __LINE__,
                          block, platform::ui::LoadResourceString(kIdsHWFileMissing), true);
    }
}

bool ExportSourceCodeVisitor::Visit(CC_Objects::IHWUnit* visited) {
    auto* unit = static_cast<CCO_HWUnit*>(visited);
    const bool entity = unit->IsSavedAsEntity();
    unit->SetSavedAsEntity(false);
    try {
        WriteHWUnitDocument(unit, true, 0);
    } catch (const SourceError&) {
        unit->SetSavedAsEntity(entity);
        throw;
    }
    unit->SetSavedAsEntity(entity);
    return true;
}

} // namespace TavSourceCodeStorage
