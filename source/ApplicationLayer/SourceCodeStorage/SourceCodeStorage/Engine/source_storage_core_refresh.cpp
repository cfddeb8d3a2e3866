// The engine's refreshes: each runs the refresh visitor over one object, which reads again only the
// documents whose stored copy changed since the model read them. Before most of them the entity
// tracker's connection is checked and, after it was lost, set up again with a full refresh, since
// the changes made while it was gone are unknown.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/source_storage_core.h"

#include "runtime/base/session_log.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/sc_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_message_box.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_document_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeReader/source_code_reader.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/change_trackers.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/refresh_model_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/refresh_source_code_visitor.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_unit_lookup.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/sc_entity_tracker.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/smart_performance.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/unit_document_records.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_callbacks.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

#include <optional>

namespace TavSourceCodeStorage {

namespace {

constexpr uint32_t kIdsUnitRead = 23125;
constexpr uint32_t kIdsProjectUpToDate = 10269;

void ReportToView(void* object) {
    ProjectViewServices().ReportChange(object);
}

// After a lost connection the tracker cannot tell what changed meanwhile: it is set up again and the
// whole project refreshed before the requested refresh runs. A failure is only logged.
void ReconnectEntityTracker() {
    ISCEntityTracker& tracker = SCEntityTracker::Instance();
    if (!tracker.IsConnectionFailure())
        return;
    IProjectDocumentServices& services = ProjectDocumentServices();
    if (CurrentProject != nullptr)
        services.ResetReservationInfo(*CurrentProject);
    tracker.SetupTracker();
    if (tracker.IsConnectionFailure()) {
        mPrint(1, "Failed to reestablished connection to entity tracker.");
        return;
    }
    if (CurrentProject == nullptr) {
        tracker.Enable();
        return;
    }
    mPrint(0, "Successfully reestablished connection to entity tracker. Refreshing project %s forcefully.",
           CurrentProject->GetName().GetString());
    RefreshSourceCodeVisitor visitor;
    CurrentProject->Accept(visitor);
    tracker.Enable();
    if (visitor.IsContentRead()) {
        ReportStorageMessage(kIdsUnitRead, CurrentProject->GetName());
        services.RebuildProject(*CurrentProject, true, true);
        services.RefreshProjectViews(true);
    }
}

// Whether a name given to RefreshControllersByName names a controller's hardware or access
// variables rather than the controller.
bool NamesControllerPart(const CString& name) {
    for (uint32_t id : {kIdsHardwareMarker, kIdsAccessVariablesMarker}) {
        const CString marker = FillResourceText(id, {});
        if (!marker.IsEmpty() && name.Find(marker.GetString()) >= 0)
            return true;
    }
    return false;
}

} // namespace

bool SourceStorageCore::MayRefresh() const {
    return IsStorageOffline() || m_skipCheck != 0;
}

void SourceStorageCore::RefreshTask(Task* task) {
    if (task == nullptr || !IsStorageOffline())
        return;
    ControlSystem& controller = TaskControllerOrThrow(
        task, "TavSourceCodeStorage::SourceStorageCore::RefreshTask", kIdsSourceRead, __LINE__);
    RefreshSourceCodeVisitor visitor;
    visitor.VisitTask(task, &controller);
    ReportToView(task);
}

void SourceStorageCore::RefreshHWUnit(CCO_HWUnit* unit) {
    if (unit == nullptr || !IsStorageOffline())
        return;
    ReconnectEntityTracker();
    RefreshSourceCodeVisitor visitor;
    visitor.m_pProject = CurrentProject;
    unit->Accept(visitor);
    ReportToView(unit);
}

void SourceStorageCore::RefreshHWType(HWType* type) {
    if (type == nullptr || !MayRefresh())
        return;
    RefreshSourceCodeVisitor visitor;
    RefreshModelServices& services = GetRefreshModelServices();
    services.NotifyHWDGroupParsing(true);
    try {
        type->Accept(visitor);
    } catch (...) {
        services.NotifyHWDGroupParsing(false);
        throw;
    }
    services.NotifyHWDGroupParsing(false);
    ReportToView(type);
}

void SourceStorageCore::RefreshPOUType(ObjType* type) {
    if (type == nullptr)
        return;
    if (ApplicationUnit* application = ApplicationOfRoot(type)) {
        RefreshApplication(application);
        return;
    }
    if (!MayRefresh())
        return;
    ReconnectEntityTracker();
    RefreshSourceCodeVisitor visitor;
    visitor.m_pProject = CurrentProject;
    type->Accept(visitor);
    if (visitor.IsContentRead())
        ProjectDocumentServices().UpdateTypeUsers(*type, true);
    ReportToView(type);
}

void SourceStorageCore::RefreshUnit(FileOrganizationUnit* unit) {
    if (unit == nullptr)
        return;
    if (unit->IsLibraryUnit() || unit->IsApplicationUnit())
        RefreshSourceCodeUnit(static_cast<SourceCodeUnit*>(unit));
    else if (unit->IsHWLibraryUnit())
        RefreshHWLibrary(static_cast<HWLibraryUnit*>(unit));
    else if (unit->IsControlSystem())
        RefreshController(static_cast<ControlSystem*>(unit), false);
    else if (unit->IsProject())
        RefreshProject(static_cast<Project*>(unit), false, false);
}

void SourceStorageCore::RefreshSourceCodeUnit(SourceCodeUnit* unit) {
    if (unit == nullptr)
        return;
    if (unit->IsLibraryUnit())
        RefreshLibrary(static_cast<LibraryUnit*>(unit));
    else if (unit->IsApplicationUnit())
        RefreshApplication(static_cast<ApplicationUnit*>(unit));
}

void SourceStorageCore::RefreshHWUnits(const HWUnitList& units, bool forced) {
    if (units.empty())
        return;
    RefreshSourceCodeVisitor visitor;
    visitor.m_pProject = CurrentProject;
    std::optional<SourceError> first;
    for (CCO_HWUnit* unit : units) {
        if (unit == nullptr)
            continue;
        try {
            if (forced) {
                TimeValue forceRead;
                SplitSaveDate(kTimeStampForceRead, forceRead.day, forceRead.ms);
                unit->SetSaveDate(forceRead);
            }
            unit->Accept(visitor);
        } catch (const SourceError& error) {
            ReportToView(unit);
            if (!first)
                first.emplace(error);
        }
    }
    if (first)
        throw SourceError(*first);
}

void SourceStorageCore::RefreshController(ControlSystem* controller, bool forced) {
    if (controller == nullptr)
        return;
    const bool highIntegrity = GetRefreshModelServices().IsHighIntegrityController(*controller);
    if (!MayRefresh() && !(forced && highIntegrity))
        return;
    ReconnectEntityTracker();
    RefreshSourceCodeVisitor visitor;
    visitor.m_pProject = CurrentProject;
    visitor.m_bHighIntegrityReRead = forced;
    controller->Accept(visitor);
    ReportToView(controller);
}

void SourceStorageCore::RefreshApplication(ApplicationUnit* application) {
    if (application == nullptr || !MayRefresh())
        return;
    ReconnectEntityTracker();
    RefreshSourceCodeVisitor visitor;
    visitor.m_pProject = CurrentProject;
    application->Accept(visitor);
    if (visitor.IsContentRead()) {
        ReportStorageMessage(kIdsUnitRead, application->GetName());
        ProjectDocumentServices().AfterUnitLoad(*application, true, true);
    }
    ReportToView(application);
}

void SourceStorageCore::RefreshHWLibrary(HWLibraryUnit* library) {
    if (library == nullptr || !MayRefresh())
        return;
    ReconnectEntityTracker();
    RefreshSourceCodeVisitor visitor;
    library->Accept(visitor);
    ReportToView(library);
}

void SourceStorageCore::RefreshLibrary(LibraryUnit* library) {
    if (library == nullptr || !MayRefresh() || IsSystemLib(library))
        return;
    ReconnectEntityTracker();
    RefreshSourceCodeVisitor visitor;
    visitor.m_pProject = CurrentProject;
    library->Accept(visitor);
    if (visitor.IsContentRead()) {
        ReportStorageMessage(kIdsUnitRead, library->GetNamedVersion());
        ProjectDocumentServices().AfterUnitLoad(*library, true, true);
    }
    ReportToView(library);
}

void SourceStorageCore::RefreshProject(Project* project, bool forced, bool notifyTypeTracker) {
    if (project == nullptr || !(MayRefresh() || forced))
        return;
    ReconnectEntityTracker();
    ISCEntityTracker& tracker = SCEntityTracker::Instance();
    if (!forced && project->GetSourceCodeStatus() == kSourceCodeStatusGood && !tracker.IsAnythingDirty()) {
        ReportStorageMessage(kIdsProjectUpToDate, "");
        return;
    }
    ActivityHandler activity(*this);
    RefreshSourceCodeVisitor visitor;
    visitor.m_bHighIntegrityReRead = forced;
    SmartPerformanceMeasure measure("Refresh project");
    project->Accept(visitor);
    if (visitor.IsContentRead()) {
        IProjectDocumentServices& services = ProjectDocumentServices();
        ReportStorageMessage(kIdsUnitRead, project->GetName());
        if (notifyTypeTracker)
            SCTypeChangeTracker::Instance().Start();
        services.RebuildProject(*project, true, notifyTypeTracker);
        services.RefreshProjectViews(true);
    }
    measure.End();
    tracker.FullRefreshPerformed();
    project->SetRefreshNeeded(false);
    ReportToView(project);
}

void SourceStorageCore::RefreshLibraryProjectConstants(LibraryUnit* library) {
    if (library == nullptr || !MayRefresh())
        return;
    RefreshSourceCodeVisitor visitor;
    visitor.m_pProject = CurrentProject;
    library->AcceptProjectConstants(visitor);
}

void SourceStorageCore::RefreshProjectConstants(Project* project) {
    if (project == nullptr || !MayRefresh())
        return;
    RefreshSourceCodeVisitor visitor;
    visitor.m_pProject = project;
    project->AcceptProjectConstants(visitor);
}

void SourceStorageCore::RefreshAccessVariables(ControlSystem* controller) {
    if (controller == nullptr || !IsStorageOffline())
        return;
    RefreshSourceCodeVisitor visitor;
    visitor.m_pProject = CurrentProject;
    visitor.VisitAccessVariables(controller);
    ReportToView(controller);
}

void SourceStorageCore::RefreshControllersByName(const NameList& names) {
    for (const CString& name : names) {
        if (NamesControllerPart(name))
            continue;
        if (ControlSystem* controller = FindControllerByName(name))
            RefreshController(controller, false);
    }
}

} // namespace TavSourceCodeStorage
