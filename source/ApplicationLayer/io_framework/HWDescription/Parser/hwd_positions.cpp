// Position lists ("1 3..5 8") and the check of positions against the unit's own positions.

#include "source/ApplicationLayer/io_framework/HWDescription/Parser/hwd_parser.h"

#include "runtime/base/error_handler.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

#include <algorithm>
#include <array>

namespace {

// Every 16-bit position as one bit, so that a list of long ranges costs a word per 64 positions.
class PositionBits {
public:
    // Adds first to last; true when any of them was there already.
    bool AddRange(uint16_t first, uint16_t last) {
        bool repeated = false;
        for (uint32_t word = first / 64u; word <= last / 64u; ++word) {
            uint32_t low = word == first / 64u ? first % 64u : 0;
            uint32_t high = word == last / 64u ? last % 64u : 63;
            uint64_t mask = (~uint64_t{0} >> (63 - high)) & (~uint64_t{0} << low);
            repeated = repeated || (words_[word] & mask) != 0;
            words_[word] |= mask;
        }
        return repeated;
    }
    void CopyTo(HWPositionSet& positions) const {
        for (uint32_t word = 0; word < words_.size(); ++word) {
            for (uint64_t bits = words_[word]; bits != 0; bits &= bits - 1)
                positions.insert(positions.end(), static_cast<uint16_t>(word * 64 + __builtin_ctzll(bits)));
        }
    }

private:
    std::array<uint64_t, 65536 / 64> words_{};
};

} // namespace

// A repeated position is reported once per item of the list, also when a range repeats many.
void HWDParser::Positions(HWPositionSet& positions, bool repeatsTolerated) {
    positions.clear();
    PositionBits bits;
    bool added = false;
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
                if (bits.AddRange(first, last)) {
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
    if (added)
        bits.CopyTo(positions);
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
