// Position lists ("1 3..5 8") and the check of positions against the unit's own positions.

#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser.h"

#include "runtime/base/error_handler.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

#include <algorithm>
#include <iterator>
#include <map>

namespace {

// The positions as disjoint ranges, so that a list of long ranges that repeat each other costs little
// per item.
class PositionRanges {
public:
    // Adds first to last; true when any of them was there already.
    bool AddRange(uint32_t first, uint32_t last) {
        bool repeated = false;
        auto it = ranges_.upper_bound(first);
        if (it != ranges_.begin() && std::prev(it)->second + 1 >= first)
            --it;
        while (it != ranges_.end() && it->first <= last + 1) {
            repeated = repeated || (it->first <= last && it->second >= first);
            first = std::min(first, it->first);
            last = std::max(last, it->second);
            it = ranges_.erase(it);
        }
        ranges_.emplace(first, last);
        return repeated;
    }
    void CopyTo(HWPositionSet& positions) const {
        for (const auto& [first, last] : ranges_) {
            for (uint32_t p = first; p <= last; ++p)
                positions.insert(positions.end(), static_cast<uint16_t>(p));
        }
    }

private:
    std::map<uint32_t, uint32_t> ranges_; // first to last, both included
};

} // namespace

// A repeated position is reported once per list: a list of ranges that repeat each other draws one
// message, not one per position.
void HWDParser::Positions(HWPositionSet& positions, bool repeatsTolerated) {
    positions.clear();
    PositionRanges ranges;
    bool added = false;
    bool repeated = false;
    while (m_sym == IntSym) {
        uint16_t first = m_bRunning ? hw_GetUShort() : 0;
        uint16_t last = first;
        Advance();
        // A range is checked at its last number, a single number at what follows it.
        const bool range = m_sym == RangeSym;
        if (range) {
            Advance();
            if (!Check(IntSym, "Int"))
                break;
            if (m_bRunning)
                last = hw_GetUShort();
        }
        if (m_bRunning) {
            if (last < first) {
                SemErr("Range max < Range min");
            } else {
                added = true;
                if (ranges.AddRange(first, last) && !repeated) {
                    repeated = true;
                    if (repeatsTolerated)
                        ErrOrWarn("Position already entered");
                    else
                        SemErr("Position already entered");
                }
            }
        }
        if (range)
            Advance();
    }
    if (added && m_bRunning)
        ranges.CopyTo(positions);
}

bool HWDParser::CheckPositions(const HWPositionSet& positions, bool report) {
    Assert(m_pUnit != nullptr);
    const uint16_t count = m_pUnit->NrOfSubUnits;
    bool valid;
    if (m_pUnit->puHWLogicalVal != nullptr) {
        const HWLogicalVal* numbers = m_pUnit->puHWLogicalVal;
        valid = std::includes(numbers, numbers + count, positions.begin(), positions.end());
    } else {
        valid = positions.empty() || *positions.rbegin() < count;
    }
    if (!valid && report)
        ErrOrWarn("The positions defined must match SubUnits, Logical-, or DiscreteNumbers");
    return valid;
}
