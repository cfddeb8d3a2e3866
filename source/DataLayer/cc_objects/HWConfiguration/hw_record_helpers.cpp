#include "source/DataLayer/cc_objects/HWConfiguration/hw_record_helpers.h"

#include "runtime/base/error_handler.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_channels.h"

#include <cstring>

void CopyHWConfigData(const HWConfigDataWords* source, HWConfigDataWords* target) {
    Assertion(target != nullptr, "HWConfigData can not be nullptr!");
    Assertion(source != nullptr, "HWConfigData source can not be nullptr!");
    target->word = source->word;
    target->count = source->count;
    if (source->count != 0)
        std::memcpy(target->values, source->values, sizeof(uint32_t) * source->count);
}

void CopyHWConfigBytes(const HWConfigDataBytes* source, HWConfigDataBytes* target) {
    Assertion(target != nullptr, "HWConfigData can not be nullptr!");
    Assertion(source != nullptr, "HWConfigData source can not be nullptr!");
    target->word = source->word;
    target->count = source->count;
    if (source->count != 0)
        std::memcpy(target->bytes, source->bytes, source->count);
}

bool IsChannelCode2xx(HWChannelInfo* channel) {
    const uint32_t code = CHWDChannels::GetInstance()->GetCopyRoutine(channel);
    return code >= 200 && code <= 299;
}

bool IsChannelCodeX83(HWChannelInfo* channel) {
    switch (CHWDChannels::GetInstance()->GetCopyRoutine(channel)) {
    case 183:
    case 283:
    case 783:
    case 883:
        return true;
    default:
        return false;
    }
}
