#pragma once
// The program's call-back slots: every setter of a hook, call-back interface or service registry that
// a lower layer offers for a higher one to fill notes here whether its slot now holds an
// implementation. Start-up fills them module by module; a test of the started program reads the
// ledger to tell the slots that are filled from those that still wait for their subsystem.

#include <string>
#include <utility>
#include <vector>

// The slot is named by its setter ("SetControllerModelServices").
void NoteHookSlot(const char* slot, bool filled);

// Every slot noted so far with its last state, by name.
std::vector<std::pair<std::string, bool>> NotedHookSlots();
