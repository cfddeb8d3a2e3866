#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/read_source_code_visitor.h"

#include "runtime/base/codepage_convert.h"
#include "runtime/base/session_log.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/UnitDocuments/unit_documents.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_reader.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/change_trackers.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/container_reader_table.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/sc_entity_tracker.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/smart_performance.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Constants/project_constant.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Constants/project_constants_reader.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Constants/project_constants_xml.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/project.h"

#include <memory>
#include <pthread.h>

namespace TavSourceCodeStorage {

ReadSourceCodeVisitor::ReadSourceCodeVisitor(Project* current, bool force)
    : m_project(current), m_force(force) {}

ReadSourceCodeVisitor::~ReadSourceCodeVisitor() = default;

void ReadSourceCodeVisitor::VisitProject(Project* project) {
    m_project = project;
    mPrint(0, "Reading project %s (thread id: 0x%X)", project->GetName().GetString(),
           static_cast<unsigned>(pthread_self()));
    {
        ProjectReader reader(project);
        SCEntityTracker::Instance().SetCleanAndTrackEntity(project);
        reader.OpenDocument();
        reader.ReadContent();
        if (reader.IsRewriteNeeded())
            SCFOUChangeTracker::Instance().Track(project);
        reader.CloseDocument();
    }
    {
        SmartPerformanceMeasure measure("Read project libraries");
        for (FileOrganizationUnit* unit = project->FirstLibrary(); unit != nullptr; unit = unit->NextInList())
            unit->Accept(*this);
    }
    {
        SmartPerformanceMeasure measure("Read project applications");
        for (FileOrganizationUnit* unit = project->FirstApplication(); unit != nullptr;
             unit = unit->NextInList())
            unit->Accept(*this);
    }
    {
        SmartPerformanceMeasure measure("Read project hwlibraries");
        for (FileOrganizationUnit* unit = project->FirstHWLibrary(); unit != nullptr;
             unit = unit->NextInList())
            unit->Accept(*this);
    }
    {
        SmartPerformanceMeasure measure("Read project controllers");
        for (FileOrganizationUnit* unit = project->FirstControlSystem(); unit != nullptr;
             unit = unit->NextInList())
            unit->Accept(*this);
    }
    SmartPerformanceMeasure measure("Read project constants");
    project->AcceptProjectConstants(*this);
}

void ReadSourceCodeVisitor::ReadContainer(FileOrganizationUnit* unit, ContainerKind kind) {
    const ContainerReaderMaker maker = FindContainerReader(kind);
    if (maker == nullptr) {
        mPrint(0, "No reader for the stored document of %s; the unit stays empty.",
               unit->GetName().GetString());
        m_unread.push_back(unit);
        return;
    }
    std::unique_ptr<FOUReader> reader = maker(unit);
    SCEntityTracker::Instance().TrackEntity(unit);
    reader->OpenDocument();
    reader->ReadContent();
    if (reader->IsRewriteNeeded())
        SCFOUChangeTracker::Instance().Track(unit);
    reader->CloseDocument();
}

void ReadSourceCodeVisitor::VisitLibrary(LibraryUnit* library) {
    ReadContainer(library, ContainerKind::Library);
}

void ReadSourceCodeVisitor::VisitHWLibrary(HWLibraryUnit* library) {
    ReadContainer(library, ContainerKind::HWLibrary);
}

void ReadSourceCodeVisitor::VisitApplication(ApplicationUnit* application) {
    ReadContainer(application, ContainerKind::Application);
}

void ReadSourceCodeVisitor::VisitControlSystem(ControlSystem* controller) {
    ReadContainer(controller, ContainerKind::Controller);
}

void ReadSourceCodeVisitor::VisitLibraryProjectConstants(LibraryUnit*) {}

void ReadSourceCodeVisitor::VisitProjectConstants(Project* project) {
    // A project that never stored constants has no document to read.
    if (project->GetSecondaryGUID() == GUID_NULL)
        return;
    ProjectConstantsDocument document;
    document.unitDirectory = project->GetDirectory();
    document.unit = project->GetIdentityGUID();
    document.constants = project->GetSecondaryGUID();
    std::u16string text;
    bool unchanged = false;
    CStorageInterface::Instance().ReadProjectConstants(document, nullptr, text, unchanged);
    if (text.empty())
        return;
    if (project->GetProjectConstantRoot() == nullptr)
        project->SetProjectConstantRoot(new ProjectConstantRoot());
    ProjConstDocumentHeader header;
    std::string error;
    if (!LoadProjectConstantsXML(project->GetProjectConstantRoot(), nullptr, Utf16ToAnsi(text), header,
                                 error))
        throw SourceError(E_FAIL, kIdsSourceRead, __FILE__,
                          "TavSourceCodeStorage::ReadSourceCodeVisitor::VisitProjectConstants", __LINE__,
                          project->GetName() + " (ProjectConstants.prc)", CString(error.c_str()), true);
}

} // namespace TavSourceCodeStorage
