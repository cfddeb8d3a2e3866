#include "source/DataLayer/cc_objects/HWUnit/hw_unit_result_codes.h"

#include <algorithm>
#include <iterator>

namespace {

struct CodePair {
    uint32_t result; // unit result
    uint32_t status; // status of the hardware definitions
};

// Both maps read this one table; only the status 2 (the unit result 1000) lies outside it.
constexpr CodePair kPairs[] = {
    {0, 0},       {1, 1},       {2000, 5012}, {2003, 1000}, {2004, 2018}, {2005, 1004},
    {2006, 6001}, {2007, 2000}, {2008, 2002}, {2009, 3001}, {2010, 8108}, {2011, 6000},
    {2012, 3000}, {2013, 1001}, {2014, 6002}, {2016, 8104}, {2021, 1002}, {2022, 2004},
    {2023, 3003}, {2024, 8101}, {2025, 8100}, {2026, 6004},
};

constexpr uint32_t kUnknownResultStatus = 2;
constexpr uint32_t kMissingStatus = 2;

} // namespace

uint32_t MapHWResultCode(const uint32_t* result) {
    const auto* pair = std::find_if(std::begin(kPairs), std::end(kPairs),
                                    [&](const CodePair& p) { return p.result == *result; });
    return pair != std::end(kPairs) ? pair->status : kUnknownResultStatus;
}

uint32_t MapHWDResultCode(const uint32_t* status) {
    if (status == nullptr)
        return kHWUnitUnknownStatus;
    if (*status == kMissingStatus)
        return kHWUnitInvalidArgument;
    const auto* pair = std::find_if(std::begin(kPairs), std::end(kPairs),
                                    [&](const CodePair& p) { return p.status == *status; });
    return pair != std::end(kPairs) ? pair->result : kHWUnitUnknownStatus;
}
