#include "source/DataLayer/cc_objects/Base/record_accessors.h"

#include <cstring>

namespace {

uint32_t WordOrZero(const void* record, int index) {
    if (record == nullptr)
        return 0;
    uint32_t word;
    std::memcpy(&word, static_cast<const char*>(record) + index * sizeof word, sizeof word);
    return word;
}

} // namespace

uint32_t DerefOrNull(const void* record) {
    return WordOrZero(record, 0);
}

uint32_t GetSecondWordOrZero(const void* record) {
    return WordOrZero(record, 1);
}

uint32_t GetThirdWordOrZero(const void* record) {
    return WordOrZero(record, 2);
}
