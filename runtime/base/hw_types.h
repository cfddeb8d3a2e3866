#pragma once
// The I/O data kinds of hardware channels and what each kind translates to: the channel kind's name,
// the matching I/O data type's name, type identifier and index, the output flag and the size figure that
// callers add up when they lay out channel data.

#include <cstdint>

struct CountedString;

enum HWChannelKind : int32_t {
    kHWBoolIn = 0,
    kHWBoolOut = 1,
    kHWIntIn = 2,
    kHWIntOut = 3,
    kHWRealIn = 4,
    kHWRealOut = 5,
    kHWStatus = 6,
    kHWTask = 7,
    kHWDwordIn = 8,
    kHWDwordOut = 9,
};

// The task kind and every code outside the table are fatal for the three number lookups.
uint32_t HWDataTypeId(int32_t code);
uint32_t HWDataTypeIndex(int32_t code);
uint32_t HWDataTypeSizeCode(int32_t code);
// "Undef" and "undef" for codes outside the table.
void HWChannelKindName(int32_t code, CountedString* name);
void HWDataTypeName(int32_t code, CountedString* name);
bool HWIsOutput(int32_t code);
