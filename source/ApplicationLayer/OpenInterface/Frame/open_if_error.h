#pragma once
// The exception of the open interface: readers and writers that meet content they cannot report
// otherwise throw it; the worker of the operation turns it into its result.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

#include <cstdint>

class OpenIFError {
public:
    // The message is the identifier's text.
    OpenIFError(HRESULT code, uint32_t messageId);
    // The first identifier's text, the text and the second identifier's text joined, as in the name
    // of a missing object followed by its "not found" text.
    OpenIFError(HRESULT code, uint32_t firstId, const CString& text, uint32_t secondId);
    // The text followed by the identifier's text, as in a refused name followed by the refusal.
    OpenIFError(HRESULT code, const CString& text, uint32_t messageId);
    OpenIFError(const OpenIFError&) = default;
    OpenIFError& operator=(const OpenIFError&) = default;

    HRESULT GetCode() const { return m_code; }
    const CString& GetMessage() const { return m_message; }

private:
    HRESULT m_code;
    CString m_message;
};
