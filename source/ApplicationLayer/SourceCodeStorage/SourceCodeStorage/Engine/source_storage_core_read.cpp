// The engine's reads: a whole project when it is opened, and single units. The reading itself is the
// read visitor's; these operations check the mode, bracket the read and finish it.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/source_storage_core.h"

#include "platform/os/hook_ledger.h"
#include "runtime/base/session_log.h"
#include "runtime/system/files/file_utility.h"
#include "runtime/system/logs/settings.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/sc_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_document_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/change_trackers.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/read_source_code_visitor.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/refresh_model_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/reread_source_code_visitor.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_unit_lookup.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/sc_entity_tracker.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/smart_performance.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/storage_engine_module.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

#include <cstring>
#include <strings.h>

namespace {

StorageOfflineQuery gOfflineQuery = nullptr;

} // namespace

void SetStorageOfflineQuery(StorageOfflineQuery query) {
    NoteHookSlot("SetStorageOfflineQuery", query != nullptr);
    gOfflineQuery = query;
}

namespace TavSourceCodeStorage {

namespace {

constexpr uint32_t kIdsRead = 23125;
constexpr uint32_t kIdsProjectRead = 10120;
constexpr uint32_t kIdsSystemExtensionRefused = 23044;

// Until the distribution tells otherwise the workplace is offline.
bool Offline() {
    return gOfflineQuery == nullptr || gOfflineQuery();
}

bool SettingIsTrue(const char* name) {
    const char* value = GetEnvRef(name);
    return value != nullptr &&
           (std::strcmp(value, "1") == 0 || strcasecmp(value, "true") == 0 || strcasecmp(value, "yes") == 0);
}

} // namespace

bool IsStorageOffline() {
    return Offline();
}

void CheckSystemExtension(const CString& objectName) {
    bool acceptable = false;
    CStorageInterface& storage = CStorageInterface::Instance();
    const HRESULT hr = storage.CheckLoadedSystemExtension(acceptable);
    if (FAILED(hr))
        mPrint(2, "Failed to check loaded system extension version. Error code: 0x%X. Message: %s",
               static_cast<unsigned>(hr), storage.GetLastErrorText().GetString());
    if (acceptable && SUCCEEDED(hr))
        return;
    if (CurrentProject != nullptr)
        ProjectDocumentServices().ReloadSystemParts(*CurrentProject);
    throw SourceError(E_ABORT, 0, __FILE__, "TavSourceCodeStorage::SourceStorageCore::CheckSystemExtension",
                      __LINE__, objectName, kIdsSystemExtensionRefused, true);
}

void SourceStorageCore::ReadProject(Project* project, bool notifyTypeTracker) {
    if (project == nullptr || !Offline())
        return;
    CheckSystemExtension(project->GetName());
    ActivityHandler activity(*this);
    // The project's references resolve to the libraries the storage holds now; a project read from
    // local files has no catalogue to ask.
    if (CStorageInterface::Instance().UseStorageForRead()) {
        SourceStorageServices::Instance().RefreshLibraries();
        SourceStorageServices::Instance().RefreshHWLibraries();
    }
    ISCEntityTracker& tracker = SCEntityTracker::Instance();
    tracker.SetupTracker();
    IProjectDocumentServices& services = ProjectDocumentServices();
    services.ResetReservationInfo(*project);
    try {
        ReadSourceCodeVisitor visitor(project, m_forceRead != 0);
        project->Accept(visitor);
    } catch (const SourceCodeVersionError& error) {
        // An older project is reset to an empty one that keeps what names it, for the upgrade.
        const CString name = project->GetName();
        const CString directory = project->GetDirectory();
        const GUID guid = project->GetIdentityGUID();
        services.ReloadSystemParts(*project);
        project->SetName(name);
        project->SetDirectory(directory);
        project->SetIdentityGUID(guid);
        throw SourceCodeVersionError(error);
    }
    FinishProjectRead(project, notifyTypeTracker);
    tracker.Enable();
}

void SourceStorageCore::FinishProjectRead(Project* project, bool notifyTypeTracker) {
    IProjectDocumentServices& services = ProjectDocumentServices();
    FileUtility::createDirectory(project->GetDirectory());
    ReportStorageMessage(kIdsRead, project->GetName());
    if (notifyTypeTracker)
        SCTypeChangeTracker::Instance().Start();
    services.RebuildProject(*project, false, false);
    services.RefreshProjectViews(false);
    project->SetRefreshNeeded(false);
    if (SettingIsTrue("RebuildSNProject"))
        services.RebuildSearchNavigationData();
    ReportStorageMessage(kIdsProjectRead, "");
    services.ReportProjectConnection(true);
}

void SourceStorageCore::ReReadProject(Project* project) {
    if (project == nullptr || !Offline())
        return;
    CheckSystemExtension(project->GetName());
    ActivityHandler activity(*this);
    ISCEntityTracker& tracker = SCEntityTracker::Instance();
    tracker.SetupTracker();
    IProjectDocumentServices& services = ProjectDocumentServices();
    services.ResetReservationInfo(*project);
    SmartPerformanceMeasure measure("Refresh project");
    try {
        ReReadSourceCodeVisitor visitor;
        project->Accept(visitor);
        if (visitor.IsContentRead()) {
            ReportStorageMessage(kIdsRead, project->GetName());
            services.RebuildProject(*project, true, false);
            services.RefreshProjectViews(true);
        }
    } catch (const SourceCodeVersionError& error) {
        ReportStorageMessage(kIdsRead, project->GetName());
        services.RebuildProject(*project, true, false);
        tracker.Enable();
        throw SourceCodeVersionError(error);
    } catch (const SourceError& error) {
        ReportStorageMessage(kIdsRead, project->GetName());
        services.RebuildProject(*project, true, false);
        tracker.Enable();
        throw SourceError(error);
    }
    measure.End();
    tracker.FullRefreshPerformed();
    tracker.Enable();
    project->SetRefreshNeeded(false);
}

void SourceStorageCore::ReadHWUnit(CCO_HWUnit* unit) {
    if (unit == nullptr || !Offline())
        return;
    ReadSourceCodeVisitor visitor(CurrentProject, true);
    unit->Accept(visitor);
}

void SourceStorageCore::ReadHWType(HWType* type) {
    if (type == nullptr || !Offline())
        return;
    ReadSourceCodeVisitor visitor(CurrentProject);
    RefreshModelServices& services = GetRefreshModelServices();
    services.NotifyHWDGroupParsing(true);
    try {
        type->Accept(visitor);
    } catch (...) {
        services.NotifyHWDGroupParsing(false);
        throw;
    }
    services.NotifyHWDGroupParsing(false);
}

void SourceStorageCore::ReloadType(ObjType* type, bool resetCompiledState) {
    if (type == nullptr)
        return;
    if (ApplicationUnit* application = ApplicationOfRoot(type)) {
        ReadApplication(application);
        return;
    }
    if (!(Offline() || m_forceRead))
        return;
    ReadSourceCodeVisitor visitor(CurrentProject, m_forceRead != 0);
    type->Accept(static_cast<IPOUVisitor&>(visitor));
    if (resetCompiledState)
        ProjectDocumentServices().UpdateTypeUsers(*type, false);
}

void SourceStorageCore::ReadController(ControlSystem* controller) {
    if (controller == nullptr || !Offline())
        return;
    ReadSourceCodeVisitor visitor(CurrentProject);
    controller->Accept(visitor);
}

void SourceStorageCore::ReadApplication(ApplicationUnit* application) {
    if (application == nullptr || !(Offline() || m_forceRead))
        return;
    ReadSourceCodeVisitor visitor(CurrentProject, m_forceRead != 0);
    application->Accept(visitor);
    ReportStorageMessage(kIdsRead, application->GetName());
}

void SourceStorageCore::ReadHWLibrary(HWLibraryUnit* library) {
    if (library == nullptr || !Offline())
        return;
    ReadSourceCodeVisitor visitor(nullptr);
    library->Accept(visitor);
}

void SourceStorageCore::ReadLibrary(LibraryUnit* library) {
    if (library == nullptr || !Offline())
        return;
    ReadSourceCodeVisitor visitor(CurrentProject);
    library->Accept(visitor);
    ReportStorageMessage(kIdsRead, library->GetNamedVersion());
}

} // namespace TavSourceCodeStorage
