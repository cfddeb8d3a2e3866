#pragma once
// Small routines that the operations on units share: failures with a resource text or with the
// storage's text, the loaded project, and GUID texts as callers write them.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"
#include "runtime/base/hresult.h"

#include <cstdint>

class FileOrganizationUnit;
class OIComponent;

// The component's result E_FAIL with the identifier's text; the code to return.
HRESULT FailUnitOperation(OIComponent& component, uint32_t messageId, HRESULT code);
// The component's result E_FAIL with the storage's text; the storage's code as the open interface
// reports it.
HRESULT FailUnitStorage(OIComponent& component, HRESULT storageCode, const CString& text);
// The unit may be changed (asked for writing when forWrite) and is reserved by the user where the
// project asks for it; the first failing check's code.
HRESULT CheckUnitChange(OIComponent& component, FileOrganizationUnit* unit, bool forWrite = false);
// The unit renamed in the model as an automation call, then its stored documents: the refusal's text
// and OI_E_SAVE when the model refused or a dialog was suppressed, the storage's failure, or S_OK.
HRESULT RenameUnitInModelAndStorage(OIComponent& component, FileOrganizationUnit& unit,
                                    const CString& newName, uint32_t refusedMessageId);
// A project is loaded (it has a name).
bool IsProjectLoaded();
// A GUID in its 36-character form, braces and blanks around it allowed; false (and the null GUID)
// for anything else.
bool ParseGuidText(const CString& text, GUID& guid);
