#pragma once
// Downloading the project's loop-check controller and taking it online for an automation client,
// and the small queries the automation server and the other workers share.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

#include <string>

class OpenIF;
class POUType;

// The last loop-check controller in project order is downloaded and taken online; isOnline (may be
// null) tells whether the system is online afterwards, messages receives the output's messages.
HRESULT LoopCheckDownloadAndGoOnline(OpenIF* scope, bool* isOnline, std::u16string* messages);

// A parameter, variable, global or external variable of the type has the name.
bool HasDeclarationNamed(const POUType& type, const CString& name);
// A platform storage holds the project.
bool IsPlatformStorageAttached();
