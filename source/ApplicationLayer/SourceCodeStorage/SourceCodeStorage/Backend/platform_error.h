#pragma once
// A failure of a call into the platform storage, as the storage back end catches it: the result code
// and the platform's description of it (empty when it gave none).

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

class PlatformError {
public:
    PlatformError(HRESULT code, const CString& description) : m_code(code), m_description(description) {}
    HRESULT Error() const { return m_code; }
    const CString& Description() const { return m_description; }

private:
    HRESULT m_code;
    CString m_description;
};

// Raises the platform's answer unless it is plain success; its description is the calling thread's
// last one from the platform.
void CheckPlatformCall(HRESULT hr);
