#pragma once
// Start-up of the folders and of every folder and file setting: the working folder, the project
// folder, the log-files folder and the installation root decide the defaults of all the others.
// A folder that cannot be set up ends the process (with its message) through FatalExit.

#include <string>

// Called once by application initialisation; runs SetupFolders and returns 1.
int InitFolders();

// The whole start-up sequence; also redirects standard output into the session log.
void SetupFolders();

// Decides, creates and enters the working folder, setting BL_DEF_DIR and WorkingFolder; false (after
// its message) when it cannot be used.
bool SetWorkingFolder(std::string& folder);
// Decides and creates the project folder and sets ProjectFolder; false (after its message) when
// it cannot be used.
bool SetProjectFolder();

// The installation root from the running program's path.
bool GetInstallRoot(std::string& root);
// The same from a given program path.
bool GetInstallRootOf(const char* programPath, std::string& root);

// The defaults of every folder and file setting after the installation root.
void SetFolderDefaults();
