#pragma once
// What the operations on units ask of the source-code storage beyond the frame's services: the
// central storage's answers about library names, versions and use, and the writes that create,
// rename and store units at once. The storage registers its implementation at start-up; until it
// does, the central storage holds nothing and every write fails with E_NOTIMPL, so that no change is
// reported as stored when it was not.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"
#include "runtime/base/hresult.h"

#include <vector>

class CVersion;
class ControlSystem;
class FileOrganizationUnit;
class HWType;

// One library the central storage holds.
struct OIStoredLibrary {
    CString name;
    int32_t major = 1;
    int32_t minor = 0;
    int32_t revision = 0;
    GUID guid{};
};

class OIUnitStorage {
public:
    virtual ~OIUnitStorage();

    // ---- The central storage's answers; a failure's text in error ----
    virtual HRESULT LibraryNameExists(const CString& name, bool& exists, CString& error) = 0;
    virtual HRESULT LibraryNameAndVersionExists(const CString& name, const CVersion& version, bool& exists,
                                                CString& error) = 0;
    // In the hardware-library list when hardware is set.
    virtual HRESULT HasSeveralVersions(const CString& name, bool hardware, bool& several, CString& error) = 0;
    virtual HRESULT TypesInUse(FileOrganizationUnit* library, bool& inUse, CString& error) = 0;
    virtual HRESULT ListLibraries(std::vector<OIStoredLibrary>& libraries, CString& error) = 0;
    // The hardware libraries; a storage that keeps none lists none.
    virtual HRESULT ListHWLibraries(std::vector<OIStoredLibrary>& libraries, CString& error);
    // The storage runs without transactions of its own (a local project).
    virtual bool IsWithoutTransactions() = 0;

    // ---- Writes at once; a failure's code and text ----
    virtual HRESULT CreateLibrary(const CString& name, const CString& folder, const GUID& guid,
                                  const CVersion& version, bool hardware, CString& error) = 0;
    virtual HRESULT RenameUnitDocuments(FileOrganizationUnit* unit, const CString& oldName,
                                        const CVersion& oldVersion, CString& error) = 0;
    virtual HRESULT WriteUnitState(FileOrganizationUnit* unit, CString& error) = 0;
    // The unit's own document, without a transaction of its own.
    virtual HRESULT WriteUnit(FileOrganizationUnit* unit, CString& error) = 0;
    // The controller with the hardware units its hardware libraries changed.
    virtual HRESULT WriteRedefinedHWUnits(ControlSystem* controller, CString& error) = 0;
    // A new controller of the controller type (with the processor type when not null) made from its
    // template and stored; or one pasted from the central storage's copy, not yet stored. Without a
    // storage both are refused.
    virtual HRESULT CreateController(const CString& name, const CString& directory, const GUID& guid,
                                     HWType* type, HWType* processor, CString& error);
    virtual HRESULT PasteController(const CString& name, const GUID& guid, HWType* type, CString& error);
};

// The registered storage (not owned); null restores the built-in one.
void SetOIUnitStorage(OIUnitStorage* storage);
OIUnitStorage& GetOIUnitStorage();

// The open check of an application's or library's POU types after its library references changed.
// The build registers it; unset, nothing is checked.
struct OIUnitChangeHooks {
    void (*checkPOUTypes)(FileOrganizationUnit* unit) = nullptr;
};
void SetOIUnitChangeHooks(const OIUnitChangeHooks& hooks);
// The change reported to the project view.
void ReportOIUnitChange(FileOrganizationUnit* unit);
void CheckOIUnitPOUTypes(FileOrganizationUnit* unit);
