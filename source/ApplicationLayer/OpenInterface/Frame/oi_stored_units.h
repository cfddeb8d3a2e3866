#pragma once
// What the change operations ask of the source-code storage about stored units: whether a platform
// storage is attached, whether a stored unit refers to a type, and the deletes and writes that follow
// a change of the model at once. The storage registers its implementation; the built-in one stands
// for "no platform storage": nothing stored refers to anything and there is nothing to delete.
//
// A storage failure comes back as the storage's own code with its text; MapStorageError makes it an
// open-interface result.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

#include <cstdint>
#include <vector>

class FileOrganizationUnit;
class ObjInst;
class ObjType;

class OIStoredUnits {
public:
    virtual ~OIStoredUnits();
    virtual bool IsAttached() = 0;
    // The type has users among the loaded types, or a stored unit refers to its GUID.
    virtual bool IsTypeInUse(ObjType* type) = 0;
    // The type's document removed and its owning unit rewritten, in one storage transaction.
    virtual HRESULT DeleteStoredType(ObjType* type, CString& errorText) = 0;
    // The same for a stored instance of the instance kind (control module, diagram, program).
    virtual HRESULT DeleteStoredInstance(ObjInst* instance, int32_t kind, CString& errorText) = 0;
    // The unit's document written again, inside the caller's transaction.
    virtual HRESULT WriteStoredUnit(FileOrganizationUnit* unit, CString& errorText) = 0;
    // The application's document written again after the order of its diagrams changed.
    virtual HRESULT WriteDiagramOrder(FileOrganizationUnit* application, CString& errorText) = 0;
    // A library type has stored users that are not among its loaded instances.
    virtual HRESULT IsTypeUsedElsewhere(ObjType* type, bool& used, CString& errorText) = 0;
    // The type's stored document moved from its old name to the type's present one.
    virtual HRESULT RenameStoredType(ObjType* type, const CString& oldName, CString& errorText) = 0;
    // The type's document written again (a type that holds a renamed instance).
    virtual HRESULT WriteStoredType(ObjType* type, CString& errorText) = 0;

    // The storage's type change tracker around a change that binds types again: started before the
    // change, then finished (what it recorded is written) or cancelled. A failed finish returns the
    // tracker's code with its text. Without a platform storage nothing is tracked.
    virtual void StartTypeTracking();
    virtual HRESULT FinishTypeTracking(CString& errorText);
    virtual void CancelTypeTracking();
    // The named controllers read again from their stored documents, and the named controllers and
    // hardware units written (names as the hardware references list them).
    virtual HRESULT RefreshControllers(const std::vector<CString>& names, CString& errorText);
    virtual HRESULT WriteReferencedUnits(const std::vector<CString>& names, CString& errorText);
};

// The registered implementation (not owned); null restores the built-in one.
void SetOIStoredUnits(OIStoredUnits* storedUnits);
OIStoredUnits& GetOIStoredUnits();
