#pragma once
// The storage engine's second public face beside the public storage interface: the transaction
// bracket around every write into the central storage, the switches of the entity tracker, the state
// flags of the storage and the reservation of single units. The real work lies with the storage
// interface of the back end.
//
// Transactions nest by counting: only the outermost commit reaches the storage, and a cancel at any
// depth undoes the whole bracket (the commits that follow do nothing).

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"
#include "runtime/base/hresult.h"

class IReservable;

namespace TavSourceCodeStorage {

class ISourceStorageServices {
public:
    virtual ~ISourceStorageServices();
};

class SourceStorageServices final : public ISourceStorageServices {
public:
    static SourceStorageServices& Instance();
    ~SourceStorageServices() override;

    // ---- Transactions: each returns the storage interface's result ----
    static HRESULT CreateTransaction();
    // A negative result cancels, any other commits.
    static HRESULT CommitOrCancelTransaction(HRESULT result);
    static HRESULT CommitStorageTransaction();
    static HRESULT CancelStorageTransaction();

    // ---- The entity tracker ----
    static void EnableEntityTracker();
    static void DisableEntityTracker();
    static bool IsEntityTrackerEnabled();
    static void ForceFullProjectRefresh();
    static void DumpDirtyTable(const CString& fileName);
    static void RemoveEntityTracking(IReservable* unit);

    // ---- State flags ----
    // While the storage core reads an older project or library to upgrade it.
    static bool IsUpgradeInProgress();
    static void SetUpgradeInProgress(bool inProgress);
    // The quiet mode of the storage while an automation client updates the project: storage errors
    // show no message box. Returns the previous value.
    static bool SetAutomationUpdateActive(bool active);
    static bool IsAutomationUpdateActive();
    static bool IsTransactionStorageActive();
    static CString GetStorageLastError();
    static bool IsImportFromFiles();
    static bool IsExportToFiles();

    // ---- Reservation of one unit (the unit's reservable part calls these) ----
    static HRESULT ReserveUnit(const GUID& unit, const CString& comment, bool flag, CString& message);
    static bool ReleaseUnit(const GUID& unit, const CString& comment, bool flag, CString& message);
    static bool TakeOverUnit(const GUID& unit, const CString& comment, bool flag, CString& message);
    static void RefreshReservationState(IReservable& unit);

private:
    SourceStorageServices();
};

// Module initialisation: the storage's quiet mode and the reservation of units go through the
// storage services.
void InitSourceStorageServices();

} // namespace TavSourceCodeStorage
