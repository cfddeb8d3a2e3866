#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Compiler/sat_record_sort.h"

#include <algorithm>
#include <tuple>

void SortSATRecords(std::vector<SATRecord>& records) {
    // A merge sort: stable.
    std::stable_sort(records.begin(), records.end(), [](const SATRecord& a, const SATRecord& b) {
        return std::tie(a.first, a.second, a.third) < std::tie(b.first, b.second, b.third);
    });
}
