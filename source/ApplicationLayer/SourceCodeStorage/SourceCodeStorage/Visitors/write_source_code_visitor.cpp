#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/write_source_code_visitor.h"

#include "runtime/base/clock_values.h"
#include "runtime/base/list.h"
#include "runtime/base/version_text.h"
#include "runtime/system/clock/utc.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Application/application_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/UnitDocuments/unit_documents.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_code_parser.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Controller/controller_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeWriter/obj_type_source_code_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/container_reader_table.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/container_writer_table.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/object_xml_services.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Constants/project_constant.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Constants/project_constants_xml.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/project.h"

#include <memory>

namespace TavSourceCodeStorage {

namespace {

constexpr char kWriteVisitorContainer[] = "TavSourceCodeStorage::WriteSourceCodeVisitor::WriteContainer";

[[noreturn]] void NoWriterRegistered(FileOrganizationUnit* unit) {
    throw SourceError(E_NOTIMPL, kIdsSourceWrite, __FILE__, kWriteVisitorContainer, __LINE__, unit->GetName(),
                      CString("No writer of this kind of document is registered"), true);
}

template <class Instance> void WriteInstanceTypes(Instance* first, WriteSourceCodeVisitor& visitor) {
    for (Instance* instance = first; instance != nullptr;
         instance = static_cast<Instance*>(SuccElem(instance)))
        if (instance->GetType() != nullptr)
            visitor.WriteType(instance->GetType());
}

} // namespace

uint64_t NewSaveDate() {
    TimeValue now{};
    UTChandl::Instance()->GetUTCNow(now);
    return static_cast<uint64_t>(now.ms) << 32 | now.day;
}

WriteSourceCodeVisitor::WriteSourceCodeVisitor() = default;

WriteSourceCodeVisitor::~WriteSourceCodeVisitor() = default;

void WriteSourceCodeVisitor::WriteContainer(FileOrganizationUnit* unit, FOUWriter& writer) {
    writer.GetSourceCodeWriter().SetForce(m_writeDespiteBadStatus != 0);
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

void WriteSourceCodeVisitor::VisitProject(Project* project) {
    // The project folder reads the unit lists from the document, the central storage lists them.
    const bool storageLists = CStorageInterface::Instance().UseStorageForWrite();
    {
        ProjectWriter writer(project, storageLists, true, true);
        WriteContainer(project, writer);
    }
    if (!m_includeUnits)
        return;
    for (FileOrganizationUnit* unit = project->FirstLibrary(); unit != nullptr; unit = unit->NextInList())
        unit->Accept(*this);
    for (FileOrganizationUnit* unit = project->FirstHWLibrary(); unit != nullptr; unit = unit->NextInList())
        unit->Accept(*this);
    for (FileOrganizationUnit* unit = project->FirstApplication(); unit != nullptr; unit = unit->NextInList())
        unit->Accept(*this);
    for (FileOrganizationUnit* unit = project->FirstControlSystem(); unit != nullptr;
         unit = unit->NextInList())
        unit->Accept(*this);
    project->AcceptProjectConstants(*this);
}

void WriteSourceCodeVisitor::VisitLibrary(LibraryUnit* library) {
    const ContainerWriterMaker maker = FindContainerWriter(ContainerKind::Library);
    if (maker == nullptr)
        NoWriterRegistered(library);
    std::unique_ptr<FOUWriter> writer = maker(library, CStorageInterface::Instance().UseStorageForWrite());
    WriteContainer(library, *writer);
    if (m_includeUnits)
        WriteUnitsOf(library);
}

void WriteSourceCodeVisitor::VisitHWLibrary(HWLibraryUnit* library) {
    const ContainerWriterMaker maker = FindContainerWriter(ContainerKind::HWLibrary);
    if (maker == nullptr)
        NoWriterRegistered(library);
    // A hardware library is stored as of the writing system's build.
    library->SetBuildVersionText(GetBuildVersionref());
    std::unique_ptr<FOUWriter> writer = maker(library, CStorageInterface::Instance().UseStorageForWrite());
    WriteContainer(library, *writer);
}

void WriteSourceCodeVisitor::VisitApplication(ApplicationUnit* application) {
    {
        ApplicationWriter writer(application, CStorageInterface::Instance().UseStorageForWrite(), true);
        WriteContainer(application, writer);
    }
    if (!m_includeUnits)
        return;
    WriteUnitsOf(application);
    WriteInstanceTypes(application->FirstDiagram(), *this);
    WriteInstanceTypes(application->FirstProgram(), *this);
}

void WriteSourceCodeVisitor::VisitControlSystem(ControlSystem* controller) {
    ControllerWriter writer(controller, false, true);
    WriteContainer(controller, writer);
}

void WriteSourceCodeVisitor::VisitLibraryProjectConstants(LibraryUnit*) {}

void WriteSourceCodeVisitor::VisitProjectConstants(Project* project) {
    if (project->GetProjectConstantRoot() == nullptr || project->GetSecondaryGUID() == GUID_NULL)
        return;
    XMLTextWriter text;
    text.SetIndent(true);
    text.StartDocument();
    ProjConstDocumentHeader header;
    header.guid = project->GetSecondaryGUID();
    WriteProjectConstantsXML(project->GetProjectConstantRoot(), nullptr, text, &header, false);
    CString document(text.GetText().c_str());
    ProjectConstantsDocument where;
    where.unitDirectory = project->GetDirectory();
    where.unit = project->GetIdentityGUID();
    where.constants = project->GetSecondaryGUID();
    CStorageInterface::Instance().WriteProjectConstants(where, document);
}

void WriteSourceCodeVisitor::WriteUnitsOf(SourceCodeUnit* unit) {
    for (int32_t kind : {kIdClassData, kIdClassFB, kIdClassCM, kIdClassDiagram})
        for (ObjType* type = unit->FirstObjTypeOfKind(kind); type != nullptr;
             type = static_cast<ObjType*>(SuccElem(type)))
            if (!type->IsBuiltInType())
                WriteType(type);
}

void WriteSourceCodeVisitor::WriteType(ObjType* type) {
    ObjTypeSourceCodeWriter writer(type);
    writer.SetForce(m_writeDespiteBadStatus != 0);
    XMLTextWriter& text = writer.GetTextWriter();
    text.Reset();
    text.SetCheckSum(true);
    text.StartDocument();
    CString errorText;
    const HRESULT hr = GetObjectXmlServices().WriteTypeDocument(*type, text, errorText);
    if (FAILED(hr))
        throw SourceError(hr, kIdsSourceWrite, __FILE__,
                          "TavSourceCodeStorage::WriteSourceCodeVisitor::WriteType", __LINE__,
                          writer.GetUnitDescription(), errorText, true);
    writer.Write(0);
}

} // namespace TavSourceCodeStorage
