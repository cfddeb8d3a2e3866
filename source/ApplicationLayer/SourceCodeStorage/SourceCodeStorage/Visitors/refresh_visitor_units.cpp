// The refresh visitor's visits of the project units: libraries and applications (split so that their
// documents can be fetched on worker threads), hardware libraries, controllers with their hardware
// tree, tasks and access variables, and the project constants of the project and of each library.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/refresh_source_code_visitor.h"

#include "runtime/base/codepage_convert.h"
#include "runtime/base/list.h"
#include "runtime/base/session_log.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Application/application_reader.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/UnitDocuments/unit_documents.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Controller/controller_reader.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_reader.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_records.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/change_trackers.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/container_reader_table.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/refresh_model_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/fou_reader.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/sc_entity_tracker.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/unit_document_records.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Constants/project_constant.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Constants/project_constants_reader.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Constants/project_constants_xml.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/controller_task_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

#include <cstdio>
#include <vector>

namespace TavSourceCodeStorage {

namespace {

constexpr uint32_t kIdsHWLibraryTooNew = 10263;
// bbbbb711-e799-4048-ac7c-760a960a8782: a hardware library no project may use.
constexpr GUID kRefusedHWLibrary = {
    0xbbbbb711, 0xe799, 0x4048, {0xac, 0x7c, 0x76, 0x0a, 0x96, 0x0a, 0x87, 0x82}};

// The apply step's failure under the unit's name: 23001 for a unit never read, else 23016.
[[noreturn]] void RaiseApplyError(const SourceError& error, bool isNew) {
    if (const auto* version = dynamic_cast<const SourceCodeVersionError*>(&error))
        throw SourceCodeVersionError(*version);
    throw SourceError(isNew ? kIdsSourceRead : kIdsSourceRefresh, error.GetSourceBlock(),
                      error.GetNativeMessage(), error, false);
}

// Dotted build numbers compared part by part; true when a is newer than b.
bool IsNewerBuild(const CString& a, const char* b) {
    unsigned x[4] = {}, y[4] = {};
    std::sscanf(a.GetString(), "%u.%u.%u.%u", &x[0], &x[1], &x[2], &x[3]);
    std::sscanf(b, "%u.%u.%u.%u", &y[0], &y[1], &y[2], &y[3]);
    for (int i = 0; i < 4; ++i)
        if (x[i] != y[i])
            return x[i] > y[i];
    return false;
}

const std::vector<FOUProperties>* ReportedMissing(FOUReader* reader) {
    if (auto* application = dynamic_cast<ApplicationReader*>(reader))
        return &application->GetUnresolvedLibraries();
    if (auto* report = dynamic_cast<IUnitReadReport*>(reader))
        return &report->GetMissingLibraries();
    return nullptr;
}

bool ReportedChildrenChanged(FOUReader* reader) {
    if (auto* application = dynamic_cast<ApplicationReader*>(reader))
        return application->AreUnitsListed();
    if (auto* report = dynamic_cast<IUnitReadReport*>(reader))
        return report->AreChildrenChanged();
    if (auto* refresher = dynamic_cast<IUnitRefresher*>(reader))
        return refresher->AreChildrenChanged();
    return false;
}

void LogNoReader(const FileOrganizationUnit* unit) {
    mPrint(0, "No reader for the stored document of %s; the unit stays empty.", unit->GetName().GetString());
}

CCO_HWUnit* TopHWUnitOf(ControlSystem* controller) {
    CCO_HWConfiguration* configuration = controller->GetHWConfiguration();
    return configuration != nullptr ? static_cast<CCO_HWUnit*>(configuration->GetTopHWUnit()) : nullptr;
}

} // namespace

// ---- Libraries and applications ----

UnitVisit RefreshSourceCodeVisitor::BeginUnitVisit(FileOrganizationUnit* unit) {
    UnitVisit visit;
    visit.unit = unit;
    visit.isNew = unit->GetSaveDate() == 0;
    auto* source = static_cast<SourceCodeUnit*>(unit);
    if (unit->IsLibraryUnit()) {
        auto* library = static_cast<LibraryUnit*>(unit);
        if (library->IsTracked())
            AskTracker(unit, visit.dirty, visit.subTreeDirty);
        if (unit->GetLoadState() == 1 && !visit.dirty && !visit.subTreeDirty)
            return visit;
        LogReadingLibrary(library);
        if (!source->IsContentLoaded())
            source->CreateContents();
        visit.reader = CreateLibraryReader(library);
    } else {
        auto* application = static_cast<ApplicationUnit*>(unit);
        if (!source->IsContentLoaded())
            source->CreateContents();
        AskTracker(unit, visit.dirty, visit.subTreeDirty);
        if (!visit.dirty && !visit.subTreeDirty)
            return visit;
        LogReadingApplication(application);
        visit.reader = CreateApplicationReader(application);
    }
    visit.visit = true;
    return visit;
}

void RefreshSourceCodeVisitor::FetchUnitDocument(UnitVisit& visit) {
    visit.fetched = true;
    if (!visit.visit || !visit.dirty || visit.reader == nullptr)
        return;
    try {
        visit.reader->OpenDocument();
    } catch (...) {
        visit.readError = std::current_exception();
    }
}

void RefreshSourceCodeVisitor::FinishUnitVisit(UnitVisit& visit) {
    if (!visit.visit)
        return;
    FileOrganizationUnit* unit = visit.unit;
    const bool library = unit->IsLibraryUnit();
    FOUReader* reader = visit.reader.get();
    auto* refresher = dynamic_cast<IUnitRefresher*>(reader);
    bool read = false;
    bool unchangedDone = false;
    bool childrenChanged = false;
    if (visit.dirty && reader == nullptr)
        LogNoReader(unit);
    if (visit.dirty && reader != nullptr) {
        if (visit.readError) {
            unit->SetLoadState(2);
            std::rethrow_exception(visit.readError);
        }
        if (library)
            SetCleanLibrary(static_cast<LibraryUnit*>(unit));
        else
            SetCleanApplication(static_cast<ApplicationUnit*>(unit));
        if (!reader->IsUnchanged()) {
            try {
                reader->ReadContent();
            } catch (const SourceError& error) {
                unit->SetLoadState(2);
                RaiseApplyError(error, visit.isNew);
            }
            unit->SetLoadState(1);
            read = true;
            if (const std::vector<FOUProperties>* missing = ReportedMissing(reader))
                AddMissingLibraries(*missing);
            if (reader->IsRewriteNeeded())
                SCFOUChangeTracker::Instance().Track(unit);
            if (library && refresher != nullptr && refresher->NeedsSort())
                m_bSortLibraries.store(1);
        } else if (refresher != nullptr) {
            try {
                refresher->ProcessUnchanged();
            } catch (const SourceError& error) {
                throw SourceError(kIdsSourceRefresh, error.GetSourceBlock(), error.GetNativeMessage(), error,
                                  false);
            }
            unchangedDone = true;
        }
        childrenChanged = ReportedChildrenChanged(reader);
        if (library)
            OnLibraryRead(reader, static_cast<LibraryUnit*>(unit));
        else
            OnApplicationRead(reader, static_cast<ApplicationUnit*>(unit));
        reader->CloseDocument();
    }
    const bool x = visit.dirty || childrenChanged;
    const bool y = visit.subTreeDirty || childrenChanged;
    if (library) {
        if (visit.isNew || read || unchangedDone || unit->IsOpen()) {
            RunTypes(unit, x, y);
            if (x)
                static_cast<LibraryUnit*>(unit)->AcceptProjectConstants(*this);
        }
    } else {
        RunApplication(static_cast<ApplicationUnit*>(unit), x, y);
    }
    if (visit.dirty && reader != nullptr) {
        if (visit.isNew)
            MarkContentRead();
        else if (refresher != nullptr && refresher->HasChangedModel())
            MarkContentRead();
    }
    visit.reader.reset();
}

void RefreshSourceCodeVisitor::VisitLibrary(LibraryUnit* library) {
    UnitVisit visit = BeginUnitVisit(library);
    FetchUnitDocument(visit);
    FinishUnitVisit(visit);
    if (!m_bProjectRunActive)
        ReadMissingLibraries();
}

void RefreshSourceCodeVisitor::VisitApplication(ApplicationUnit* application) {
    UnitVisit visit = BeginUnitVisit(application);
    FetchUnitDocument(visit);
    FinishUnitVisit(visit);
    if (!m_bProjectRunActive)
        ReadMissingLibraries();
}

// ---- Hardware libraries ----

void RefreshSourceCodeVisitor::VisitHWLibrary(HWLibraryUnit* library) {
    const char* method = "TavSourceCodeStorage::RefreshSourceCodeVisitor::VisitHWLibrary";
    if (library->GetIdentityGUID() == kRefusedHWLibrary)
        throw SourceError(kSourceErrorVersion, kIdsSourceRead, __FILE__, method, __LINE__,
                          "a hardware library", "You may not use hardware library BasicHWLib 5.1-255", true);
    bool dirty = true;
    bool subTreeDirty = true;
    if (library->IsTracked() && library->GetLoadState() == 1) {
        AskTracker(library, dirty, subTreeDirty);
        if (!dirty && !subTreeDirty)
            return;
    }
    LogReadingHWLibrary(library);
    const bool isNew = library->GetSaveDate() == 0;
    std::unique_ptr<FOUReader> reader = dirty ? CreateHWLibraryReader(library) : nullptr;
    if (reader == nullptr) {
        LogNoReader(library);
        if (isNew || library->IsOpen())
            VisitHWLibraryObjects(library);
        return;
    }
    reader->OpenDocument();
    SetCleanHWLibrary(library);
    auto* refresher = dynamic_cast<IUnitRefresher*>(reader.get());
    bool read = false;
    bool unchangedDone = false;
    if (!reader->IsUnchanged()) {
        try {
            reader->ReadContent();
        } catch (const SourceError& error) {
            library->SetLoadState(2);
            RaiseApplyError(error, isNew);
        }
        library->SetLoadState(1);
        read = true;
        if (refresher != nullptr && refresher->NeedsSort())
            m_bSortHWLibraries.store(1);
    } else if (refresher != nullptr) {
        refresher->ProcessUnchanged();
        unchangedDone = true;
    }
    OnHWLibraryRead(reader.get(), library);
    reader->CloseDocument();
    if (read && IsNewerBuild(library->GetBuildVersionText(), kOwnBuildVersion)) {
        library->SetLoadState(2);
        SCEntityTracker::Instance().RemoveTracking(library);
        throw SourceError(kSourceErrorVersion, kIdsSourceRead, __FILE__, method, __LINE__,
                          library->GetNamedVersion(), kIdsHWLibraryTooNew, true);
    }
    if (isNew || read || (refresher != nullptr && refresher->HasChangedModel()))
        MarkContentRead();
    reader.reset();
    if (isNew || read || unchangedDone || library->IsOpen())
        VisitHWLibraryObjects(library);
}

// ---- Controllers ----

void RefreshSourceCodeVisitor::VisitControlSystem(ControlSystem* controller) {
    RefreshModelServices& services = GetRefreshModelServices();
    bool dirty = true;
    bool subTreeDirty = true;
    const bool highIntegrity = m_bHighIntegrityReRead && services.IsHighIntegrityController(*controller);
    if (!m_bFullRead && !highIntegrity) {
        AskTracker(controller, dirty, subTreeDirty);
        if (!dirty && !subTreeDirty) {
            std::vector<CCO_HWUnit*> unresolved;
            services.GetUnresolvedHWUnits(unresolved);
            bool below = false;
            for (CCO_HWUnit* unit : unresolved)
                below = below || unit->GetControlSystem() == controller;
            if (!below)
                return;
        }
    }
    LogReadingController(controller);
    if (dirty) {
        std::unique_ptr<FOUReader> reader = CreateControllerReader(controller);
        if (reader == nullptr)
            LogNoReader(controller);
        if (reader != nullptr) {
            reader->OpenDocument();
            SetCleanController(controller);
            auto* refresher = dynamic_cast<IUnitRefresher*>(reader.get());
            if (!reader->IsUnchanged()) {
                try {
                    reader->ReadContent();
                } catch (const SourceError&) {
                    controller->SetLoadState(2);
                    throw;
                }
                controller->SetLoadState(1);
                CString previous;
                if (refresher != nullptr && refresher->GetRecordedRename(previous) && m_pProject != nullptr)
                    for (ApplicationUnit* application = m_pProject->FirstApplication();
                         application != nullptr;
                         application = static_cast<ApplicationUnit*>(application->NextInList()))
                        for (FOURef* target = application->FirstTargetSystemRef(); target != nullptr;
                             target = static_cast<FOURef*>(SuccElem(target)))
                            if (target->GetName() == previous && target->GetVersion() == CVersion(1, 0, 0))
                                target->SetName(controller->GetName());
                MarkContentRead();
            } else if (refresher != nullptr) {
                refresher->ProcessUnchanged();
            }
            OnControllerRead(reader.get(), controller);
            reader->CloseDocument();
            auto* controllerReader = dynamic_cast<ControllerReader*>(reader.get());
            if (controllerReader != nullptr && !controllerReader->GetPendingHardwareLibraries().empty() &&
                m_pProject != nullptr) {
                try {
                    ProjectReader projectReader(m_pProject);
                    const std::vector<FOUProperties>& pending =
                        controllerReader->GetPendingHardwareLibraries();
                    projectReader.AddHardwareLibraries(FOUPropertiesList(pending.begin(), pending.end()));
                    for (const FOUProperties& entry : controllerReader->GetPendingHardwareLibraries())
                        if (HWLibraryUnit* added = m_pProject->FindHWLibraryByGUID(entry.Guid))
                            added->Accept(*this);
                    SCFOUChangeTracker::Instance().Track(m_pProject);
                    controllerReader->ResolvePendingHardwareLibraries();
                } catch (const SourceError& error) {
                    ReportUnitError(error);
                }
            }
            if (reader->IsRewriteNeeded())
                SCFOUChangeTracker::Instance().Track(controller);
        }
    }
    HWUnitDirtyStack.emplace_back(dirty, subTreeDirty);
    if (CCO_HWUnit* top = TopHWUnitOf(controller)) {
        try {
            top->Accept(*this);
        } catch (const SourceError& error) {
            HWUnitDirtyStack.clear();
            if (const auto* version = dynamic_cast<const SourceCodeVersionError*>(&error))
                throw SourceCodeVersionError(*version);
            throw SourceError(error);
        }
    }
    if (!HWUnitDirtyStack.empty())
        HWUnitDirtyStack.pop_back();
    if (!HWUnitDirtyStack.empty()) {
        HWUnitDirtyStack.clear();
        mPrint(1, "The dirty status table is not empty after processing hardware units in controller %s.",
               controller->GetName().GetString());
    }
    if (!dirty)
        return;
    for (void* task : ControllerTaskServices().GetTasks(*controller)) {
        try {
            VisitTask(task, controller);
        } catch (const SourceError& error) {
            ReportUnitError(error);
        }
    }
    try {
        VisitAccessVariables(controller);
    } catch (const SourceError& error) {
        ReportUnitError(error);
    }
}

// ---- Project constants ----

void RefreshSourceCodeVisitor::VisitLibraryProjectConstants(LibraryUnit* library) {
    VisitProjectConstantsOf(library, true);
}

void RefreshSourceCodeVisitor::VisitProjectConstants(Project* project) {
    VisitProjectConstantsOf(project, false);
}

void RefreshSourceCodeVisitor::VisitProjectConstantsOf(FileOrganizationUnit* unit, bool library) {
    const char* method = "TavSourceCodeStorage::RefreshSourceCodeVisitor::VisitProjectConstants";
    auto* lib = library ? static_cast<LibraryUnit*>(unit) : nullptr;
    auto* project = library ? nullptr : static_cast<Project*>(unit);
    const GUID constants = library ? lib->GetSecondaryGUID() : project->GetSecondaryGUID();
    // A unit that never stored constants has no document to read.
    if (constants == GUID_NULL)
        return;
    const int32_t state =
        library ? lib->GetProjectConstantsLoadState() : project->GetProjectConstantsLoadState();
    auto setState = [&](int32_t value) {
        if (library)
            lib->SetProjectConstantsLoadState(value);
        else
            project->SetProjectConstantsLoadState(value);
    };
    uint64_t date = library ? lib->GetProjectConstantsSaveDate() : project->GetProjectConstantsSaveDate();
    if (m_bFullRead || state == 2)
        date = kTimeStampForceRead;
    const bool isNew = date == 0;
    const CString block = library ? unit->GetNamedVersion() : unit->GetName();
    ProjectConstantsDocument document;
    document.unitDirectory = unit->GetDirectory();
    document.unit = unit->GetIdentityGUID();
    document.constants = constants;
    document.library = library;
    document.libraryHasPassword = library && unit->HasPassword();
    std::u16string text;
    bool unchanged = false;
    try {
        CStorageInterface::Instance().ReadProjectConstants(document, date != 0 ? &date : nullptr, text,
                                                           unchanged);
    } catch (const SourceError& error) {
        setState(2);
        if (error.GetCode() == kPlatformDocumentCorrupted)
            throw ProjectCorruptedError(isNew ? kIdsSourceRead : kIdsSourceRefresh, __FILE__, method,
                                        __LINE__, block, error.GetNativeMessage());
        throw SourceError(isNew ? kIdsSourceRead : kIdsSourceRefresh, block, error.GetNativeMessage(), error,
                          false);
    }
    if (unchanged || text.empty())
        return;
    MarkContentRead();
    if (project != nullptr && project->GetProjectConstantRoot() == nullptr)
        project->SetProjectConstantRoot(new ProjectConstantRoot());
    Project* owner = library ? m_pProject : project;
    if (owner == nullptr)
        owner = CurrentProject;
    if (owner == nullptr)
        return;
    if (owner->GetProjectConstantRoot() == nullptr)
        owner->SetProjectConstantRoot(new ProjectConstantRoot());
    ProjConstDocumentHeader header;
    std::string error;
    if (!LoadProjectConstantsXML(owner->GetProjectConstantRoot(), lib, Utf16ToAnsi(text), header, error)) {
        setState(2);
        const char* suffix =
            library ? " (OpenIF::SetLibraryProjectConstants)" : " (OpenIF::SetProjectConstants)";
        throw SourceError(E_FAIL, isNew ? kIdsSourceRead : kIdsSourceRefresh, __FILE__, method, __LINE__,
                          block, CString(error.c_str()) + suffix, true);
    }
    if (header.hasSaveDate) {
        const uint64_t saved = SaveDateOf(header.saveDate.day, header.saveDate.ms);
        if (library)
            lib->SetProjectConstantsSaveDate(saved);
        else
            project->SetProjectConstantsSaveDate(saved);
    }
    setState(1);
}

} // namespace TavSourceCodeStorage
