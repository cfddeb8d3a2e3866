#pragma once
// What the engine's creations need of the project explorer's folder objects: the application folder
// of the model that a folder stands for, and the facts of a folder the storage creates. The folder
// tree's owner may register its own; by default they answer from the current project's folders.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"

class ApplicationFolder;
class SimpleFolder;

namespace TavSourceCodeStorage {

class IStorageFolderServices {
public:
    virtual ~IStorageFolderServices() = default;
    // Null when the folder is none of the project's application folders.
    virtual ApplicationFolder* GetApplicationFolder(SimpleFolder* folder) = 0;
    // The folder's name and identity and its parent's identity (zero below a unit's top folder);
    // false when the folder is not known.
    virtual bool GetFolderFacts(SimpleFolder* folder, CString& name, GUID& guid, GUID& parent) = 0;
};

// Null puts the default back (never null). Not owned.
void SetStorageFolderServices(IStorageFolderServices* services);
IStorageFolderServices* GetStorageFolderServices();

} // namespace TavSourceCodeStorage
