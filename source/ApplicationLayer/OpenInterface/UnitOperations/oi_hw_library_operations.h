#pragma once
// The operations of the open interface on the contents of hardware libraries: hardware types deleted
// and copied, files of a library (help file, icons) and of a hardware type added and deleted, and a
// stored hardware library copied. Each runs its checks first; a file operation keeps the library's
// folder as it was when the copy fails.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

#include <cstdint>

class HWLibraryUnit;
class HWType;
class OpenIF;

// The kinds of a hardware library's own files.
inline constexpr int32_t OI_HELPFILE = 0;
inline constexpr int32_t OI_ICONFILE = 1;

// The kinds of a hardware type's files.
enum HardwareFileType : int32_t {
    HardwareFileType_Firmware = 0,
    HardwareFileType_Update = 1,
    HardwareFileType_FirmwareIdx = 2,
    HardwareFileType_PHTavrin = 3,
    HardwareFileType_PHController = 4,
    HardwareFileType_PHIdx = 5,
    HardwareFileType_Help = 6,
    HardwareFileType_FWFunctions = 7,
    HardwareFileType_CopyRoutines = 8,
};

// The library's type of that type identity, without regard to case; null when it has none.
HWType* FindHWTypeOfIdentifier(HWLibraryUnit& library, const CString& identifier);

// The library is the one the client named (null when none has that name). The type is named by its
// GUID text or by its name; one not loaded counts as deleted when the platform storage is attached.
HRESULT DeleteHardwareType(OpenIF* scope, HWLibraryUnit* library, const CString& hardwareTypeName);
// A name that matches no file changes nothing. The local file goes only after the library was written.
HRESULT DeleteHardwareLibraryFile(OpenIF* scope, HWLibraryUnit* library, int32_t typeOfFile,
                                  const CString& fileName);
// A help file replaces the library's one; an icon of a known name is updated in place.
HRESULT AddHardwareLibraryFile(OpenIF* scope, HWLibraryUnit* library, int32_t typeOfFile,
                               const CString& filePath, const CString& version);
// Only for an internal hardware library; firmware, update, protocol-handler and help files replace the
// type's one.
HRESULT AddHardwareTypeFile(OpenIF* scope, HWType* type, int32_t fileType, const CString& filePath,
                            const CString& version, const CString& buildVersion, const CString& buildDate,
                            const CString& fwName);
// The source is named with its version; the destination takes the version of a versioned name, else
// 1.0-0.
HRESULT CopyHardwareLibrary(OpenIF* scope, const CString& sourceHardwareLibraryName,
                            const CString& destinationHardwareLibraryName,
                            const CString& destinationHardwareLibraryGUID);
// The copy takes the new GUID and the source's files.
HRESULT CopyHardwareType(OpenIF* scope, HWLibraryUnit* source, const CString& sourceHardwareTypeGUID,
                         HWLibraryUnit* destination, const CString& destinationHardwareTypeGUID);
