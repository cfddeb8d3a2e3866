#pragma once
// The commands an automation client gives through "SetSetting": the scope's switches, maintenance
// of the central storage, diagnostics switches in system variables, file compression and the
// read-only user interface. Some commands are reachable only with an access code after their name,
// and some switch on only for a second code as value.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

class OpenIF;
struct OIVariant;

// Command names compared with case; the first equal one runs. Unknown: E_FAIL with text 21089; a
// value that does not convert: E_FAIL with text 21090; nothing changes in either case.
HRESULT SetSetting(OpenIF* scope, const CString& command, const OIVariant& value);

// The first switch on records an audit event and the time; switching off records one and clears it.
void SetDownloadAllowed(OpenIF& scope, bool on);
// Makes the user interface read-only for as long as some scope asks for it.
void SetGUIReadOnly(OpenIF& scope, bool on);

// Every hardware library of the project (empty name) or the one named marked internal and stored.
HRESULT SetAsInternalHWLibraries(OpenIF* scope, const CString& name);

// The output name of "CompressFileWithzwrite": "~.xml" dropped, "t_signals.xml" becomes "signalst",
// "t_nav.xml" becomes "nav"; empty for any other name.
CString CompressedFileName(const CString& fileName);
