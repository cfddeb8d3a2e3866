#pragma once
// The two tables of a controller family's basic hardware library, kept as the library files
// "CopyRoutines.xml" and "FirmwareFunctions.xml" in the central file store: imported into a library,
// extracted to its folder and loaded into its in-memory tables. An old file of that name on disk is
// never taken for the library's current table.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

class HWLibraryUnit;

// The readers of the two tables and the storage's write of a hardware library; the layers that own
// them register them. Without a reader no table is loaded (E_FAIL for a file that exists).
class IHWLibraryTableServices {
public:
    virtual ~IHWLibraryTableServices() = default;
    // The tables are typed-heap objects that answer the delete operation: the library deletes them.
    // A new copy-routine table from the file, or from the built-in table for an empty path; null when
    // it does not parse.
    virtual void* LoadCopyRoutines(const CString& path) = 0;
    // A new firmware-function table, filled from the file; ok tells whether the file loaded.
    virtual void* LoadFirmwareFunctions(const CString& path, bool& ok) = 0;
    // The storage's write of the library, without a transaction of its own.
    virtual HRESULT WriteHWLibrary(HWLibraryUnit& library) = 0;
};
void SetHWLibraryTableServices(IHWLibraryTableServices* services);

namespace HWLibraryTables {

// Copies the source file (when one is given) into the library's folder, rewrites it through the file
// layer, stores it in the central file store and writes the library; the last status.
HRESULT AddCopyRoutines(HWLibraryUnit& library, const CString& sourcePath);
HRESULT AddFirmwareFunctions(HWLibraryUnit& library, const CString& sourcePath);
// From the central file store to the library's folder; libraries below version 6.1-0 carry no
// copy-routine file (0). A stale file that cannot be removed after a failed extraction stops the
// program.
HRESULT ExtractCopyRoutines(HWLibraryUnit& library);
HRESULT ExtractFirmwareFunctions(HWLibraryUnit& library);
// Only the basic library has a copy-routine table: from its file, else the built-in table; a file
// that does not parse leaves none (E_FAIL).
HRESULT LoadCopyRoutines(HWLibraryUnit& library);
// A table only when the file exists; E_FAIL (the table kept) when it does not load.
HRESULT LoadFirmwareFunctions(HWLibraryUnit& library);

} // namespace HWLibraryTables
