#pragma once
// What the refreshers of libraries and applications share: pairing a stored list of references with
// the unit's own by identity, and the model changes a refresh makes (types deleted or renamed with
// their instances detached, library references reconciled, references to a renamed library updated).

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Application/application_records.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/container_references.h"

#include <cstdint>

class FileOrganizationUnit;
class ObjType;
class Project;
class SourceCodeUnit;

namespace TavSourceCodeStorage {

// Same length and pairwise equal in order: identifiers exactly, identities in all 16 bytes.
bool SameTypeReferences(const TypeReferenceList& stored, const TypeReferenceList& loaded);

// The stored references against the loaded ones: what the unit holds and the storage no longer lists,
// what the storage lists and the unit lacks, and the pairs whose names differ beyond letter case.
struct TypeListChanges {
    TypeReferenceList removed;
    TypeReferenceList renamed; // with the stored names
    TypeReferenceList added;
};
TypeListChanges PairTypeReferences(const TypeReferenceList& stored, const TypeReferenceList& loaded);

// Every instance bound to the type is bound to its kind's placeholder instead; their owners are
// marked changed.
void DetachInstances(ObjType& type);
// A type deleted in the storage leaves the unit; a built-in type stays. Its instances are detached.
void DeleteRefreshedType(ObjType* type);
// A type renamed in the storage takes the stored name; its instances are detached.
void RenameRefreshedType(ObjType* type, const char* name);

// The stored library references against the unit's: references no longer stored are deleted, changed
// ones bound again under the stored name and version, new ones added. True when the unit changed;
// the connection collects what rewriting and the missing libraries need.
bool ReconcileConnectedLibraries(SourceCodeUnit& unit, UnitReferenceList stored, UnitReferenceList loaded,
                                 LibraryConnection& connection);

// The same reconciliation as a refresher's step: the connection's findings are added to the reader's
// rewrite-needed flag and missing libraries.
bool RefreshConnectedLibraries(SourceCodeUnit& unit, UnitReferenceList stored, UnitReferenceList loaded,
                               uint8_t& rewriteNeeded, UnitReferenceList& unresolved);

// The stored identity and state given to the unit when they differ from the loaded ones; true then.
bool ApplyChangedAccess(FileOrganizationUnit& unit, const AccessRecord& stored, const AccessRecord& loaded);

// Every library reference of the project's applications and libraries to (old name, old version)
// takes the new name and version.
void RenameLibraryReferences(Project& project, const CString& oldName, const CVersion& oldVersion,
                             const CString& newName, const CVersion& newVersion);

} // namespace TavSourceCodeStorage
