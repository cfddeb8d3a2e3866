#include "source/ApplicationLayer/OpenInterface/Frame/oi_storage_services.h"

#include "platform/os/hook_ledger.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_registered.h"

namespace {

class NoStorage final : public OIStorageServices {
public:
    bool CheckStorageEnvironment() override { return true; }
    void SetOpenIFOperationActive(bool) override {}
    HRESULT CreateTransaction() override { return S_OK; }
    HRESULT CommitStorageTransaction() override { return S_OK; }
    CString GetStorageErrorText() override { return CString(); }
    void RefreshReservationState(FileOrganizationUnit*) override {}
    void RefreshReservationStates(const std::vector<FileOrganizationUnit*>&) override {}
    void ReserveUnit(FileOrganizationUnit*) override {}
    OIReservationState GetReservationState(Reservable*) override { return OIReservationState::NotReserved; }
    CString GetReservationHolder(Reservable*) override { return CString(); }
};

NoStorage gNoStorage;
OIRegistered<OIStorageServices> gServices(gNoStorage);

} // namespace

OIStorageServices::~OIStorageServices() = default;

void SetOIStorageServices(OIStorageServices* services) {
    NoteHookSlot("SetOIStorageServices", services != nullptr);
    gServices.Set(services);
}

OIStorageServices& GetOIStorageServices() {
    return gServices.Get();
}
