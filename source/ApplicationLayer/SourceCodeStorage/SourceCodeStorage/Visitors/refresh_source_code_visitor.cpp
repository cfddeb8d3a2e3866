#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/refresh_source_code_visitor.h"

#include "runtime/base/list.h"
#include "runtime/base/session_log.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Application/application_reader.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/sc_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_reader.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_records.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/change_trackers.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/container_reader_table.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/parallel_unit_reading.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/fou_reader.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/sc_entity_tracker.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/smart_performance.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include <pthread.h>

namespace TavSourceCodeStorage {

namespace {

constexpr uint32_t kIdsProjectReadFailed = 10069;
constexpr uint32_t kIdsProjectRefreshed = 10070;

unsigned RefreshThreadId() {
    return static_cast<unsigned>(pthread_self());
}

// A version error or a cancelled operation ends the whole run; any other error is the unit's own.
bool EndsTheRun(const SourceError& error) {
    return dynamic_cast<const SourceCodeVersionError*>(&error) != nullptr || error.GetCode() == E_ABORT;
}

[[noreturn]] void RaiseCopy(const SourceError& error) {
    if (const auto* version = dynamic_cast<const SourceCodeVersionError*>(&error))
        throw SourceCodeVersionError(*version);
    throw SourceError(error);
}

void LogUnit(const char* readText, const char* refreshText, uint32_t readId, uint32_t refreshId,
             const FileOrganizationUnit* unit, const CString& shown) {
    const bool isNew = unit->GetSaveDate() == 0;
    mPrint(0, isNew ? readText : refreshText, shown.GetString(), RefreshThreadId());
    ReportStorageMessage(isNew ? readId : refreshId, shown);
}

} // namespace

UnitVisit::UnitVisit() = default;
UnitVisit::UnitVisit(UnitVisit&&) noexcept = default;
UnitVisit& UnitVisit::operator=(UnitVisit&&) noexcept = default;
UnitVisit::~UnitVisit() = default;

RefreshSourceCodeVisitor::RefreshSourceCodeVisitor() = default;

RefreshSourceCodeVisitor::~RefreshSourceCodeVisitor() = default;

void RefreshSourceCodeVisitor::AskTracker(FileOrganizationUnit* unit, bool& dirty, bool& subTreeDirty) {
    dirty = true;
    subTreeDirty = true;
    if (!m_bFullRead)
        SCEntityTracker::Instance().IsDirty(unit, dirty, subTreeDirty);
    if (unit->GetLoadState() != 1)
        dirty = true;
}

void RefreshSourceCodeVisitor::VisitProject(Project* project) {
    m_pProject = project;
    std::unique_ptr<FOUReader> reader = CreateProjectReader(project);
    bool dirty = true;
    bool subTreeDirty = true;
    AskTracker(project, dirty, subTreeDirty);
    std::unique_ptr<SmartPerformanceMeasure> measure;
    bool childrenChanged = false;
    try {
        if (dirty && reader != nullptr)
            reader->OpenDocument();
        LogReadingProject(project);
        measure = MeasureReadProject(false);
        if (dirty && reader != nullptr) {
            SetCleanProject(project);
            auto* refresher = dynamic_cast<IUnitRefresher*>(reader.get());
            if (!reader->IsUnchanged()) {
                measure->Resume();
                reader->ReadContent();
                project->SetLoadState(1);
            } else if (refresher != nullptr) {
                refresher->ProcessUnchanged();
            }
            if (refresher != nullptr) {
                childrenChanged = refresher->AreChildrenChanged();
                if (refresher->HasChangedModel())
                    MarkContentRead();
            }
        }
        OnProjectRead(reader.get(), project);
        if (reader != nullptr)
            reader->CloseDocument();
    } catch (const SourceError& error) {
        ReportStorageMessage(kIdsProjectReadFailed, "");
        RaiseCopy(error);
    }
    RunProject(project, dirty, subTreeDirty || childrenChanged);
    if (m_bSortLibraries.load() != 0)
        project->SortLibraries();
    if (m_bSortHWLibraries.load() != 0)
        project->SortHWLibraries();
    measure->End();
    ReportStorageMessage(kIdsProjectRefreshed, "");
}

void RefreshSourceCodeVisitor::RunProject(Project* project, bool readConstants, bool readChildren) {
    struct RunMark {
        bool& active;
        explicit RunMark(bool& flag) : active(flag) { active = true; }
        ~RunMark() { active = false; }
    } mark(m_bProjectRunActive);
    // A version error or a cancelled operation ends the run; other errors are shown.
    auto guarded = [this](auto&& step) {
        try {
            step();
        } catch (const SourceError& error) {
            if (EndsTheRun(error))
                RaiseCopy(error);
            ReportUnitError(error);
        }
    };
    if (readChildren || m_bHighIntegrityReRead) {
        std::unique_ptr<SmartPerformanceMeasure> measure = MeasureLibraries();
        guarded([&] {
            ReadUnitGroup(project, project->FirstLibrary());
            ReadMissingLibraries();
        });
        measure->End();
        measure = MeasureApplications();
        guarded([&] {
            ReadUnitGroup(project, project->FirstApplication());
            ReadMissingLibraries();
        });
        measure->End();
        measure = MeasureHWLibraries();
        for (FileOrganizationUnit* unit = project->FirstHWLibrary(); unit != nullptr;
             unit = unit->NextInList())
            guarded([&] { unit->Accept(*this); });
        measure->End();
        measure = MeasureControllers();
        for (FileOrganizationUnit* unit = project->FirstControlSystem(); unit != nullptr;
             unit = unit->NextInList())
            guarded([&] { unit->Accept(*this); });
        measure->End();
    }
    if (readConstants) {
        std::unique_ptr<SmartPerformanceMeasure> measure = MeasureProjectConstants();
        guarded([&] { project->AcceptProjectConstants(*this); });
    }
}

void RefreshSourceCodeVisitor::ReadUnitGroup(Project* project, FileOrganizationUnit* first) {
    std::vector<FileOrganizationUnit*> units;
    for (FileOrganizationUnit* unit = first; unit != nullptr; unit = unit->NextInList())
        units.push_back(unit);
    if (!m_bParallel || units.size() < 2) {
        // One after the other, each through its own visit, which a derived visitor may extend.
        for (FileOrganizationUnit* unit : units) {
            try {
                unit->Accept(*this);
            } catch (const SourceError& error) {
                if (EndsTheRun(error))
                    RaiseCopy(error);
                ReportUnitError(error);
            }
            CollectMissingLibraries(project, unit);
        }
        return;
    }
    ReadUnitsInParallel(*this, project, units, m_workerCount);
}

void RefreshSourceCodeVisitor::FinishUnitVisitByRule(Project* project, UnitVisit& visit) {
    try {
        FinishUnitVisit(visit);
    } catch (const SourceError& error) {
        if (EndsTheRun(error))
            RaiseCopy(error);
        ReportUnitError(error);
    }
    CollectMissingLibraries(project, visit.unit);
}

void RefreshSourceCodeVisitor::CollectMissingLibraries(Project* project, FileOrganizationUnit* unit) {
    if (project == nullptr || !project->HasSetAsideLibraries() || !unit->IsSourceCodeUnit())
        return;
    std::vector<FOUProperties> missing;
    for (LibraryRef* reference = static_cast<SourceCodeUnit*>(unit)->FirstLibraryReference();
         reference != nullptr; reference = static_cast<LibraryRef*>(SuccElem(reference))) {
        LibraryUnit* library = reference->GetTarget();
        if (library == nullptr || project->FindLibraryByGUID(library->GetIdentityGUID()) == library)
            continue;
        FOUProperties entry;
        entry.Name = reference->GetName();
        entry.Version = reference->GetVersion();
        entry.Guid = library->GetIdentityGUID();
        entry.FilePath = reference->GetFilePath();
        missing.push_back(entry);
    }
    AddMissingLibraries(missing);
}

void RefreshSourceCodeVisitor::AddMissingLibraries(const std::vector<FOUProperties>& libraries) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    for (const FOUProperties& entry : libraries) {
        bool known = false;
        for (const FOUProperties& present : m_MissingLibraries)
            known = known || present.Equals(entry);
        if (!known)
            m_MissingLibraries.push_back(entry);
    }
}

