#pragma once
// The failure texts of the controller and hardware operations (language resources by identifier).

// The missing controller's text is the units' one.
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_texts.h"

#include <cstdint>

inline constexpr uint32_t kOIMsgControllerPrefix = 21022; // "Controller " before a missing one's name
inline constexpr uint32_t kOIMsgNoHWUnit = 21012;
inline constexpr uint32_t kOIMsgBadControllerName = 21033;
inline constexpr uint32_t kOIMsgBadSystemIdentity = 21039;
inline constexpr uint32_t kOIMsgBadHWType = 21068;
inline constexpr uint32_t kOIMsgHWUnitExists = 21070;
inline constexpr uint32_t kOIMsgHWTypeNotPlaceable = 21074;
inline constexpr uint32_t kOIMsgHWUnitNotCreated = 21075;
inline constexpr uint32_t kOIMsgPositionRefused = 21076;
inline constexpr uint32_t kOIMsgHWUnitLocked = 21077;
inline constexpr uint32_t kOIMsgNoRedundancy = 21087;
inline constexpr uint32_t kOIMsgBadSettingValue = 21090;
inline constexpr uint32_t kOIMsgHWUnitCreateCode = 21132;
inline constexpr uint32_t kOIMsgHWUnitNoAccess = 21144;      // before the unit's path
inline constexpr uint32_t kOIMsgHWUnitNoAccessAfter = 21145; // after it
inline constexpr uint32_t kOIMsgLoopCheckIdentity = 21146;
inline constexpr uint32_t kOIMsgSafetyKindMismatch = 21058;
inline constexpr uint32_t kOIMsgUndefinedHWType = 10116;
