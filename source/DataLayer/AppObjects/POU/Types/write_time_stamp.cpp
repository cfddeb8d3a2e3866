#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"

#include "runtime/base/clock_values.h"
#include "runtime/system/clock/utc.h"

int32_t ObjType::StampWriteTime() {
    TimeValue now;
    const int32_t status = UTChandl::Instance()->GetUTCNow(now);
    if (status != 0) {
        storageValues_[0] = 0;
        storageValues_[1] = 0;
        return status;
    }
    storageValues_[0] = static_cast<int32_t>(now.day);
    storageValues_[1] = static_cast<int32_t>(now.ms);
    return status;
}
