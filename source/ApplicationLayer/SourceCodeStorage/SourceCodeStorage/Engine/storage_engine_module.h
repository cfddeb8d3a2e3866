#pragma once
// Start-up of the storage engine: the source-code schema the program carries (resource 701) is
// registered for the readers of stored documents, and the storage interface below learns what the
// engine does for it.

void InitSourceStorageEngine();

// The container readers, refreshers and writers the engine has (libraries, hardware libraries and
// applications) into their tables; the project's refresher and re-reader too (start-up does it).
void RegisterLibraryReadersAndWriters();

// The carried schema's text, for tests that validate documents against it.
const char* SourceCodeSchemaText();

// Whether the workplace is offline (the distribution's operating mode); reads run only then. Unset:
// always offline.
using StorageOfflineQuery = bool (*)();
void SetStorageOfflineQuery(StorageOfflineQuery query);
