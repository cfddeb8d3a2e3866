#pragma once
// Look-ups of hardware objects by the names and paths the open interface uses: hardware types in a
// library by GUID text or name, unit paths with names instead of positions, the swap of two units,
// and the access-variable entries of a controller.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

#include <cstdint>
#include <vector>

class CCO_HWUnit;
class HWLibraryUnit;
class HWType;

// The library (found by name, versioned or plain, or given), then the type by GUID when the text is
// one, else by name without regard to case. Null with code and message when either is missing.
HWType* FindHWTypeInLibraryByName(const CString& libraryName, const CString& typeText, CString& message,
                                  HRESULT& code);
HWType* FindHWTypeInLibrary(HWLibraryUnit* library, const CString& typeText, CString& message, HRESULT& code);

// Rewrites the items after the controller that name a unit ("&#46;" standing for a full stop in the
// name) into the unit's position below the items before it; digits and unknown names stay.
CString ResolveHWPathNamesToPositions(const CString& path);

// Unit A to B's position and B to A's, each with its variable connections moved to the other's
// address. 0, 1004 when either position does not take the other unit, or the first mapped failure
// of the two pastes.
int32_t SwapHardwareUnits(void* context, CCO_HWUnit* a, CCO_HWUnit* b);

// Appends the entries of the kind of the named controller's access variables; nothing when it has
// none.
void CollectAccessVariableEntries(const CString& controllerName, int32_t kind, std::vector<void*>& entries);
