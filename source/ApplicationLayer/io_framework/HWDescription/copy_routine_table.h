#pragma once
// The controller's own copy routines as the hardware definitions need them: the data type each one
// copies, its number of copy parameters and the class of each parameter. The built-in table serves
// until a controller's basic hardware library brings its own.

#include <cstdint>

// Copy parameter classes.
inline constexpr int32_t kCopyParamValueRef = 0;        // a memory offset
inline constexpr int32_t kCopyParamChannelRangeRef = 1; // an EnumRange parameter
inline constexpr int32_t kCopyParamMaskType = 2;
inline constexpr int32_t kCopyParamValueType = 3;

// Status 0 and the channel data type the routine copies; status 2002 and 0 for a routine the table
// does not hold.
int32_t GetCopyRoutineDataType(uint32_t routine, int32_t& status);
uint16_t GetCopyRoutineParameterCount(uint32_t routine, int32_t& status);
// The class of the parameter at the index; status 2002 when the routine or the index is unknown.
int32_t GetCopyRoutineParameterClass(uint32_t routine, uint16_t index, int32_t& status);

// The number ranges of the four copy-routine groups.
bool IsCopyRoutineGroup700(uint32_t routine);
bool IsCopyRoutineGroup800(uint32_t routine);
bool IsCopyRoutineGroup100(uint32_t routine);
bool IsCopyRoutineGroup200(uint32_t routine);
