#pragma once
// The copy routines that carry the values of safety channels.

#include <cstdint>

bool IsSafetyCopyRoutine(uint32_t routine);
