#pragma once
// Identifiers of the failure texts of the settings, the folder moves and the connections.

#include <cstdint>

inline constexpr uint32_t kOIMsgUnknownSetting = 21089;
inline constexpr uint32_t kOIMsgSettingFailed = 21090; // a value that does not convert, or any failure
inline constexpr uint32_t kOIMsgBlockOnSamePage = 21140;
inline constexpr uint32_t kOIMsgNoLoopCheckController = 21147;
