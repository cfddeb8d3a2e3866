#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/HWLibrary/hw_library_model_values.h"

#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_object.h"

namespace TavSourceCodeStorage {

uint64_t TimeStampOf(const HWFileObject& file) {
    const TimeValue& time = file.GetTimeStamp();
    return static_cast<uint64_t>(time.ms) << 32 | time.day;
}

TimeValue TimeValueOfStamp(uint64_t stamp) {
    return TimeValue{static_cast<uint32_t>(stamp), static_cast<uint32_t>(stamp >> 32)};
}

bool IsConnectUnique(HWLibraryUnit& library) {
    return library.GetFlagByte() != 0;
}

void SetConnectUnique(HWLibraryUnit& library, bool on) {
    library.SetFlagByte(on ? 1 : 0);
}

} // namespace TavSourceCodeStorage
