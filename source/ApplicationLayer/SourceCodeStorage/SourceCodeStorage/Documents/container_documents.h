#pragma once
// How the storage addresses and names the document of a container (project, application, controller,
// library, hardware library): the record the storage interface reads and writes it by, and the name
// and place that messages give it.

#include "runtime/base/cstring.h"

struct ContainerDocument;
class FileOrganizationUnit;

namespace TavSourceCodeStorage {

// The unit's record for the storage interface.
ContainerDocument DescribeContainer(FileOrganizationUnit* unit);

// The name (a library's and a hardware library's with their version) and the location: the identity
// text while the documents live in the central storage, else the file name with the kind's extension.
// writing asks about the storage the document goes to, else about the one it comes from.
void IdentifyContainer(FileOrganizationUnit* unit, bool writing, CString& name, CString& location);

} // namespace TavSourceCodeStorage
