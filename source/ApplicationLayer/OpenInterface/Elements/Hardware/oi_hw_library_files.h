#pragma once
// What the open interface tells of a hardware library beside its types: its state and the files it
// keeps (device-import, help and icon files).

#include "runtime/base/hresult.h"

class HWLibraryUnit;
class OpenIF;
class XMLTextWriter;

// The state word alone ("Open", "Closed" or "Released"), never a document.
HRESULT GetHardwareLibraryState(OpenIF* scope, HWLibraryUnit* library, XMLTextWriter& writer);
// HardwareLibraryFiles with the three collections; outside document mode only the collections.
HRESULT GetHardwareLibraryFiles(OpenIF* scope, HWLibraryUnit* library, XMLTextWriter& writer);
