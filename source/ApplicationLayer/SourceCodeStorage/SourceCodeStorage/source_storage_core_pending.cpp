// The operations of the engine whose work is not built yet: each fails with E_NOTIMPL, reported and
// shown like any storage failure, so that a caller learns that nothing was stored or read.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/source_storage_core.h"

#include "runtime/base/hresult.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"

namespace TavSourceCodeStorage {

namespace {

[[noreturn]] void NotAvailable(const char* operation, int line) {
    const CString method = CString("TavSourceCodeStorage::SourceStorageCore::") + operation;
    throw SourceError(E_NOTIMPL, 0, __FILE__, method.GetString(), line, CString(),
                      CString("The storage cannot do this yet: ") + operation, true);
}

} // namespace

void SourceStorageCore::NewController(const CString&, const CString&, const GUID&, const CString&,
                                      const CString&, const CString&) {
    NotAvailable("NewController", __LINE__);
}

} // namespace TavSourceCodeStorage
