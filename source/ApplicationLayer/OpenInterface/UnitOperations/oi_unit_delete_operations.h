#pragma once
// The delete operations of the open interface for the project's units, its application folders and
// the tasks of a controller. Every check runs before anything changes; units go through the project's
// own deletes with dialogs suppressed. A unit that is not loaded but may be stored counts as deleted
// when the platform storage is attached (an application's connections are dropped all the same).

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

#include <cstdint>

class OpenIF;

// The last dotted item of the name is the application.
HRESULT DeleteApplication(OpenIF* scope, const CString& applicationName);
HRESULT DeleteController(OpenIF* scope, const CString& controllerName);
// A library still used by other units is refused.
HRESULT DeleteLibrary(OpenIF* scope, const CString& libraryName);
// A hardware library whose types a controller's hardware uses is refused; otherwise its stored
// documents are deleted and it leaves the project, also when the storage failed.
HRESULT DeleteHardwareLibrary(OpenIF* scope, const CString& hardwareLibraryName);
// The folder's applications (with those of every sub-folder) are deleted first; the folder leaves the
// model also when its stored form could not be deleted.
HRESULT DeleteFolder(OpenIF* scope, int32_t typeOfFolder, const CString& folderPath);
// "Controller.Task".
HRESULT DeleteTask(OpenIF* scope, const CString& taskPath);
