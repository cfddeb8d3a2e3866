#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Upgrade/project_upgrade.h"

#include "platform/ui/message_box.h"
#include "platform/ui/resource_library.h"
#include "runtime/base/heap.h"
#include "runtime/base/list.h"
#include "runtime/base/session_log.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/Reservation/reservable.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_message_box.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Upgrade/upgrade_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Upgrade/upgrade_state.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage_impl.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/controller_hardware.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/CtrlObjects/ModApplic/version.h"

namespace TavSourceCodeStorage {

namespace {

constexpr uint32_t kIdsUpgradeTitle = 10029;
constexpr uint32_t kIdsUpgradeWriteTitle = 10124;
constexpr uint32_t kIdsUpgradeQuestion = 10266;
constexpr uint32_t kIdsUnitNotUpgradable = 23091;
constexpr uint32_t kIdsReservationFailed = 10158;
constexpr uint32_t kIdsReservedByOther = 10219;
constexpr uint32_t kIdsProjects = 10089;
constexpr uint32_t kIdsLibraries = 20288;
constexpr uint32_t kIdsHWLibraries = 20594;
constexpr uint32_t kIdsApplications = 20013;
constexpr uint32_t kIdsControllers = 20086;
constexpr char kReserveReason[] = "Upgrade reservation";
constexpr char kReleaseReason[] = "Upgrade release reservation";
// Documents of source format 4 and lower kept the applications apart from the project's document set.
constexpr int32_t kLastSeparateApplicationFormat = 4;

CString UpgradeText(uint32_t id) {
    return CString(platform::ui::LoadResourceString(id));
}

CString UnitLabel(FileOrganizationUnit& unit) {
    return unit.IsLibraryUnit() || unit.IsHWLibraryUnit() ? unit.GetNamedVersion() : unit.GetName();
}

std::vector<ApplicationUnit*> Applications(const Project& project) {
    std::vector<ApplicationUnit*> list;
    for (FileOrganizationUnit* unit = project.FirstApplication(); unit != nullptr; unit = unit->NextInList())
        list.push_back(static_cast<ApplicationUnit*>(unit));
    return list;
}

// The units of the upgrade's reservation, in its order: the project (flag false), then the open
// libraries and hardware libraries not excluded, every application and every controller.
struct ReservationGroup {
    uint32_t heading;
    bool flag;
    std::vector<FileOrganizationUnit*> units;
};

std::vector<ReservationGroup> ReservationGroups(Project& project, IUpgradeServices& services) {
    std::vector<ReservationGroup> groups = {{kIdsProjects, false, {&project}},
                                            {kIdsLibraries, true, {}},
                                            {kIdsHWLibraries, true, {}},
                                            {kIdsApplications, true, {}},
                                            {kIdsControllers, true, {}}};
    auto add = [&](ReservationGroup& group, FileOrganizationUnit* first, bool onlyOpenAndIncluded) {
        for (FileOrganizationUnit* unit = first; unit != nullptr; unit = unit->NextInList())
            if (!onlyOpenAndIncluded || (unit->IsOpen() && !services.IsExcludedFromReservation(*unit)))
                group.units.push_back(unit);
    };
    add(groups[1], project.FirstLibrary(), true);
    add(groups[2], project.FirstHWLibrary(), true);
    add(groups[3], project.FirstApplication(), false);
    add(groups[4], project.FirstControlSystem(), false);
    return groups;
}

HRESULT ReserveForUpgrade(const GUID& unit, bool flag, CString& message) {
    if (IReservationService* service = GetReservationService())
        return service->ReserveUnit(unit, kReserveReason, flag, message);
    return SourceStorageServices::ReserveUnit(unit, kReserveReason, flag, message);
}

} // namespace

bool IsOlderThanStorageVersion(const CString& version) {
    return CBuildVersion::CompareVersionTexts(version.GetString(), "6.1.0.0") == 1;
}

void ProjectUpgrade::UpgradeProject() {
    SetUpgradeSourceFormat(kCommandSourceFormat);
    SetUpgradeMode(kUpgradeCommand);
    const CString title = UpgradeText(kIdsUpgradeTitle);
    m_services.NewMessageSection(title);
    mPrint(0, "Upgrade: %s", title.GetString());
    const bool cancelled = !m_services.ConfirmProjectUpgrade(m_project);
    bool failed = false;
    if (!cancelled)
        RunProjectUpgrade(failed);
    m_services.EndUpgrade(cancelled || failed);
    SetUpgradeSourceFormat(0);
    SetUpgradeMode(kUpgradeNone);
}

HRESULT ProjectUpgrade::UpgradeUnitOnOpen(FileOrganizationUnit& unit) {
    const CString caption = UpgradeText(kIdsUpgradeTitle);
    if (!m_services.MayBeUpgraded(unit)) {
        StorageMessageBox(FillResourceText(kIdsUnitNotUpgradable, {unit.GetName()}), caption,
                          platform::ui::kMbOk | platform::ui::kMbIconInformation);
        return kUpgradeRefused;
    }
    // No is the default: without a user to answer, nothing is rewritten.
    const int answer = StorageMessageBox(
        FillResourceText(kIdsUpgradeQuestion, {unit.GetName(), GetUpgradeVersionText()}), caption,
        platform::ui::kMbYesNo | platform::ui::kMbIconInformation | platform::ui::kMbDefButton2);
    if (answer != platform::ui::kIdYes)
        return kUpgradeRefused;

    SetUpgradeMode(kUpgradeOnOpen);
    m_services.NewMessageSection(caption);
    m_services.AuditUpgrade(0);
    HRESULT result = m_storage.UpgradeRead(m_project, GetUpgradeVersionText());
    m_services.AuditUpgrade(SUCCEEDED(result) ? 1 : 2);
    bool failed = FAILED(result);
    if (SUCCEEDED(result))
        result = RunProjectUpgrade(failed);
    m_services.EndUpgrade(failed);
    SetUpgradeMode(kUpgradeNone);
    return result;
}

HRESULT ProjectUpgrade::RunProjectUpgrade(bool& failed) {
    failed = true;
    if (!m_services.CheckRequiredLibraries(m_project))
        return kUpgradeRefused;
    const CString title = UpgradeText(kIdsUpgradeWriteTitle);
    m_services.NewMessageSection(title);
    mPrint(0, "Upgrade: %s", title.GetString());

    HRESULT result = E_FAIL;
    if (ReserveProjectForUpgrade()) {
        mPrint(0, "Upgrade: Writes upgraded project %s (entire project)", m_project.GetName().GetString());
        result = m_storage.UpgradeWrite(m_project);
        failed = FAILED(result);
        if (!failed && GetUpgradeSourceFormat() <= kLastSeparateApplicationFormat) {
            for (ApplicationUnit* application : Applications(m_project)) {
                result = m_storage.WriteApplication(*application);
                if (FAILED(result)) {
                    failed = true;
                    break;
                }
            }
        }
        if (!failed) {
            bool deletionFailed = false;
            RemoveCTAApplications(deletionFailed);
            if (deletionFailed)
                mPrint(2, "Failed to recreate CTA application");
            else if (UpgradeHWLibraries())
                m_services.CleanUpObsoleteHWUnitFiles(m_project);
        }
    }
    ReleaseUpgradeReservations();
    return result;
}

// The CTA applications stand at the end of the project's list; each deleted one is taken out and
// the walk starts again from the new last application.
bool ProjectUpgrade::RemoveCTAApplications(bool& deletionFailed) {
    bool anyDeleted = false;
    std::vector<ApplicationUnit*> list = Applications(m_project);
    for (size_t index = list.size(); index > 0 && list[index - 1]->IsCTAAppType();) {
        ApplicationUnit* application = list[index - 1];
        if (SUCCEEDED(m_storage.DeleteApplication(*application))) {
            mPrint(0, "Upgrade: Deletes old CTA application %s", application->GetName().GetString());
            m_services.RemoveApplication(m_project, *application);
            anyDeleted = true;
            list = Applications(m_project);
            index = list.size();
        } else {
            deletionFailed = true;
            --index;
        }
    }
    if (anyDeleted) {
        for (FileOrganizationUnit* unit = m_project.FirstControlSystem(); unit != nullptr;
             unit = unit->NextInList()) {
            auto* controller = static_cast<ControlSystem*>(unit);
            if (!IsHighIntegrityController(*controller))
                continue;
            mPrint(0, "Upgrade: Adds CTA application for controller %s", controller->GetName().GetString());
            m_services.CreateCTAApplication(m_project, *controller);
        }
    }
    return anyDeleted;
}

bool ProjectUpgrade::ReserveProjectForUpgrade() {
    CString failures;
    bool reservedByOther = false;
    for (ReservationGroup& group : ReservationGroups(m_project, m_services)) {
        const CString heading = UpgradeText(group.heading);
        for (FileOrganizationUnit* unit : group.units) {
            GUID guid{};
            unit->GetGUID(guid);
            CString message;
            const HRESULT result = ReserveForUpgrade(guid, group.flag, message);
            if (SUCCEEDED(result))
                continue;
            const CString label = UnitLabel(*unit);
            mPrint(2, "Upgrade: Failed to reserve %s (%s)", label.GetString(), message.GetString());
            failures += "\n" + heading + ": " + unit->GetName();
            if (result == kReservedByOtherUser)
                reservedByOther = true;
        }
    }
    if (failures.IsEmpty())
        return true;
    mPrint(2, "Upgrade: Upgrade aborted due to reservation failure");
    StorageMessageBox(UpgradeText(reservedByOther ? kIdsReservedByOther : kIdsReservationFailed) + failures,
                      UpgradeText(kIdsUpgradeTitle), platform::ui::kMbOk | platform::ui::kMbIconError);
    return false;
}

void ProjectUpgrade::ReleaseUpgradeReservations() {
    for (ReservationGroup& group : ReservationGroups(m_project, m_services)) {
        for (FileOrganizationUnit* unit : group.units) {
            CString ignored;
            unit->ReleaseReservation(kReleaseReason, group.flag, ignored);
        }
    }
}

HRESULT SourceUpgradeStorage::UpgradeRead(Project& project, const CString& buildVersion) {
    return m_storage.UpgradeRead(&project, buildVersion);
}

HRESULT SourceUpgradeStorage::UpgradeWrite(Project& project) {
    return m_storage.UpgradeWrite(&project);
}

HRESULT SourceUpgradeStorage::WriteApplication(ApplicationUnit& application) {
    return m_storage.WriteUnit(&application, true);
}

HRESULT SourceUpgradeStorage::DeleteApplication(ApplicationUnit& application) {
    return m_storage.DeleteApplication(&application);
}

HRESULT SourceUpgradeStorage::WriteProjectDocument(Project& project) {
    return m_storage.WriteProject(&project, false);
}

HRESULT SourceUpgradeStorage::LoadHWLibrary(HWLibraryUnit& library) {
    return m_storage.ReadHWLibrary(&library);
}

void UpgradeProject() {
    IUpgradeServices* services = GetUpgradeServices();
    ISourceStorage* storage = SourceStorageImpl::Instance();
    if (CurrentProject == nullptr || services == nullptr || storage == nullptr) {
        mPrint(1, "Upgrade: No project upgrade without the program's upgrade services");
        return;
    }
    SourceUpgradeStorage upgradeStorage(*storage);
    ProjectUpgrade(*CurrentProject, upgradeStorage, *services).UpgradeProject();
}

HRESULT UpgradeUnitOnOpen(FileOrganizationUnit* unit) {
    IUpgradeServices* services = GetUpgradeServices();
    ISourceStorage* storage = SourceStorageImpl::Instance();
    if (unit == nullptr || CurrentProject == nullptr || services == nullptr || storage == nullptr)
        return kUpgradeRefused;
    SourceUpgradeStorage upgradeStorage(*storage);
    return ProjectUpgrade(*CurrentProject, upgradeStorage, *services).UpgradeUnitOnOpen(*unit);
}

} // namespace TavSourceCodeStorage
