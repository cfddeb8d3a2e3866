#pragma once
// Rearranging the project's application folders and creating applications in them: a folder moved
// below another, an application moved to another folder, a new application from a template.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

#include <cstdint>

class OpenIF;

// The destination is a folder path below the root (empty: the root) or a folder's GUID text.
HRESULT MoveFolder(OpenIF* scope, int32_t typeOfFolder, const CString& folderPath,
                   const CString& destinationFolderPath);
// The application named by the last dotted item of objectName (or by its GUID text).
HRESULT MoveFolderObject(OpenIF* scope, int32_t typeOfFolder, const CString& objectName,
                         const CString& destinationFolderPath);
// "Folder.Sub.Name": the application Name in folder Sub below Folder; the directory argument is not
// used (applications go into the project's directory); an empty or malformed GUID text lets the
// storage make a new identity.
HRESULT NewApplication(OpenIF* scope, const CString& applicationName, const CString& directoryPath,
                       const CString& guidText, const CString& templateName);
