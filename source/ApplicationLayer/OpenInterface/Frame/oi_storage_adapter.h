#pragma once
// The storage as the open interface meets it: the environment check, the quiet mode and transaction
// of an automation client's operation, and the reservation of the units it changes.

namespace TavSourceCodeStorage {

// Registers the storage services with the open interface.
void RegisterOpenInterfaceStorage();

} // namespace TavSourceCodeStorage
