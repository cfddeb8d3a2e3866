#pragma once
// The values of a hardware library that the document carries in other forms than the model: the
// files' time stamps as the runtime's date-and-time value, and the connect-unique flag, which the
// unit keeps in its flag byte.

#include "runtime/base/clock_values.h"

#include <cstdint>

class HWFileObject;
class HWLibraryUnit;

namespace TavSourceCodeStorage {

// The day in the low, the millisecond of the day in the high word, as save dates are kept.
uint64_t TimeStampOf(const HWFileObject& file);
TimeValue TimeValueOfStamp(uint64_t stamp);

bool IsConnectUnique(HWLibraryUnit& library);
void SetConnectUnique(HWLibraryUnit& library, bool on);

} // namespace TavSourceCodeStorage
