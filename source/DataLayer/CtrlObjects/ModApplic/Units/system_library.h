#pragma once
// The life of the system library: created empty at the project model's set-up, filled with the
// program's own types once every module is set up, deleted at the end of the program.

#include <cstdint>

// Creates the library "System" with its type container; nothing when it exists.
void CreateSystemLibrary();
// Fills it from the program: the types loaded from the program's documents, the system functions of
// the firmware table; then it counts as released and loaded completely.
void OpenSystemLibrary();
// Phase 3 deletes the system library; other phases leave it alone.
void SystemLibraryShutdown(int32_t phase);