void RefreshSourceCodeVisitor::ReadMissingLibraries() {
    if (m_MissingLibraries.empty() || m_pProject == nullptr)
        return;
    ProjectReader reader(m_pProject);
    std::vector<LibraryUnit*> read;
    while (!m_MissingLibraries.empty()) {
        std::vector<FOUProperties> taken;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            taken.swap(m_MissingLibraries);
        }
        reader.AddLibraries(FOUPropertiesList(taken.begin(), taken.end()));
        std::vector<GUID> handled;
        for (const FOUProperties& entry : taken) {
            bool seen = false;
            for (const GUID& guid : handled)
                seen = seen || guid == entry.Guid;
            if (seen)
                continue;
            handled.push_back(entry.Guid);
            LibraryUnit* library = m_pProject->FindLibraryByGUID(entry.Guid);
            if (library == nullptr)
                continue;
            try {
                library->Accept(*this);
            } catch (const SourceCodeVersionError& error) {
                throw SourceCodeVersionError(error);
            } catch (const SourceError& error) {
                ReportUnitError(error);
            }
            read.push_back(library);
            CollectMissingLibraries(m_pProject, library);
        }
    }
    if (read.empty())
        return;
    if (!m_bProjectRunActive)
        for (LibraryUnit* library : read)
            library->RefreshLibraryReferences();
    SCFOUChangeTracker::Instance().Track(m_pProject);
}

// ---- Clean marks ----

void RefreshSourceCodeVisitor::SetCleanType(ObjType*) {
    // Types carry no tracking key of their own; their unit's mark covers them.
}

void RefreshSourceCodeVisitor::SetCleanController(ControlSystem* controller) {
    SCEntityTracker::Instance().SetClean(controller);
}

void RefreshSourceCodeVisitor::SetCleanApplication(ApplicationUnit* application) {
    SCEntityTracker::Instance().SetClean(application);
}

