#pragma once
// The project's two compiler documents as clients get and set them: the compiler settings (how each
// compiler and linker check is reported) and the compiler switches (the verdicts of the safety-language
// restrictions per SIL level). Both are documents of the storage's namespace in the forms the project
// document keeps them.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

class OpenIF;

CString GetCompilerSettingsDocument();
CString GetCompilerSwitchesDocument();

// The document read, then the project written. A document that does not parse, does not pass the
// schema or names what the project does not know changes nothing.
HRESULT SetCompilerSettings(OpenIF& scope, const CString& text);
HRESULT SetCompilerSwitches(OpenIF& scope, const CString& text);
