#pragma once
// The application's handling of project files by name: the recent-file list and opening a project
// named on the command line, in a shell request or in the list.

#include <memory>

class CRecentFileList;

// The list as start-up makes it: five entries "File1" to "File5" in the section "Recent File List",
// read from the user's profile.
std::unique_ptr<CRecentFileList> CreateRecentProjectList();

// The name merged with the project folder (an absolute name stays as it is); when that file exists it
// goes to the front of the list, and the list is written to the profile at once. Nothing without a list.
void AddToRecentProjects(CRecentFileList* list, const char* fileName);
// Removes every entry equal to the name, ignoring case.
void RemoveFromRecentProjects(CRecentFileList* list, const char* fileName);

// Looks for the name in the working folder (BL_DEF_DIR), then as given. Null when it exists in
// neither place; otherwise opens the project when the workplace is offline and not busy, and returns
// the name, opened or not.
const char* OpenProjectFile(const char* fileName);
