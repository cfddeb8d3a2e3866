#pragma once
// What the insert, delete and hardware-library operations ask of the storage engine at once: stored
// units brought into the project, stored objects deleted, units and hardware types written again, a
// stored hardware library copied, and the central storage's library lists and hardware-type users.
// The open interface registers the engine's implementation at start-up; the built-in one stands for
// "no storage engine": nothing can be inserted, listed, deleted or written (E_NOTIMPL with a text),
// so that no change is reported as stored when it was not, and no stored unit uses a hardware type.
//
// Each call returns the storage's own code with its text; MapStorageError makes it an open-interface
// result.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"
#include "runtime/base/hresult.h"

#include <vector>

class ControlSystem;
class CVersion;
class FileOrganizationUnit;
class HWLibraryUnit;
class HWType;
class ObjType;
class SimpleFolder;

class OIStorageCalls {
public:
    virtual ~OIStorageCalls();

    // ---- Stored units joining the loaded project (the storage reads them and rewrites the project) ----
    virtual HRESULT InsertApplication(const CString& folder, const GUID& guid, CString& error) = 0;
    virtual HRESULT InsertController(const CString& folder, const GUID& guid, CString& error) = 0;
    // A hardware library is read and the project refreshed after it.
    virtual HRESULT InsertLibrary(const CString& name, const CString& folder, const GUID& guid,
                                  const CVersion& version, bool hardware, CString& error) = 0;
    // The stored type of the type's GUID read into it (programs, diagrams and single control modules
    // by their single types).
    virtual HRESULT ReadType(ObjType* type, CString& error) = 0;
    // The type read again where the storage holds a newer state, its instances with it: the instance
    // part of a single control module lives in its parent's document.
    virtual HRESULT RefreshStoredInstances(ObjType* parent, CString& error) = 0;
    // The central storage's libraries (hardware libraries): versioned names and GUID texts, in step.
    virtual HRESULT ListStoredLibraries(bool hardware, std::vector<CString>& names,
                                        std::vector<CString>& guids, CString& error) = 0;

    // ---- Deleting stored objects ----
    virtual HRESULT DeleteHWLibrary(HWLibraryUnit* library, CString& error) = 0;
    virtual HRESULT DeleteHWType(HWType* type, CString& error) = 0;
    virtual HRESULT DeleteFolder(SimpleFolder* folder, FileOrganizationUnit* unit, CString& error) = 0;
    // A stored unit of another project or controller uses the hardware type.
    virtual HRESULT IsHWTypeUsed(const GUID& type, bool& used, CString& error) = 0;

    // ---- Writing at once, inside the caller's transaction ----
    virtual HRESULT WriteController(ControlSystem* controller, CString& error) = 0;
    virtual HRESULT WriteHWLibrary(HWLibraryUnit* library, CString& error) = 0;
    virtual HRESULT WriteHWType(HWType* type, CString& error) = 0;
    // The library's changed hardware types.
    virtual HRESULT WriteHWTypes(HWLibraryUnit* library, CString& error) = 0;
    // The stored library copied under the name, GUID and version.
    virtual HRESULT CopyHWLibrary(HWLibraryUnit* library, const CString& name, const GUID& guid,
                                  const CVersion& version, CString& error) = 0;
};

// The registered calls (not owned); null restores the built-in ones.
void SetOIStorageCalls(OIStorageCalls* calls);
OIStorageCalls& GetOIStorageCalls();

namespace TavSourceCodeStorage {
// Registers the calls over the storage engine's raw interface.
void RegisterOpenInterfaceStorageCalls();
} // namespace TavSourceCodeStorage
