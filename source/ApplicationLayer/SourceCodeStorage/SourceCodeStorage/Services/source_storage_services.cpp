#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage_services.h"

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/sc_entity_tracker.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/storage_environment_host.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/storage_reservation_service.h"

#include "platform/ui/resource_library.h"
#include "runtime/system/logs/settings.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/CtrlObjects/ModApplic/versioned_name.h"

#include <atomic>
#include <cstring>
#include <strings.h>

namespace TavSourceCodeStorage {

namespace {

std::atomic<bool> gAutomationUpdate{false};
std::atomic<bool> gUpgradeInProgress{false};

constexpr uint32_t kIdsAllControllers = 20221;
constexpr uint32_t kIdsNoController = 20439;
constexpr uint32_t kIdsControllerNotReserved = 21117;

bool IsTrueSetting(const char* value) {
    return std::strcmp(value, "0") != 0 && strcasecmp(value, "false") != 0 && strcasecmp(value, "off") != 0 &&
           strcasecmp(value, "no") != 0;
}

CStorageInterface& Storage() {
    return CStorageInterface::Instance();
}

StorageReservationService& Reservations() {
    static StorageReservationService service;
    return service;
}

bool QuietMode() {
    return gAutomationUpdate.load();
}

} // namespace

ISourceStorageServices::~ISourceStorageServices() = default;

SourceStorageServices::SourceStorageServices() = default;

SourceStorageServices::~SourceStorageServices() {
    m_libraries.clear();
    m_hwLibraries.clear();
}

SourceStorageServices& SourceStorageServices::Instance() {
    static SourceStorageServices services;
    return services;
}

// ---- Transactions ----

HRESULT SourceStorageServices::CreateTransaction() {
    return Storage().CreateTransaction();
}

HRESULT SourceStorageServices::CommitOrCancelTransaction(HRESULT result) {
    return FAILED(result) ? Storage().CancelTransaction() : Storage().CommitTransaction();
}

HRESULT SourceStorageServices::CommitStorageTransaction() {
    return Storage().CommitTransaction();
}

HRESULT SourceStorageServices::CancelStorageTransaction() {
    return Storage().CancelTransaction();
}

// ---- The entity tracker ----

void SourceStorageServices::EnableEntityTracker() {
    SCEntityTracker::Instance().Enable();
}

void SourceStorageServices::DisableEntityTracker() {
    SCEntityTracker::Instance().Disable();
}

bool SourceStorageServices::IsEntityTrackerEnabled() {
    return SCEntityTracker::Instance().IsEnabled();
}

void SourceStorageServices::ForceFullProjectRefresh() {
    SCEntityTracker::Instance().ForceFullProjectRefresh();
}

void SourceStorageServices::DumpDirtyTable(const CString& fileName) {
    SCEntityTracker::Instance().DumpDirtyTable(fileName);
}

void SourceStorageServices::RemoveEntityTracking(IReservable* unit) {
    SCEntityTracker::Instance().RemoveTracking(unit);
}

void SourceStorageServices::AssociateSingleControlModule(IReservable* module, IReservable* owner) {
    SCEntityTracker::Instance().AssociateSingleControlModule(module, owner);
}

void SourceStorageServices::AssociateSingleControlModule(const CString& module, const CString& owner) {
    SCEntityTracker::Instance().AssociateSingleControlModule(module, owner);
}

// ---- State flags ----

bool SourceStorageServices::IsUpgradeInProgress() {
    return gUpgradeInProgress.load();
}

void SourceStorageServices::SetUpgradeInProgress(bool inProgress) {
    gUpgradeInProgress = inProgress;
}

bool SourceStorageServices::SetAutomationUpdateActive(bool active) {
    return gAutomationUpdate.exchange(active);
}

bool SourceStorageServices::IsAutomationUpdateActive() {
    return gAutomationUpdate.load();
}

bool SourceStorageServices::IsTransactionStorageActive() {
    return Storage().HasTransactionStorage();
}

CString SourceStorageServices::GetStorageLastError() {
    return Storage().GetLastErrorText();
}

bool SourceStorageServices::IsImportFromFiles() {
    return Storage().ImportInProgress;
}

bool SourceStorageServices::IsExportToFiles() {
    return Storage().ExportInProgress;
}

// ---- Reservation ----

HRESULT SourceStorageServices::ReserveUnit(const GUID& unit, const CString& comment, bool flag,
                                           CString& message) {
    return Reservations().ReserveUnit(unit, comment, flag, message);
}

bool SourceStorageServices::ReleaseUnit(const GUID& unit, const CString& comment, bool flag,
                                        CString& message) {
    return Reservations().ReleaseUnit(unit, comment, flag, message);
}

bool SourceStorageServices::TakeOverUnit(const GUID& unit, const CString& comment, bool flag,
                                         CString& message) {
    return Reservations().TakeOverUnit(unit, comment, flag, message);
}

void SourceStorageServices::RefreshReservationState(IReservable& unit) {
    Reservations().RefreshReservationState(unit);
}

bool SourceStorageServices::ReserveUnits(const ReservableList& units, const CString& comment,
                                         CString& message) {
    return Reservations().Claim(StorageReservationService::ListRequest::Reserve, units, comment, message);
}

bool SourceStorageServices::ReleaseUnits(const ReservableList& units, const CString& comment,
                                         CString& message) {
    return Reservations().Claim(StorageReservationService::ListRequest::Release, units, comment, message);
}

bool SourceStorageServices::TakeOverUnits(const ReservableList& units, const CString& comment,
                                          CString& message) {
    return Reservations().Claim(StorageReservationService::ListRequest::TakeOver, units, comment, message);
}

void SourceStorageServices::RefreshReservationStates(const ReservableList& units) {
    Reservations().RefreshStates(units);
}

void SourceStorageServices::RefreshReservationHolders(const ReservableList& units) {
    Reservations().RefreshHolders(units);
}

HRESULT SourceStorageServices::CheckControllersReserved(const std::vector<CString>& names, CString& message) {
    const char* setting = GetEnvRef("ReadOnlyIfNotReserved");
    if (setting != nullptr && !IsTrueSetting(setting))
        return S_OK;
    const CString skipFirst(platform::ui::LoadResourceString(kIdsAllControllers));
    const CString skipSecond(platform::ui::LoadResourceString(kIdsNoController));
    Project* project = CurrentProject;
    for (const CString& name : names) {
        if ((!skipFirst.IsEmpty() && name.Find(skipFirst) >= 0) ||
            (!skipSecond.IsEmpty() && name.Find(skipSecond) >= 0) || project == nullptr)
            continue;
        ControlSystem* controller = nullptr;
        CString plain = name;
        if (IsVersionedName(name)) {
            const CVersion version = SplitVersionedName(plain);
            controller = project->FindControlSystemByNameAndVersion(plain.GetString(), version);
        } else {
            controller = project->GetControlSystem(name.GetString());
        }
        if (controller != nullptr && !controller->IsReservedByMe()) {
            message = CString(platform::ui::LoadResourceString(kIdsControllerNotReserved));
            return kSourceErrorReserved;
        }
    }
    message.Empty();
    return S_OK;
}

void InitSourceStorageServices() {
    SetStorageQuietQuery(QuietMode);
    SetReservationService(&Reservations());
    RegisterStorageEnvironmentHost();
}

} // namespace TavSourceCodeStorage
