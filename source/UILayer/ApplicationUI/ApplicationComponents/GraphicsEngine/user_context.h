#pragma once
// The current user's context as the graphics engine holds it: the permission bits of the user
// working at the workplace.

#include <cstdint>

// Bit 0x1000: the user may open projects from the recent-file list.
inline constexpr uint32_t kPermissionRecentFiles = 0x1000;

// The current user's permission bits. Every bit is set until the user management sets the context:
// without it nothing is restricted.
uint32_t UserPermissionBits();
void SetUserPermissionBits(uint32_t bits);
