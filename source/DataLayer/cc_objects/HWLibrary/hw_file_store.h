#pragma once
// The central storage's file store, where the real contents of the hardware library files are kept
// under the GUID of the object that owns them. The storage registers it at start-up; until then every
// operation fails with E_NOTIMPL.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"
#include "runtime/base/hresult.h"

class IHWFileStore {
public:
    virtual ~IHWFileStore() = default;
    // Writes the stored file "name" of the owner into the folder.
    virtual HRESULT ExtractFile(const GUID& owner, const CString& name, const CString& folder) = 0;
    // Stores folder\name under the owner.
    virtual HRESULT AddFile(const GUID& owner, const CString& name, const CString& folder) = 0;
    virtual HRESULT RemoveFile(const GUID& owner, const CString& name) = 0;
};

// Null returns to the store that has nothing.
void SetHWFileStore(IHWFileStore* store);
IHWFileStore& HWFileStore();
