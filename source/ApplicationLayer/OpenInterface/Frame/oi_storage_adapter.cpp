#include "source/ApplicationLayer/OpenInterface/Frame/oi_storage_adapter.h"

#include "source/ApplicationLayer/OpenInterface/Frame/oi_storage_services.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_stored_units.h"
#include "source/ApplicationLayer/OpenInterface/Settings/oi_settings_services.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_project_operations.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_storage.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/platform_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/file_organization_unit.h"

namespace TavSourceCodeStorage {

namespace {

class StorageForOpenInterface final : public OIStorageServices {
public:
    // A transaction storage that cannot tell its environment is not the same one.
    bool CheckStorageEnvironment() override {
        try {
            return SourceStorageServices::IsTransactionStorageInSameEnvironment();
        } catch (const PlatformError&) {
            return false;
        }
    }
    void SetOpenIFOperationActive(bool active) override {
        SourceStorageServices::SetAutomationUpdateActive(active);
    }
    HRESULT CreateTransaction() override { return SourceStorageServices::CreateTransaction(); }
    HRESULT CommitStorageTransaction() override { return SourceStorageServices::CommitStorageTransaction(); }
    CString GetStorageErrorText() override { return SourceStorageServices::GetStorageLastError(); }
    void RefreshReservationState(FileOrganizationUnit* unit) override {
        if (unit != nullptr)
            SourceStorageServices::RefreshReservationState(*unit);
    }
    void RefreshReservationStates(const std::vector<FileOrganizationUnit*>& units) override {
        SourceStorageServices::RefreshReservationStates(ReservableList(units.begin(), units.end()));
    }
    void ReserveUnit(FileOrganizationUnit* unit) override {
        CString message;
        if (unit != nullptr)
            unit->Reserve(CString(), false, message);
    }
    OIReservationState GetReservationState(Reservable* owner) override {
        return owner == nullptr ? OIReservationState::NotReserved
                                : static_cast<OIReservationState>(owner->GetReservationState());
    }
    // The user of the reservation's first holder.
    CString GetReservationHolder(Reservable* owner) override {
        if (owner == nullptr)
            return CString();
        SourceStorageServices::RefreshReservationHolders({owner});
        CString workplace, user, time;
        owner->GetEntry(0, workplace, user, time);
        return user;
    }
};

} // namespace

void RegisterOpenInterfaceStorage() {
    static StorageForOpenInterface storage;
    SetOIStorageServices(&storage);
    SetOIStoredUnits(&StoredUnitsForOpenInterface());
    SetOIUnitStorage(&UnitStorageForOpenInterface());
    SetOIProjectServices(&ProjectServicesForOpenInterface());
    SetOISettingsServices(&SettingsServicesForOpenInterface());
}

} // namespace TavSourceCodeStorage
