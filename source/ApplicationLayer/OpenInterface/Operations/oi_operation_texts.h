#pragma once
// Resource numbers of the texts the change operations give.

#include <cstdint>

inline constexpr uint32_t kOIMsgNotControlModule = 21025; // after the path
inline constexpr uint32_t kOIMsgNotFunctionBlock = 21026; // after the path
inline constexpr uint32_t kOIMsgNotProgram = 21027;       // after the path
inline constexpr uint32_t kOIMsgNotDiagram = 21044;       // after the path
inline constexpr uint32_t kOIMsgNotSingleModule = 21065;
inline constexpr uint32_t kOIMsgTypeInUse = 21625;
inline constexpr uint32_t kOIMsgTypeUsedElsewhere = 21120;
inline constexpr uint32_t kOIMsgReferencesNotCollected = 21075;
// Labels of the hardware and link-table entries of a reference list.
inline constexpr uint32_t kOITextHardwareReference = 20221;
inline constexpr uint32_t kOITextAccessVariableReference = 20439;
