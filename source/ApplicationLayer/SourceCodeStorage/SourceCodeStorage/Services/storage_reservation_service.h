#pragma once
// The storage services' side of a unit's reservation: reserve, release and take over one unit, and
// learn its state, through the platform's reservation interface of a storage interface.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/Reservation/reservable.h"

#include <vector>

class CStorageInterface;

namespace TavSourceCodeStorage {

class StorageReservationService final : public IReservationService {
public:
    // Works with the program's storage interface unless given another.
    explicit StorageReservationService(CStorageInterface* storage = nullptr) : m_storage(storage) {}

    // The message receives the platform's text of a failure, or the storage's last error text when
    // the reservation interface cannot be had.
    HRESULT ReserveUnit(const GUID& unit, const CString& comment, bool flag, CString& message) override;
    bool ReleaseUnit(const GUID& unit, const CString& comment, bool flag, CString& message) override;
    bool TakeOverUnit(const GUID& unit, const CString& comment, bool flag, CString& message) override;
    // Leaves the state, and logs a warning, when the platform does not answer.
    void RefreshReservationState(IReservable& unit) override;
    bool InvokeUnitOperation(const GUID& unit, CString& message) override;

    // ---- Lists of units, in one platform request each; nothing for an empty list ----
    enum class ListRequest { Reserve, Release, TakeOver };
    // On success every unit takes its new state; on failure none changes and the message tells why.
    bool Claim(ListRequest request, const std::vector<IReservable*>& units, const CString& comment,
               CString& message);
    void RefreshStates(const std::vector<IReservable*>& units);
    void RefreshHolders(const std::vector<IReservable*>& units);

private:
    CStorageInterface& Storage();

    CStorageInterface* m_storage;
};

} // namespace TavSourceCodeStorage
