#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"

#include <cstdint>
#include <iterator>

namespace {

// The storage's codes in order from its first one: those its back end raises (0x8004C3D0 to
// 0x8004C3DB) and the older numbering of the same failures (0x8004ABB0 to 0x8004ABBB). The second
// code of each family is the storage's own "project cannot be opened", which passes in its own form.
constexpr HRESULT kFirstStorageCode = static_cast<HRESULT>(0x8004C3D0u);
constexpr HRESULT kFirstOlderStorageCode = static_cast<HRESULT>(0x8004ABB0u);
constexpr HRESULT kStorageMapping[] = {
    E_ABORT,
    0, // the family's own code for a project that cannot be opened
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
constexpr HRESULT kProjectNotOpened = static_cast<HRESULT>(0x8C3D45C0u);
constexpr HRESULT kOlderProjectNotOpened = static_cast<HRESULT>(0x8ABB45C0u);

bool MapFamily(HRESULT code, HRESULT first, HRESULT notOpened, HRESULT& mapped) {
    int64_t index = static_cast<int64_t>(code) - first;
    if (index < 0 || index >= static_cast<int64_t>(std::size(kStorageMapping)))
        return false;
    mapped = index == 1 ? notOpened : kStorageMapping[index];
    return true;
}

} // namespace

HRESULT MapStorageError(HRESULT storageCode) {
    HRESULT mapped = storageCode;
    if (!MapFamily(storageCode, kFirstStorageCode, kProjectNotOpened, mapped))
        MapFamily(storageCode, kFirstOlderStorageCode, kOlderProjectNotOpened, mapped);
    return mapped;
}
