#pragma once
// Values several of the unit's source files share.

#include <cstdint>

namespace HWUnitConstants {

// Unit attribute flag of a CPU unit (a CPU unit sits on position 0 of its controller).
inline constexpr uint32_t kCPUUnit = 0x8;

} // namespace HWUnitConstants
