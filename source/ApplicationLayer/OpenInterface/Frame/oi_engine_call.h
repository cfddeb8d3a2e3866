#pragma once
// A call to the storage engine's raw interface, which lets the engine's failures pass: each becomes
// the failure's code and text, as the open interface reports them.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage_raw_impl.h"

#include <exception>

namespace TavSourceCodeStorage {

template <class Call> HRESULT CallEngine(CString& error, Call&& call) {
    try {
        call(*SourceStorageRawImpl::Instance());
        return S_OK;
    } catch (const SourceError& failure) {
        error = failure.GetMessage();
        return FAILED(failure.GetCode()) ? failure.GetCode() : E_FAIL;
    } catch (const std::exception& failure) {
        error = failure.what();
        return E_FAIL;
    }
}

} // namespace TavSourceCodeStorage
