#pragma once
// The workplace's operating mode as the distribution keeps it: offline, test mode or online.

#include <cstdint>

// True while the global operating mode is 0 (offline). The mode changes come with the distribution's
// mode-change commands; until then the workplace is always offline.
bool IsOffline();

// Set to 1 while the distribution is going or staying online, 0 when offline. Non-zero means "busy
// with a controller": commands that change the project are refused meanwhile.
extern int32_t OnlineFlag;
