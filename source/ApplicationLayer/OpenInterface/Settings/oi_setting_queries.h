#pragma once
// The settings an automation client reads: the scope's two switches, the folders, the product's
// version texts and mode, and the status tree of every controller's hardware.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

class OpenIF;
class XMLTextWriter;
struct OIVariant;
namespace CC_Objects {
class IHWUnit;
}

// GetSetting: "Reduced Check" and "Use Guids" compared with case, every other name without. On
// success the value holds the setting; an unknown name leaves it as it was (E_FAIL).
HRESULT GetSetting(OpenIF* scope, const CString& settingName, OIVariant* value);

// "Online", "TestMode" or "Offline".
CString GetSystemModeText();
// Neither online nor in test mode.
bool IsInOfflineMode();

// The "Controllers" document of every controller of the loaded project, without document header.
CString GetHWUnitStatusDocument();
