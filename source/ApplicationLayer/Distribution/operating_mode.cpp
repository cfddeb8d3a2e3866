#include "source/ApplicationLayer/Distribution/operating_mode.h"

namespace {
// 0 offline, 1 test mode, 2 online.
int32_t gOperatingMode = 0;
} // namespace

int32_t OnlineFlag = 0;

bool IsOffline() {
    return gOperatingMode == 0;
}
