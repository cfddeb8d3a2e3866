#pragma once
// What the open interface asks of the source-code storage: the environment check and transaction
// around an operation, the flag that tells the storage an automation client is at work, its last
// error text, and the reservation state of stored units. The storage registers its implementation at
// start-up; until it does, the built-in one stands for a storage without a central server: no
// transactions, nothing reserved.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

#include <cstdint>
#include <vector>

class FileOrganizationUnit;
class Reservable;

// Who holds a reservation, as the storage's reservation service reports it.
enum class OIReservationState : int32_t { NotReserved = 0, ReservedByMe = 1, ReservedByOther = 2 };

class OIStorageServices {
public:
    virtual ~OIStorageServices();

    // True when no separate transaction storage is set, or when it and the default storage report
    // the same environment context.
    virtual bool CheckStorageEnvironment() = 0;
    virtual void SetOpenIFOperationActive(bool active) = 0;
    virtual HRESULT CreateTransaction() = 0;
    virtual HRESULT CommitStorageTransaction() = 0;
    virtual CString GetStorageErrorText() = 0;

    // The reservation service: refresh a unit's state (one or several in one request), reserve a free
    // unit for this workplace, and the state and holder of a reservation owner.
    virtual void RefreshReservationState(FileOrganizationUnit* unit) = 0;
    virtual void RefreshReservationStates(const std::vector<FileOrganizationUnit*>& units) = 0;
    virtual void ReserveUnit(FileOrganizationUnit* unit) = 0;
    virtual OIReservationState GetReservationState(Reservable* owner) = 0;
    virtual CString GetReservationHolder(Reservable* owner) = 0;
};

// The registered services (not owned); null restores the built-in ones.
void SetOIStorageServices(OIStorageServices* services);
OIStorageServices& GetOIStorageServices();
