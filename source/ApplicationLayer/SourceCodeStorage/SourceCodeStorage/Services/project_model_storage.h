#pragma once
// The project model's removals, copies and renames reach the project storage through the public
// storage interface and the storage services' transactions.
// The system library named by its folder setting is read through the same storage.

void RegisterProjectModelStorage();
