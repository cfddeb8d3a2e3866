#include "source/ApplicationLayer/OpenInterface/Frame/oi_stored_units.h"



#include "platform/os/hook_ledger.h"

OIStoredUnits::~OIStoredUnits() = default;

void OIStoredUnits::StartTypeTracking() {}

HRESULT OIStoredUnits::FinishTypeTracking(CString&) {
    return S_OK;
}

void OIStoredUnits::CancelTypeTracking() {}

HRESULT OIStoredUnits::RefreshControllers(const std::vector<CString>&, CString&) {
    return S_OK;
}

HRESULT OIStoredUnits::WriteReferencedUnits(const std::vector<CString>&, CString&) {
    return S_OK;
}

namespace {

class NoPlatformStorage : public OIStoredUnits {
public:
    bool IsAttached() override { return false; }
    bool IsTypeInUse(ObjType*) override { return false; }
    HRESULT DeleteStoredType(ObjType*, CString&) override { return S_OK; }
    HRESULT DeleteStoredInstance(ObjInst*, int32_t, CString&) override { return S_OK; }
    HRESULT WriteStoredUnit(FileOrganizationUnit*, CString&) override { return S_OK; }
    HRESULT WriteDiagramOrder(FileOrganizationUnit*, CString&) override { return S_OK; }
    HRESULT IsTypeUsedElsewhere(ObjType*, bool& used, CString&) override {
        used = false;
        return S_OK;
    }
    HRESULT RenameStoredType(ObjType*, const CString&, CString&) override { return S_OK; }
    HRESULT WriteStoredType(ObjType*, CString&) override { return S_OK; }
};

NoPlatformStorage gNoPlatformStorage;
OIStoredUnits* gStoredUnits = &gNoPlatformStorage;

} // namespace

void SetOIStoredUnits(OIStoredUnits* storedUnits) {
    NoteHookSlot("SetOIStoredUnits", storedUnits != nullptr);
    gStoredUnits = storedUnits != nullptr ? storedUnits : &gNoPlatformStorage;
}

OIStoredUnits& GetOIStoredUnits() {
    return *gStoredUnits;
}
