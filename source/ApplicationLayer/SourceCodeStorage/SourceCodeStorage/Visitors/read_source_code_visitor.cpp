#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/read_source_code_visitor.h"

#include "runtime/base/session_log.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/sc_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_reader.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/change_trackers.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/container_reader_table.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/refresh_model_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/fou_reader.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/sc_entity_tracker.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/smart_performance.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include <pthread.h>

namespace TavSourceCodeStorage {

namespace {

std::unique_ptr<FOUReader> MakePlainReader(FileOrganizationUnit* unit, ContainerKind kind) {
    const ContainerReaderMaker maker = FindContainerReader(kind);
    return maker != nullptr ? maker(unit) : nullptr;
}

} // namespace

ReadSourceCodeVisitor::ReadSourceCodeVisitor(Project* current, bool) {
    m_pProject = current;
    // Reading never asks whether a unit is dirty and reads every document in full.
    m_bFullRead = true;
}

ReadSourceCodeVisitor::~ReadSourceCodeVisitor() = default;

void ReadSourceCodeVisitor::VisitProject(Project* project) {
    m_pProject = project;
    LogReadingProject(project);
    SCEntityTracker::Instance().SetCleanAndTrackEntity(project);
    ReadProjectAndUnits(project);
}

void ReadSourceCodeVisitor::ReadProjectAndUnits(Project* project) {
    std::unique_ptr<FOUReader> reader = CreateProjectReader(project);
    project->SetLibrariesAside();
    try {
        reader->OpenDocument();
        reader->ReadContent();
        project->SetLoadState(1);
        if (reader->IsRewriteNeeded())
            SCFOUChangeTracker::Instance().Track(project);
        OnProjectRead(reader.get(), project);
        reader->CloseDocument();
        RunProject(project, true, true);
    } catch (...) {
        project->ReleaseSetAsideLibraries();
        throw;
    }
    project->ReleaseSetAsideLibraries();
}

void ReadSourceCodeVisitor::SetCleanController(ControlSystem* controller) {
    SCEntityTracker::Instance().SetCleanAndTrackEntity(controller);
}

void ReadSourceCodeVisitor::SetCleanApplication(ApplicationUnit* application) {
    SCEntityTracker::Instance().SetCleanAndTrackEntity(application);
}

std::unique_ptr<FOUReader> ReadSourceCodeVisitor::CreateProjectReader(Project* project) {
    return std::make_unique<ProjectReader>(project);
}

std::unique_ptr<FOUReader> ReadSourceCodeVisitor::CreateControllerReader(ControlSystem* controller) {
    return MakePlainReader(controller, ContainerKind::Controller);
}

std::unique_ptr<FOUReader> ReadSourceCodeVisitor::CreateApplicationReader(ApplicationUnit* application) {
    return MakePlainReader(application, ContainerKind::Application);
}

std::unique_ptr<FOUReader> ReadSourceCodeVisitor::CreateHWLibraryReader(HWLibraryUnit* library) {
    return MakePlainReader(library, ContainerKind::HWLibrary);
}

std::unique_ptr<FOUReader> ReadSourceCodeVisitor::CreateLibraryReader(LibraryUnit* library) {
    return MakePlainReader(library, ContainerKind::Library);
}

void ReadSourceCodeVisitor::LogReadingProject(Project* project) {
    mPrint(0, "Reading project %s (thread id: 0x%X)", project->GetName().GetString(),
           static_cast<unsigned>(pthread_self()));
    ReportStorageMessage(20679, project->GetName());
}

std::unique_ptr<SmartPerformanceMeasure> ReadSourceCodeVisitor::MeasureLibraries() {
    return std::make_unique<SmartPerformanceMeasure>("Read project libraries");
}

std::unique_ptr<SmartPerformanceMeasure> ReadSourceCodeVisitor::MeasureHWLibraries() {
    return std::make_unique<SmartPerformanceMeasure>("Read project hwlibraries");
}

std::unique_ptr<SmartPerformanceMeasure> ReadSourceCodeVisitor::MeasureApplications() {
    return std::make_unique<SmartPerformanceMeasure>("Read project applications");
}

std::unique_ptr<SmartPerformanceMeasure> ReadSourceCodeVisitor::MeasureControllers() {
    return std::make_unique<SmartPerformanceMeasure>("Read project controllers");
}

std::unique_ptr<SmartPerformanceMeasure> ReadSourceCodeVisitor::MeasureProjectConstants() {
    return std::make_unique<SmartPerformanceMeasure>("Read project constants");
}

} // namespace TavSourceCodeStorage
