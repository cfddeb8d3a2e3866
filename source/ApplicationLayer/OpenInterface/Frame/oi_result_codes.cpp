#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"

#include <cstdint>
#include <iterator>

namespace {

// The storage's codes 0x8004ABB0 to 0x8004ABBB in order.
constexpr HRESULT kFirstStorageCode = static_cast<HRESULT>(0x8004ABB0u);
constexpr HRESULT kStorageMapping[] = {
    E_ABORT,
    static_cast<HRESULT>(0x8ABB45C0u), // a project that cannot be opened keeps its own code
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

} // namespace

HRESULT MapStorageError(HRESULT storageCode) {
    int64_t index = static_cast<int64_t>(storageCode) - kFirstStorageCode;
    if (index < 0 || index >= static_cast<int64_t>(std::size(kStorageMapping)))
        return storageCode;
    return kStorageMapping[index];
}
