#pragma once
// The identity GUID of a stored object as a value: zero by default, read from its 36-character text
// without ever failing (a malformed text gives the zero GUID), written as upper-case text, and ordered
// so that it can key an ordered map.

#include "runtime/base/guid.h"
#include "runtime/base/hresult.h"

#include <string>

class GuidEx {
public:
    GuidEx() = default;
    // A GUID converts without ceremony, so that GUIDs and GuidEx values mix as map keys.
    GuidEx(const GUID& guid) : m_GUID(guid) {}
    GuidEx(const GuidEx& other) = default;
    // "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" in either case; anything else (braces too) is the zero GUID.
    explicit GuidEx(const std::string& text);
    virtual ~GuidEx() = default;
    GuidEx& operator=(const GuidEx& other) = default;

    // Replaces the value by a new GUID.
    HRESULT CreateNew();
    // 36 upper-case characters with hyphens, no braces.
    std::string ToString() const;
    // Data1, Data2 and Data3 as numbers, then the bytes of Data4: the order of the text forms.
    bool operator<(const GuidEx& other) const;

    const GUID& GetGUID() const { return m_GUID; }
    bool IsNull() const { return m_GUID == GUID_NULL; }

    GUID m_GUID;
};

// The same order on plain GUIDs (the free form beside the member one).
bool operator<(const GUID& a, const GUID& b);
