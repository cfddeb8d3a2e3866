#pragma once
// The wizard components of the session, created on first use (inside the wizard modules only).

#include "source/DataLayer/cc_objects/Wizards/wizard_components.h"

namespace CC_Objects::wizards {

// The kept component, creating it first when there is none; on failure the status, and none kept.
HRESULT DeviceImportWizard(IDeviceImportWizard*& wizard);
HRESULT IEC61850Wizard(IIEC61850Wizard*& wizard);
// attempted tells whether a creation was tried in this call.
HRESULT EthernetIOWizard(IEthernetIOWizard*& wizard, bool& attempted);
void ReleaseIEC61850Wizard();

} // namespace CC_Objects::wizards
