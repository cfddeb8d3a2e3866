#pragma once
// Tests only: the program's own start-up, in this process, as its main routine runs it up to the main
// loop (the application object, its instance initialisation and every module's initialisation), in
// scratch folders of its own. One start per process: a test executable that needs it starts it once,
// before its tests.

#include <string>

namespace started_program {

// The scratch folders (working folder, user settings, lock files) lie under the returned root: `root`
// when given (a later session of the same user and workplace finds what an earlier one left there),
// else a new folder. The central storage is the SQLite file in the projects folder unless
// `storageConnection` names another (the setting Tav_StorageConnection). Fails the process with a
// message when the start fails.
const std::string& Start(const std::string& storageConnection = std::string(),
                         const std::string& root = std::string());

// The root of the scratch folders; empty before Start.
const std::string& Root();

} // namespace started_program
