#pragma once
// Building the flash image of one controller: in the folder of the setting "BL_REDIRECT_FLASH" when
// it is set, else on the removable drive the user chooses. The previous image is kept when the new
// one fails; the outcome is a hardware message of the controller (built or not built) and the
// image statistics in the session log.

#include <cstdint>

class ControlSystem;

inline constexpr int32_t kImageBuiltMessage = 7000;
inline constexpr int32_t kImageNotBuiltMessage = 7001;
// The user-interface text shown when the drive dialog's option refuses the build.
inline constexpr uint32_t kImageDriveRefusedText = 20704;

void CreateControllerImage(ControlSystem* controller);
