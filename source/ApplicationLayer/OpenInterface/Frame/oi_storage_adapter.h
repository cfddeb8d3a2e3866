#pragma once
// The storage as the open interface meets it: the environment check, the quiet mode and transaction
// of an automation client's operation, and the reservation of the units it changes.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

class OIProjectServices;
class OISettingsServices;
class OIStoredUnits;
class OIUnitStorage;

namespace TavSourceCodeStorage {

// Registers the storage's services, its stored units, its unit writes, its project services and its
// part of the settings services with the open interface.
void RegisterOpenInterfaceStorage();

// The storage's sides, each registered by RegisterOpenInterfaceStorage.
OIStoredUnits& StoredUnitsForOpenInterface();
OIUnitStorage& UnitStorageForOpenInterface();
OIProjectServices& ProjectServicesForOpenInterface();
OISettingsServices& SettingsServicesForOpenInterface();

// A failed storage call keeps its code; the text is the storage's last error.
HRESULT StorageResultWithText(HRESULT result, CString& error);

} // namespace TavSourceCodeStorage
