#pragma once
// The reference lists that source-code containers share: the connected libraries and the
// separately stored types of one kind, written in the document's form and read leniently.

#include "runtime/system/xml/xml_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Application/application_records.h"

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

} // namespace TavSourceCodeStorage
