#pragma once
// The creation of a unit's protocol-handler facades belongs to the hardware interface, which builds the
// messages facade and creates the three facades through the unit's protocol handler. It registers its
// creator at start-up; until then no facade can be made and units without one answer as such.

#include <cstdint>

class CCO_HWUnit;
class CPhConfigTav_Facade;
class CPhExternalConfigTav_Facade;
class CPhIOAccessTav_Facade;

// Creates the unit's three facades (the external-configuration one may stay null); a unit result.
using HWUnitFacadeCreator = uint32_t (*)(CCO_HWUnit& unit, CPhConfigTav_Facade*& configuration,
                                         CPhIOAccessTav_Facade*& ioAccess,
                                         CPhExternalConfigTav_Facade*& externalConfig);

// Null returns to none.
void SetHWUnitFacadeCreator(HWUnitFacadeCreator creator);
