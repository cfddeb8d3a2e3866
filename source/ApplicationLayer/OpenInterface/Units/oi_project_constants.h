#pragma once
// The ProjectConstants document of the project (its overrides) or of one library (its values),
// written and read in one place: the Get operations write the model's constants, the Set operations
// replace them as a whole from a document, leaving them as they were when any constant is faulty.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

#include <string>

class LibraryUnit;
class MessageBucket;
class OIComponent;
class OpenIF;
class ProjConstEditNode;
class XMLTextWriter;
namespace platform::xml {
class Node;
}

// GetProjectConstants: the project's document.
HRESULT GetProjectConstants(OpenIF* scope, XMLTextWriter& writer);
// GetLibraryProjectConstants by a plain or versioned name, and the storage's entry with the library.
HRESULT GetLibraryProjectConstants(OpenIF* scope, const CString& libraryName, XMLTextWriter& writer);
HRESULT GetLibraryProjectConstants(OpenIF* scope, LibraryUnit* library, XMLTextWriter& writer);

// SetProjectConstants: outside the storage's form the project must be reserved for the change and
// the user allowed; messages receives the message document once the reader ran.
HRESULT SetProjectConstants(OpenIF* scope, const CString& constants, std::u16string* messages);
// SetLibraryProjectConstants by name, and the storage's entry with the library.
HRESULT SetLibraryProjectConstants(OpenIF* scope, const CString& libraryName, const CString& constants,
                                   std::u16string* messages);
HRESULT SetLibraryProjectConstants(OpenIF* scope, LibraryUnit* library, const CString& constants,
                                   std::u16string* messages);

// Parses, reads, checks and applies the document to the library's constants (null: the project's).
// Faulty constants change none and are listed in the bucket (S_OK); a document that does not parse
// or has another root changes nothing (OI_E_XML).
HRESULT ReadProjectConstants(OIComponent& component, const CString& text, LibraryUnit* library,
                             MessageBucket& bucket, bool useGuids, bool saveDates);
// One list of ProjectConstant siblings from the node on into the entry and the entries appended
// after it; a group's list recursively.
void ReadProjectConstantList(const platform::xml::Node& first, ProjConstEditNode* entry, bool saveDates);
