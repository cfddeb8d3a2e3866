// The engine's upgrade of a project stored by an older release: the project read through the upgrade
// read visitor, which converts the older layouts and collects hardware units whose stored documents
// do not fit the model, then written anew in the current layout with those documents removed. Also
// the two writes that store the order of an application's programs or diagrams.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/source_storage_core.h"

#include "runtime/base/list.h"
#include "runtime/base/session_log.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_message_box.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeReader/build_versions.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeReader/fou_source_code_reader.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Upgrade/upgrade_state.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/rewrite_source_code_visitor.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/upgrade_read_visitors.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/write_source_code_visitor.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_transactions.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/sc_entity_tracker.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/smart_performance.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include <cstring>
#include <string>

namespace TavSourceCodeStorage {

namespace {

constexpr HRESULT kEngineUpgradeRefused = static_cast<HRESULT>(0x8004ABB6u);
constexpr uint32_t kIdsUnitVersionNotSupported = 23008;
constexpr uint32_t kIdsBuildTooOld = 23117;
// The oldest version code an upgrade reads.
constexpr uint32_t kOldestUpgradable = 5;

// Sets the process-wide upgrade code for its lifetime.
class UpgradeCodeScope {
public:
    explicit UpgradeCodeScope(uint32_t code) { SetUpgradeCode(static_cast<int32_t>(code)); }
    ~UpgradeCodeScope() { SetUpgradeCode(0); }
    UpgradeCodeScope(const UpgradeCodeScope&) = delete;
    UpgradeCodeScope& operator=(const UpgradeCodeScope&) = delete;
};

void ClearTracked(void* list) {
    for (void* unit = First(list); unit != nullptr; unit = SuccElem(unit))
        static_cast<FileOrganizationUnit*>(unit)->SetTracked(false);
}

// The characters after the first BuildVersion=" up to the next quote; empty without the attribute.
CString BuildVersionOfText(const std::u16string& text) {
    static const std::u16string kAttribute = u"BuildVersion=\"";
    const size_t at = text.find(kAttribute);
    if (at == std::u16string::npos)
        return CString();
    const size_t begin = at + kAttribute.size();
    const size_t end = text.find(u'"', begin);
    std::string version;
    for (size_t i = begin; i < (end == std::u16string::npos ? text.size() : end); ++i)
        version += static_cast<char>(text[i] < 0x80 ? text[i] : '?');
    return CString(version.c_str());
}

void StoreOrder(ApplicationUnit* application, void (*send)(ApplicationUnit*), const char* method) {
    if (application == nullptr)
        return;
    RunInTransaction(
        [&] {
            send(application);
            WriteSourceCodeVisitor visitor;
            visitor.SetIncludeUnits(false);
            application->Accept(visitor);
        },
        method, __LINE__, application->GetName());
}

} // namespace

void SourceStorageCore::UpgradeRead(Project* project, const CString& buildVersion) {
    constexpr char kMethod[] = "TavSourceCodeStorage::SourceStorageCore::UpgradeRead";
    if (project == nullptr)
        return;
    CheckSystemExtension(project->GetName());
    CString systemVersion;
    uint32_t code = 1;
    SyntaxVersionOfBuild(buildVersion, systemVersion, code);
    if (code < kOldestUpgradable) {
        SourceStorageError error(
            kEngineUpgradeRefused, kIdsUnitVersionNotSupported, __FILE__, kMethod, __LINE__,
            project->GetName(), FillResourceText(kIdsBuildTooOld, {" (build version " + buildVersion + ")"}));
        error.Report();
        throw error;
    }
    mPrint(0, "Upgrade: %s (%s, Build version %s)", project->GetName().GetString(), systemVersion.GetString(),
           buildVersion.GetString());
    ActivityHandler activity(*this);
    {
        UpgradeCodeScope upgrading(code);
        ISCEntityTracker& tracker = SCEntityTracker::Instance();
        tracker.SetupTracker();
        project->SetTracked(false);
        ClearTracked(project->GetLibraryList());
        ClearTracked(project->GetHWLibraryList());
        ClearTracked(project->HWLibrariesOutOfUse());
        SourceStorageServices::Instance().RefreshLibraries();
        SourceStorageServices::Instance().RefreshHWLibraries();

        m_inconsistentHWUnits.clear();
        project->DestroyAllLibraries();
        project->DeleteTakenOutHWLibraries();

        SmartPerformanceSession session(("Read project " + project->GetName()).GetString());
        SmartPerformanceMeasure measure("Upgrade project");
        UpgradeSV51ReadVisitor visitor(project, code);
        project->Accept(visitor);
        // What the visitor found left over in old controllers is removed by the upgrade write.
        for (const auto& [unit, controller] : visitor.GetLeftOverHWUnits()) {
            GUID unitGuid{};
            if (unit.size() == sizeof(unitGuid))
                std::memcpy(&unitGuid, unit.data(), sizeof(unitGuid));
            m_inconsistentHWUnits[unitGuid] = {controller, unitGuid};
        }
        SetUpgradeCode(0);
        FinishProjectRead(project, false);
        tracker.Enable();
        measure.End();
        session.End();
        session.Report();
    }
}

void SourceStorageCore::UpgradeReadDocument(Project* project) {
    if (project == nullptr)
        return;
    FOUSourceCodeReader reader(project);
    reader.ReadText();
    const CString buildVersion = BuildVersionOfText(reader.GetText());
    reader.ReleaseDocument();
    UpgradeRead(project, buildVersion);
}

void SourceStorageCore::UpgradeWrite(Project* project) {
    constexpr char kMethod[] = "TavSourceCodeStorage::SourceStorageCore::UpgradeWrite";
    if (project == nullptr)
        return;
    ActivityHandler activity(*this);
    activity.EnterWritePhase();
    {
        ReWriteSourceCodeVisitor visitor;
        project->Accept(visitor);
    }
    if (m_inconsistentHWUnits.empty())
        return;
    CStorageInterface& storage = CStorageInterface::Instance();
    RunInTransaction(
        [&] {
            for (const auto& [unit, documents] : m_inconsistentHWUnits) {
                mPrint(0, "Upgrade: Removing inconsitent hardware unit %s.", GuidToString(unit).c_str());
                storage.Delete(CString(), CString(), documents.first, documents.second);
            }
        },
        kMethod, __LINE__, project->GetName());
    m_inconsistentHWUnits.clear();
}

void SourceStorageCore::SetDiagramOrder(ApplicationUnit* application) {
    StoreOrder(application, &SourceStorageServices::SetDiagramOrder,
               "TavSourceCodeStorage::SourceStorageCore::SetDiagramOrder");
}

void SourceStorageCore::SetProgramOrder(ApplicationUnit* application) {
    StoreOrder(application, &SourceStorageServices::SetProgramOrder,
               "TavSourceCodeStorage::SourceStorageCore::SetProgramOrder");
}

} // namespace TavSourceCodeStorage
