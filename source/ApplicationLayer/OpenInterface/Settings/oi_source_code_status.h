#pragma once
// "Source Code Status": the status an external tool gives the stored source code of one object of
// the project ("[path:]status", status "SCSInit", "SCSGood" or "SCSBad").

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

#include <cstdint>

class OpenIF;

inline constexpr int32_t kSCSInit = 0;
inline constexpr int32_t kSCSGood = 1;
inline constexpr int32_t kSCSBad = 2;

// The status given to the object the path names (the project without a path). An unknown status
// fails before the path is looked at; nothing changes on any failure.
HRESULT SetSourceCodeStatus(OpenIF* scope, const CString& text);
