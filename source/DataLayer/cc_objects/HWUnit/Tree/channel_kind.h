#pragma once
// The classes of channel data types: a connection keeps its meaning on a channel of the same class.

#include <cstdint>

inline constexpr int kChannelClassBinary = 0;
inline constexpr int kChannelClassAnalogue = 2;

// Binary 0, integer 1, analogue (ranged) 2, status 3, double word 4; any other kind is an internal
// error.
int ChannelKindCategory(uint32_t kind);
