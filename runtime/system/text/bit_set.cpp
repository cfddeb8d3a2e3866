#include "runtime/system/text/bit_set.h"

#include <algorithm>
#include <cstring>

bool BitSetIsEmpty(const uint8_t* set, int32_t byteCount) {
    for (int32_t i = 0; i < byteCount; ++i)
        if (set[i] != 0)
            return false;
    return true;
}

void SetBits(bool clearFirst, uint8_t* set, int32_t byteCount, const int32_t* indices, int32_t indexCount) {
    if (clearFirst && byteCount > 0)
        std::memset(set, 0, static_cast<size_t>(byteCount));
    const uint32_t bits = byteCount > 0 ? static_cast<uint32_t>(byteCount) * 8u : 0u;
    for (int32_t k = 0; k < indexCount; ++k) {
        const auto index = static_cast<uint32_t>(indices[k]);
        if (index < bits)
            set[index / 8] = static_cast<uint8_t>(set[index / 8] | (1u << (index % 8)));
    }
}

void BitSetCombine(int32_t mode, const uint8_t* a, int32_t lengthA, const uint8_t* b, int32_t lengthB,
                   uint8_t* result, int32_t resultLength) {
    const int32_t common = std::min(lengthA, lengthB);
    const int32_t longer = std::max(lengthA, lengthB);
    if (resultLength < longer || common < 0)
        return;
    int32_t i = 0;
    if (mode == kBitSetUnion) {
        for (; i < common; ++i)
            result[i] = static_cast<uint8_t>(a[i] | b[i]);
        const uint8_t* rest = lengthA > lengthB ? a : b;
        for (; i < longer; ++i)
            result[i] = rest[i];
    } else if (mode == kBitSetIntersection) {
        for (; i < common; ++i)
            result[i] = static_cast<uint8_t>(a[i] & b[i]);
    } else {
        return;
    }
    std::memset(result + i, 0, static_cast<size_t>(resultLength - i));
}

bool BitSetCompare(int32_t mode, const uint8_t* a, int32_t lengthA, const uint8_t* b, int32_t lengthB) {
    const int32_t n = std::min(lengthA, lengthB);
    switch (mode) {
    case kBitSetEqual:
        return n <= 0 || std::memcmp(a, b, static_cast<size_t>(n)) == 0;
    case kBitSetOverlap:
        for (int32_t i = 0; i < n; ++i)
            if ((a[i] & b[i]) != 0)
                return true;
        return false;
    case kBitSetSubset:
        for (int32_t i = 0; i < n; ++i)
            if ((a[i] & ~b[i]) != 0)
                return false;
        return true;
    default:
        return true;
    }
}
