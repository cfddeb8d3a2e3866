#include "runtime/system/clock/numeric_random_seed.h"

#include "runtime/base/numeric_helpers.h"
#include "runtime/system/clock/utc.h"

void SeedRandomFromClock(RandomState* state) {
    UTChandl* clock = UTChandl::Instance();
    TimeValue now;
    clock->GetUTCNow(now);
    TimeStruct fields;
    UTChandl::TimeToTimeStruct(now, fields);
    const uint32_t seed = static_cast<uint32_t>(
        fields.hour + 24 * (fields.minute + 60 * (fields.second + 60 * fields.millisecond)));
    state->current = seed;
    state->seed = seed;
}
