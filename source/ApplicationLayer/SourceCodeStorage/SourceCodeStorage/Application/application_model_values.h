#pragma once
// The values of an application that the document carries but the model keeps in other objects:
// the root module instance's task, the root module type's flags, the stored paths of library
// references and the unit's lists of separately stored types.

#include "runtime/base/cstring.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Application/application_records.h"

class ApplicationUnit;
class LibraryRef;
class SourceCodeUnit;

namespace TavSourceCodeStorage {

// "qualifier.name" of the root module instance's task, the name alone without a qualifier; empty
// when it runs with none.
CString GetTaskConnection(const ApplicationUnit& application);
// Splits at the first full stop; an empty text clears the task.
void SetTaskConnection(ApplicationUnit& application, const CString& text);

// The path a unit stores for a library reference: for a resolved library the library's folder
// relative to the unit's (unless either lies in the internal library folder), else the reference's.
CString GetLibraryPathFor(const LibraryRef& reference, const SourceCodeUnit& unit);

// The unit's types of one kind in its order, built-in types left out, as references; for diagrams
// and programs the single types of the root module type's instances.
void CollectTypeReferences(const ApplicationUnit& application, SourceBlockList list, TypeReferenceList& out);

} // namespace TavSourceCodeStorage
