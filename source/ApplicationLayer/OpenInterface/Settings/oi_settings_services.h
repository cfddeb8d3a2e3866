#pragma once
// What the settings commands, the folder moves, new applications and the loop-check download ask of
// the subsystems around the open interface that are not built yet: the source-code storage's
// maintenance operations (refresh, exports, deletions in the central storage, the change table, the
// project write, folder moves, new applications), the distribution (download configuration, the
// loop-check download), the navigation file, the audit trail and the user interface's modal state.
// They register their implementation; the built-in one refuses every operation that would need them
// with E_NOTIMPL and a text that says what is missing, so that nothing is reported done that was not.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"
#include "runtime/base/hresult.h"

#include <cstdint>

class ControlSystem;
class CVersion;
class FileOrganizationUnit;
class HWLibraryUnit;
class SimpleFolder;

class OISettingsServices {
public:
    virtual ~OISettingsServices();

    // ---- The source-code storage; a failure's code and text ----
    // The loaded project brought up to date from the storage.
    virtual HRESULT RefreshProject(CString& error) = 0;
    // One unit brought up to date from the storage.
    virtual HRESULT RefreshUnit(FileOrganizationUnit* unit, CString& error) = 0;
    // Every library (hardware library) of the project whose internal mark equals internal, into the
    // folder; highIntegrity off leaves out the basic high-integrity hardware libraries.
    virtual HRESULT ExportLibraries(const CString& folder, bool internal, CString& error) = 0;
    virtual HRESULT ExportHWLibraries(const CString& folder, bool internal, bool highIntegrity,
                                      CString& error) = 0;
    // The hardware library brought up to date and, when not yet internal, marked internal and written.
    virtual HRESULT MarkHWLibraryInternal(HWLibraryUnit* library, CString& error) = 0;
    // A unit of the kind ("Project", "Library", "HWLibrary") deleted from the central storage.
    virtual HRESULT DeleteCentralUnit(const char* kind, const CString& name, CString& error) = 0;
    // The entity tracker writes out its table of changed entities.
    virtual HRESULT DumpDirtyTable(const CString& text, CString& error) = 0;
    // The project written in a transaction of its own.
    virtual HRESULT WriteProjectInTransaction(CString& error) = 0;
    // The project written inside whatever transaction is open.
    virtual HRESULT WriteProject(CString& error) = 0;
    // A folder of the application-folder type (folder set) or an application (folder off) moved to
    // the destination folder's GUID.
    virtual HRESULT MoveFolderItem(FileOrganizationUnit* unit, bool folder, const GUID& item,
                                   const CString& name, const GUID& destination, CString& error) = 0;
    // Whether the central storage holds a unit of that name.
    virtual HRESULT UnitNameStored(const CString& name, bool& stored, CString& error) = 0;
    // A new application from the template, in the folder; the null GUID makes a new identity.
    virtual HRESULT NewApplication(const CString& name, const CVersion& version, const CString& directory,
                                   const GUID& guid, const CString& templateName, SimpleFolder* folder,
                                   CString& error) = 0;

    // ---- The distribution and the navigation ----
    // The download configuration reads the document in its own format; its outcome is not reported.
    virtual void ApplyDownloadConfiguration(const CString& document) = 0;
    // The controller selected for the loop check, downloaded and taken online.
    virtual HRESULT DownloadLoopCheckController(ControlSystem* controller, CString& error) = 0;
    // Unsaved editor changes settled, then the controller's navigation file created.
    virtual HRESULT CreateNavigationFile(ControlSystem* controller, CString& error) = 0;

    // ---- Audit trail and user interface ----
    // One event of the kind with its parameter list document.
    virtual void RecordAuditEvent(int32_t kind, const CString& parameters) = 0;
    // The user interface shows a modal dialog.
    virtual bool IsModalDialogStateActive() = 0;
    virtual void MinimizeProjectExplorer() = 0;
};

// The built-in services, for a registered part to leave what it does not serve to.
OISettingsServices& BuiltInOISettingsServices();
// The registered services (not owned); null restores the built-in ones.
void SetOISettingsServices(OISettingsServices* services);
OISettingsServices& GetOISettingsServices();
