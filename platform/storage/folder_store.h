#pragma once
// The simplest central storage: a folder on disk. Each document's text is a file of its own (its
// UTF-16 text, named by its identity and revision) and one catalogue file lists what is stored. A
// transaction holds the folder's lock file; its commit writes the new catalogue beside the old one
// and renames it into place, so that readers, who take no lock, and a process that dies at any
// moment see either the old or the new state. Files left behind by a dead writer are removed when
// the folder is opened next.

#include "platform/storage/ny_storage.h"

#include <string>

// Opens the folder (creating it when missing). Waits up to busyMs for another writer.
// The session works for who (this machine and the login name when empty).
HRESULT OpenFolderStorage(const std::string& folder, uint32_t busyMs, INyStorage** storage);
HRESULT OpenFolderStorage(const std::string& folder, uint32_t busyMs, const NyWorkplace& who,
                          INyStorage** storage);
