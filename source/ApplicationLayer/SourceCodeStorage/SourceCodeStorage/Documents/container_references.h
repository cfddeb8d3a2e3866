#pragma once
// The reference lists that source-code containers share: the connected libraries and the
// separately stored types of one kind, written in the document's form and read leniently.

#include "runtime/system/xml/xml_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Application/application_records.h"

class CMType;
class SourceCodeUnit;
class XMLTextWriter;

namespace TavSourceCodeStorage {

// <ConnectedLibraries> with one <ConnectedLibrary Name Major.. Guid FilePath/> per entry; a zero
// identity is written as an empty text.
void WriteConnectedLibraryList(XMLTextWriter& writer, const UnitReferenceList& libraries);
// Every child node gives one entry, whatever its name; false when any attribute was missing. A null
// element leaves the list as it is.
bool ReadConnectedLibraryList(const XMLNode& element, UnitReferenceList& libraries);

// The list element of one kind with a reference per type: Name is the type's name, "." and the
// kind's extension, Guid its identity in upper case.
void WriteTypeReferenceList(XMLTextWriter& writer, SourceBlockList list, const TypeReferenceList& references);
// Every child node gives one reference: the name without its last dotted part, blank-padded, and the
// identity; false when any attribute was missing or unreadable. A null element leaves the list.
bool ReadTypeReferenceList(const XMLNode& element, TypeReferenceList& references);

// The storage's listing of one kind of type (data, function block, control module or diagram types,
// diagrams, programs) under the unit, as references in the storage's order. A failure of the listing
// raises the storage's error (23001) with the listing's name after its message.
void ListStoredTypeReferences(SourceBlockList list, const GUID& unit, TypeReferenceList& references);

// ---- Between the references and the model ----

// One entry per library reference of the unit, in its order: a reference resolved to a library of the
// project gives that library's identity, and the path the unit stores for it.
void CollectConnectedLibraries(const SourceCodeUnit& unit, UnitReferenceList& libraries);

// What connecting a unit's stored library references found: the document should be written again
// (a resolved library's name or version differs from its entry), and the entries of libraries not
// loaded in the project.
struct LibraryConnection {
    bool rewriteNeeded = false;
    UnitReferenceList unresolved;
};
// A new reference per entry into the unit (its path joined to the unit's folder), resolved where the
// project holds the library.
void ConnectLibraryReferences(SourceCodeUnit& unit, const UnitReferenceList& entries,
                              LibraryConnection& result);

// A control module type read from a container gets a new, empty picture of the diagram editor (none
// without an editor).
void AttachNewControlModulePicture(CMType& type);

// ---- Identity and state, and protected passwords ----

// AccessInfo's Guid and State ("Open", "Closed", "Released"; any other text is Open); false when
// either is missing or the GUID unreadable.
bool ReadAccessRecord(const XMLNode& element, AccessRecord& access);

// EncPassword when the document itself specifies it, else the plain Password of an older system into
// plain; false when that is missing. The schema gives EncPassword a default, so that an element
// without it in the attribute map comes from a document that was not completed from the schema: the
// document model's failure E_POINTER, raised under method.
bool ReadAdminPassword(const XMLNode& element, const char* method, CString& encPassword, CString& plain);

} // namespace TavSourceCodeStorage
