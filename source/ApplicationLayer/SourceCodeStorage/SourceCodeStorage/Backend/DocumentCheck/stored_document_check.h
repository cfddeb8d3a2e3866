#pragma once
// The check of every stored document that is read: its CheckSum element and the code page its text was
// written in. A sound document passes silently. For an unsound one the user is asked or told, the
// project is closed when the document cannot be trusted, and the check always ends with a SourceError:
// kSourceErrorCheckSumCodePage (0x8004C3D4) when the project was closed, kSourceErrorCheckSumAccepted
// (0x8004C3D5) when it stays open. The stored document itself is never changed.

#include "runtime/base/cstring.h"

#include <string_view>

namespace SCUtility {

// callerFile and callerOperation ("Class::Operation") name the caller in the error's unit text;
// unitName names the unit in the messages.
bool CheckCRC(std::u16string_view document, const char* callerFile, const char* callerOperation,
              const CString& unitName);

} // namespace SCUtility

// Closing the project: the project model resets itself to an empty, unnamed project. Unset, nothing
// is closed (no project model).
using ProjectCloseHook = void (*)();
void SetCheckSumProjectClose(ProjectCloseHook hook);
