#pragma once
// The order of collected safety access table records: three 16-bit keys compared in turn, ascending;
// records equal in all three keep their order.

#include <cstdint>
#include <vector>

struct SATRecord {
    uint16_t first = 0;
    uint16_t second = 0;
    uint16_t third = 0;
    // What the record stands for; not part of the order.
    const void* item = nullptr;
};

void SortSATRecords(std::vector<SATRecord>& records);
