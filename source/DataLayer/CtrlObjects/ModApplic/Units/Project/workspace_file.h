#pragma once
// The workspace file beside the stored project: the workspace's syntax version and save date, the
// names of the project's units as the model holds them when the file is written, and the user's window
// layout, which the window layer and the online POU editor write and restore themselves. Written when
// the project is closed, read when a project has been opened. Written and read with the compiler's
// code-text writer and scanner (the model's hooks).

#include "runtime/base/cstring.h"

#include <cstdint>
#include <string>

class IModelTextWriter;
class ModelScan;

// The layers the workspace file reaches: the window layer (its layout sections in the file and in the
// registry, the windows and the main window title), the online POU editor, the project explorer, the
// control-module diagram editor, the build and the storage. Until they register, there is no layout
// to write; a layout section read is passed over.
class IWorkspaceLayoutServices {
public:
    virtual ~IWorkspaceLayoutServices() = default;
    // Deletes the window layer's registry sections 0 to 13 but 6 under the project's key.
    virtual void DeleteLayoutSections(const CString& /*projectKey*/) {}
    virtual void WriteScreen(IModelTextWriter&) {}
    // True when a section was written.
    virtual bool WriteWindows(IModelTextWriter&) { return false; }
    virtual void WritePOUEditorsOnline(IModelTextWriter&) {}
    // Each reads the item that follows its section's name.
    virtual void RestoreScreen(ModelScan& scan);
    virtual void RestoreWindows(ModelScan& scan);
    virtual void RestorePOUEditorsOnline(ModelScan& scan);
    virtual void EndObjectEditing() {}
    // The project's table of 1000 build entries.
    virtual void ResetBuildEntries() {}
    virtual void RefreshExplorer() {}
    virtual void UpdateMainWindowTitle() {}
    // Event 121 to all legacy windows.
    virtual void RefreshWindows() {}
    // The storage is upgrading a project of an older version.
    virtual bool IsUpgradingProject() { return false; }
};
void SetWorkspaceLayoutServices(IWorkspaceLayoutServices* services);

// The header, the unit lists and the layout sections into the open output.
void WriteWorkspaceDescription(IModelTextWriter& writer);
// One unit list: a line of the kind word and the name for each unit, in list order.
void WriteWorkspaceUnitList(IModelTextWriter& writer, const char* kind, const void* list);
// The workspace unit's file; false when it could not be written.
bool WriteWorkspaceFile();
// Names the workspace unit after the current project and restores the layout sections of its file.
void ReadWorkspaceFile();
// Restores the layout sections of a workspace text; everything else is passed over.
void RestoreWorkspaceText(const std::string& text);
// Called by the storage after a project was read.
void ProjectOpened(bool noLayout);
// A larger major, or the same major and a larger minor, than the workspace syntax version the model
// holds; -1 stands for 3.
bool IsNewerThanCurrentVersion(int32_t major, int32_t minor);
// The path of the workspace unit's file; empty while the unit has no name.
CString GetWorkspaceFilePath();
