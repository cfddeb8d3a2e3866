#include "source/ApplicationLayer/OpenInterface/Frame/oi_stored_units.h"

#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"

OIStoredUnits::~OIStoredUnits() = default;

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
    gStoredUnits = storedUnits != nullptr ? storedUnits : &gNoPlatformStorage;
}

OIStoredUnits& GetOIStoredUnits() {
    return *gStoredUnits;
}

HRESULT TranslateStorageError(HRESULT storageCode) {
    static const HRESULT kResults[] = {
        E_ABORT,
        static_cast<HRESULT>(0x8ABB45C0u),
        OI_E_XML,
        OI_E_XML,
        OI_E_CHECKSUMCODEPAGE,
        OI_E_CHECKSUM,
        OI_E_VERSION,
        OI_E_ALREADYEXIST,
        OI_E_DOESNTEXIST,
        OI_E_NAME_CONFLICT,
        OI_E_DECRYPTION,
        OI_E_RESERVATION,
    };
    const uint32_t offset = static_cast<uint32_t>(storageCode) - 0x8004ABB0u;
    return offset < sizeof(kResults) / sizeof(kResults[0]) ? kResults[offset] : storageCode;
}
