#pragma once
// Start-up and shut-down of the storage back end: its trace setting, and the central storage the
// setting Tav_StorageConnection names ("sqlite:" and a database file, "folder:" and a folder, or
// "postgres:" and the connection to a team's database server; unset, the database
// "CentralStorage.db" in the projects folder).

#include <cstdint>

inline constexpr char kStorageConnectionSetting[] = "Tav_StorageConnection";
inline constexpr char kDefaultStorageFile[] = "CentralStorage.db";

void InitStorageModule();
// Defines the system variable SourceDebugPrintout and returns its live value.
int32_t* InitStorageTrace();
// Phase 3 ends the platform storage's session and stops the file queue's worker.
void ShutdownStorageModule(int32_t phase);
