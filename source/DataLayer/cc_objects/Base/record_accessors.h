#pragma once
// Null-safe reads of the first three 32-bit fields of a record, shared by the record-based modules
// that walk chains of records any of which may be missing (an online table's first field is its row
// count).

#include <cstdint>

// The first field; 0 for a null record.
uint32_t DerefOrNull(const void* record);
// The second field; 0 for a null record.
uint32_t GetSecondWordOrZero(const void* record);
// The third field; 0 for a null record.
uint32_t GetThirdWordOrZero(const void* record);