namespace {

void SetCleanTracking(FileOrganizationUnit* unit) {
    if (unit->IsTracked())
        SCEntityTracker::Instance().SetClean(unit);
    else
        SCEntityTracker::Instance().SetCleanAndTrackEntity(unit);
}

} // namespace

void RefreshSourceCodeVisitor::SetCleanHWLibrary(HWLibraryUnit* library) {
    SetCleanTracking(library);
}

void RefreshSourceCodeVisitor::SetCleanLibrary(LibraryUnit* library) {
    SetCleanTracking(library);
}

void RefreshSourceCodeVisitor::SetCleanProject(Project* project) {
    SetCleanTracking(project);
}

// ---- Readers ----

namespace {

std::unique_ptr<FOUReader> MakeUnitReader(FileOrganizationUnit* unit, ContainerKind kind, bool refresh) {
    const ContainerReaderMaker maker = refresh ? FindContainerRefresher(kind) : FindContainerReader(kind);
    return maker != nullptr ? maker(unit) : nullptr;
}

} // namespace

std::unique_ptr<FOUReader> RefreshSourceCodeVisitor::CreateControllerReader(ControlSystem* controller) {
    return MakeUnitReader(controller, ContainerKind::Controller, controller->GetSaveDate() != 0);
}

std::unique_ptr<FOUReader> RefreshSourceCodeVisitor::CreateApplicationReader(ApplicationUnit* application) {
    return MakeUnitReader(application, ContainerKind::Application, application->GetSaveDate() != 0);
}

std::unique_ptr<FOUReader> RefreshSourceCodeVisitor::CreateHWLibraryReader(HWLibraryUnit* library) {
    return MakeUnitReader(library, ContainerKind::HWLibrary, library->GetSaveDate() != 0);
}

std::unique_ptr<FOUReader> RefreshSourceCodeVisitor::CreateLibraryReader(LibraryUnit* library) {
    return MakeUnitReader(library, ContainerKind::Library, library->GetSaveDate() != 0);
}

std::unique_ptr<FOUReader> RefreshSourceCodeVisitor::CreateProjectReader(Project* project) {
    const ProjectReaderMaker maker = FindProjectReader(ProjectReaderKind::Refresher);
    return maker != nullptr ? maker(project) : nullptr;
}

// ---- Log lines and measures ----

void RefreshSourceCodeVisitor::LogReadingController(ControlSystem* controller) {
    LogUnit("Reading controller %s (thread id: 0x%X)", "Refreshing controller %s (thread id: 0x%X)", 20609,
            20676, controller, controller->GetName());
}

void RefreshSourceCodeVisitor::LogReadingApplication(ApplicationUnit* application) {
    LogUnit("Reading application %s (thread id: 0x%X)", "Refreshing application %s (thread id: 0x%X)", 20605,
            20675, application, application->GetName());
}

void RefreshSourceCodeVisitor::LogReadingHWLibrary(HWLibraryUnit* library) {
    LogUnit("Reading hardware library %s (thread id: 0x%X)",
            "Refreshing hardware library %s (thread id: 0x%X)", 20595, 20668, library,
            library->GetNamedVersion());
}

void RefreshSourceCodeVisitor::LogReadingLibrary(LibraryUnit* library) {
    LogUnit("Reading library %s (thread id: 0x%X)", "Refreshing library %s (thread id: 0x%X)", 20611, 20612,
            library, library->GetNamedVersion());
}

void RefreshSourceCodeVisitor::LogReadingProject(Project* project) {
    mPrint(0, "Refreshing project %s (thread id: 0x%X)", project->GetName().GetString(), RefreshThreadId());
    ReportStorageMessage(10068, project->GetName());
}

std::unique_ptr<SmartPerformanceMeasure> RefreshSourceCodeVisitor::MeasureReadProject(bool start) {
    return std::make_unique<SmartPerformanceMeasure>("Read project", start);
}

std::unique_ptr<SmartPerformanceMeasure> RefreshSourceCodeVisitor::MeasureLibraries() {
    return std::make_unique<SmartPerformanceMeasure>("Refresh libraries");
}

std::unique_ptr<SmartPerformanceMeasure> RefreshSourceCodeVisitor::MeasureHWLibraries() {
    return std::make_unique<SmartPerformanceMeasure>("Refresh hwlibraries");
}

std::unique_ptr<SmartPerformanceMeasure> RefreshSourceCodeVisitor::MeasureApplications() {
    return std::make_unique<SmartPerformanceMeasure>("Refresh applications");
}

std::unique_ptr<SmartPerformanceMeasure> RefreshSourceCodeVisitor::MeasureControllers() {
    return std::make_unique<SmartPerformanceMeasure>("Refresh controllers");
}

std::unique_ptr<SmartPerformanceMeasure> RefreshSourceCodeVisitor::MeasureProjectConstants() {
    return std::make_unique<SmartPerformanceMeasure>("Refresh project constants");
}

void RefreshSourceCodeVisitor::ReportUnitError(const SourceError& error) {
    error.ShowMessage();
}

} // namespace TavSourceCodeStorage
