#pragma once
// The hardware-library elements of the open interface: HardwareLibraries below the project,
// HardwareLibrary, HardwareTypes and HardwareType (also the document of GetHardwareType).

#include "runtime/base/cstring.h"

#include <cstdint>

class HWLibraryUnit;
class HWType;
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
// The type's attributes; with full content its description and its files. Standalone: a new document
// in document mode.
void WriteHardwareType(XMLTextWriter& writer, const OIComponent& component, const HWType& type,
                       bool standalone);
