#pragma once
// The operations on the project as a whole and on its application folders: creating and opening a
// project, switching between offline, online and test mode, and creating and renaming folders.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"
#include "runtime/base/hresult.h"

#include <cstdint>
#include <string>
#include <vector>

class FileOrganizationUnit;
class MessageBucket;
class OpenIF;
class SimpleFolder;

// The one folder kind of the automation interface: the folders that group the applications.
inline constexpr int32_t OI_APPLICATIONFOLDER = 0;

// What these operations ask of the storage, the project model and the mode commands. The storage
// and the shell register it; until they do, no project can be created or opened (E_NOTIMPL), folders
// cannot be stored, and the mode stays offline.
class OIProjectServices {
public:
    virtual ~OIProjectServices();

    // Removes the templates whose project cannot be read or whose libraries are missing.
    virtual void FilterTemplates(std::vector<CString>& templates) = 0;
    // A project of that name in any environment, or of that GUID (a null GUID matches none).
    virtual HRESULT ProjectExists(const CString& name, const GUID& guid, bool& exists, CString& error) = 0;
    virtual HRESULT CreateProject(const CString& name, const CString& folder, const GUID& guid,
                                  const CString& templateName, CString& error) = 0;
    // By name, or by GUID when the name is empty; the project read becomes the loaded one.
    virtual HRESULT ReadProject(const CString& name, const GUID& guid, CString& error) = 0;
    // Resets the loaded project to its empty state.
    virtual void ReloadSystemParts() = 0;
    virtual HRESULT StoreNewFolder(FileOrganizationUnit* unit, bool applicationFolder, SimpleFolder* folder,
                                   CString& error) = 0;
    virtual HRESULT StoreFolderName(SimpleFolder* folder, FileOrganizationUnit* unit, bool applicationFolder,
                                    CString& error) = 0;

    // The mode commands and the mode are the shell's: by default the workplace stays offline, and
    // there is no output pane's "Messages" bucket.
    virtual void GoOnline() {}
    virtual void GoTestMode() {}
    virtual void StopTestMode() {}
    virtual void GoOffline() {}
    virtual bool IsOnline() { return false; }
    virtual bool IsSimulate() { return false; }
    virtual void UpdateMainWindowTitle() {}
    virtual MessageBucket* GetMessagesBucket() { return nullptr; }
};

void SetOIProjectServices(OIProjectServices* services);
OIProjectServices& GetOIProjectServices();

// NewProject (the directory is not used: the project goes below the default projects folder) and
// NewProjectInEnvironment after the shell made the environment current.
HRESULT NewProject(OpenIF* scope, const CString& name, const CString& directory, const CString& guidText,
                   const CString& templateName);
// OpenProject: a GUID text opens by GUID, any other text by name.
HRESULT OpenProject(OpenIF* scope, const CString& project);
HRESULT Online(OpenIF* scope, bool* isOnline, std::u16string* messages);
HRESULT TestMode(OpenIF* scope, bool* isTestMode, std::u16string* messages);
HRESULT Offline(OpenIF* scope, std::u16string* messages);

// The folder of the kind named by a GUID text or a dotted path of folder names below the root (empty:
// the root), and the unit that holds it; both null for another kind.
void ResolveFolderPath(int32_t kind, const CString& path, FileOrganizationUnit*& unit, SimpleFolder*& folder);
HRESULT NewFolder(OpenIF* scope, int32_t kind, const CString& name, const CString& parentPath,
                  const CString& guidText);
HRESULT RenameFolder(OpenIF* scope, int32_t kind, const CString& path, const CString& newName);
