#pragma once
// What the change operations share: where a type or instance keeps its reservation, the unit of a
// type, an instance of one kind by its path, and a storage failure made the operation's result.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

#include <cstdint>

class FileOrganizationUnit;
class OIComponent;
class ObjInst;
class ObjType;
class Reservable;

FileOrganizationUnit* OIUnitOfType(ObjType* type);
// A POU type's own reservation, else its unit's.
Reservable* OITypeReservationOwner(ObjType* type);
// The reservation of the type that holds the instance.
Reservable* OIInstanceReservationOwner(ObjInst* instance);
// The component keeps E_FAIL and the storage's text; the translated code is returned.
HRESULT OIStorageFailure(OIComponent& component, HRESULT storageCode, const CString& text);
// The instance of the lookup kind at the path; a missing one or one of another kind gives the path
// followed by the kind's text, OI_E_DOESNTEXIST.
ObjInst* OIFindInstanceOfKind(OIComponent& component, const CString& path, int32_t kind);
