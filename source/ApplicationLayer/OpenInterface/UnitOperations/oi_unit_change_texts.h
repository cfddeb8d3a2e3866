#pragma once
// Resource numbers of the texts that inserting, deleting and connecting units and hardware-library
// objects give (those the frame and the unit operations name already are not repeated).

#include <cstdint>

inline constexpr uint32_t kOIMsgNoUnitName = 21031; // an empty application name
inline constexpr uint32_t kOIMsgApplicationNotDeleted = 21047;
inline constexpr uint32_t kOIMsgControllerNotDeleted = 21050;
inline constexpr uint32_t kOIMsgLibraryListFailed = 21051;
inline constexpr uint32_t kOIMsgLibraryNotDeleted = 21053;
inline constexpr uint32_t kOIMsgControllerExists = 21072;
inline constexpr uint32_t kOIMsgTaskNotDeleted = 21080;
inline constexpr uint32_t kOIMsgHWLibraryInUse = 21116;
inline constexpr uint32_t kOIMsgWrongExtension = 21135;
inline constexpr uint32_t kOIMsgHWLibraryListFailed = 21617;
inline constexpr uint32_t kOIMsgHWTypeExists = 21622;
inline constexpr uint32_t kOIMsgHWTypeInUse = 21624;
inline constexpr uint32_t kOIMsgLibraryHasUsers = 21626;
inline constexpr uint32_t kOIMsgLibraryTypesUsed = 21627;
