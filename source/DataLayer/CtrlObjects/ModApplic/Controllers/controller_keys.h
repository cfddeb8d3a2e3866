#pragma once
// Small tests and keys that the download, the project export, the distribution and the open interface
// ask of controllers and applications before they act.

#include <cstdint>

class ApplicationUnit;
class FileOrganizationUnit;

// The unit, or a unit below it (depth first in child order), is reserved by another user.
bool IsHWTreeReservedByOtherUser(void* unit);
// The ELF form of the PJW hash of a text, characters read as signed bytes.
uint32_t ElfHash(const char* text);
// The first unit of the list with the key's name (without regard to case) and version; null when none.
FileOrganizationUnit* FindNamedItemInList(const FileOrganizationUnit& key, const void* list);
// One of the application's controllers, in order up to the first missing one, is high-integrity.
bool HasHighIntegrityTarget(const ApplicationUnit& application);
// The simulation flag of the root module type; false without a root module.
bool GetRootModTypeSimulationFlag(const ApplicationUnit& application);
