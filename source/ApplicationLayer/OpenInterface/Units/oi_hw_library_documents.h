#pragma once
// The hardware-library elements of the open interface: HardwareLibraries below the project,
// HardwareLibrary and HardwareTypes (each HardwareType written by its own element writer).

#include "runtime/base/cstring.h"

#include <cstdint>

class HWLibraryUnit;
class OIComponent;
class XMLTextWriter;

// Every hardware library of the project in list order (reservation states refreshed in one request);
// with a path the one its first item names (OpenIFError OI_E_DOESNTEXIST when none) with the rest.
void WriteHardwareLibraries(XMLTextWriter& writer, OIComponent& component, const CString& path,
                            int32_t depth);
// Empty path: the HardwareLibrary element, with its types while the depth allows; else the path must
// go on with "HardwareTypes" (OpenIFError OI_E_PATH otherwise).
void WriteHardwareLibrary(XMLTextWriter& writer, OIComponent& component, const CString& path, int32_t depth,
                          HWLibraryUnit& library);
// Every type of the library, or the one the rest path names (OpenIFError OI_E_DOESNTEXIST).
void WriteHardwareTypes(XMLTextWriter& writer, OIComponent& component, const CString& restPath,
                        HWLibraryUnit& library);
