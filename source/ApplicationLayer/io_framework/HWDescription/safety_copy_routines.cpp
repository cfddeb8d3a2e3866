#include "source/ApplicationLayer/io_framework/HWDescription/safety_copy_routines.h"

bool IsSafetyCopyRoutine(uint32_t routine) {
    switch (routine) {
    case 180:
    case 182:
    case 183:
    case 280:
    case 283:
    case 780:
    case 783:
    case 883:
        return true;
    default:
        return false;
    }
}
