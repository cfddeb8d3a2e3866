#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/source_storage_services.h"

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/sc_entity_tracker.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/storage_reservation_service.h"

#include <atomic>

namespace TavSourceCodeStorage {

namespace {

std::atomic<bool> gAutomationUpdate{false};
std::atomic<bool> gUpgradeInProgress{false};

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

SourceStorageServices::~SourceStorageServices() = default;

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

void InitSourceStorageServices() {
    SetStorageQuietQuery(QuietMode);
    SetReservationService(&Reservations());
}

} // namespace TavSourceCodeStorage
