// "PARVAL": one value set of the unit's parameters, found by its index: integer or real limits, or a
// list of named values (plain, with ranges, or with a safe-state setting).

#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser.h"

#include "runtime/base/heap.h"
#include "runtime/base/list.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_production_helpers.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

#include <cstring>
#include <vector>

namespace {

// The value lists of one value set until the record takes them.
struct ValueLists {
    std::vector<EnumValue> enums;
    std::vector<EnumRangeValue> ranges;
    std::vector<EnumControlValue> controls;

    ValueLists() = default;
    ValueLists(const ValueLists&) = delete;
    ValueLists& operator=(const ValueLists&) = delete;
    ~ValueLists() {
        hwd::ReleaseEntries(enums);
        hwd::ReleaseEntries(ranges);
        hwd::ReleaseEntries(controls);
    }
};

uint32_t Bits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace

void HWDParser::ParVal() {
    uint32_t index = 0;
    char unitText[kHWDMaxTokenLength + 1] = "";
    int32_t type = 0;
    HWLimits limits{};
    ValueLists lists;

    Expect(PARVALSym, "ParVal");
    Expect(PARVALINDEXSym, "ParValIndex");
    if (Check(IntSym, "Int")) {
        if (m_bRunning)
            index = hw_GetULong();
        Advance();
    }
    if (m_sym == UNITTEXTSym) {
        Advance();
        if (Check(StringSym, "String")) {
            if (m_bRunning)
                GetString(unitText);
            Advance();
        }
    }
    switch (m_sym) {
    case INTSym:
    case REALSym:
        type = m_sym == INTSym ? kParamInt : kParamReal;
        Advance();
        hwd::Limits(*this, limits);
        break;
    case ENUMSym:
        type = kParamEnum;
        Advance();
        hwd::Enum(*this, lists.enums);
        break;
    case ENUMRANGESym:
        type = kParamEnumRange;
        Advance();
        hwd::EnumRange(*this, lists.ranges);
        break;
    case ENUMCONTROLSym:
        type = kParamEnumControl;
        Advance();
        hwd::EnumControl(*this, lists.controls);
        break;
    default:
        ChoiceError(53);
        break;
    }
    if (m_bRunning)
        hwd::CheckParValIndex(*this, index, type);
    Expect(ENDSym, "End");
    Expect(PARVALSym, "ParVal");
    if (!m_bRunning)
        return;

    switch (type) {
    case kParamInt:
    case kParamReal:
        AddLimitsParVal(m_pUnit, index, type, unitText, limits);
        break;
    case kParamEnum:
        AddEnumParVal(m_pUnit, index, unitText, static_cast<uint32_t>(lists.enums.size()),
                      lists.enums.data());
        lists.enums.clear();
        break;
    case kParamEnumRange:
        AddEnumRangeParVal(m_pUnit, index, unitText, static_cast<uint32_t>(lists.ranges.size()),
                           lists.ranges.data());
        lists.ranges.clear();
        break;
    default:
        AddEnumControlParVal(m_pUnit, index, unitText, static_cast<uint32_t>(lists.controls.size()),
                             lists.controls.data());
        lists.controls.clear();
        break;
    }
}

// Each pair is checked as soon as its second value is read.
void hwd::Limits(HWDParser& parser, HWLimits& limits) {
    uint32_t* values[] = {&limits.Min, &limits.Max, &limits.ConfigMin, &limits.ConfigMax};
    if (parser.Symbol() == IntSym) {
        int32_t read[4] = {};
        for (int i = 0; i < 4; ++i) {
            if (i > 0 && !parser.Check(IntSym, "Int"))
                return;
            if (parser.Running()) {
                read[i] = parser.hw_GetLong();
                *values[i] = static_cast<uint32_t>(read[i]);
                if (i == 1 && read[0] > read[1])
                    parser.ErrOrWarn("Limits: Min > Max");
                if (i == 3 && read[2] > read[3])
                    parser.ErrOrWarn("Limits: ConfigMin > ConfigMax");
                if (i == 3 && parser.Running() && read[0] == read[1] && read[2] != read[3])
                    parser.ErrOrWarn("Limits: Min == Max, ConfigMin != ConfigMax");
            }
            parser.Advance();
        }
    } else if (parser.Symbol() == RealSym) {
        float read[4] = {};
        for (int i = 0; i < 4; ++i) {
            if (i > 0 && !parser.Check(RealSym, "Real"))
                return;
            if (parser.Running()) {
                read[i] = parser.hw_GetReal();
                *values[i] = Bits(read[i]);
                if (i == 1 && !(read[0] < read[1]))
                    parser.ErrOrWarn("Limits: Min >= Max");
                if (i == 3 && !(read[2] < read[3]))
                    parser.ErrOrWarn("Limits: ConfigMin >= ConfigMax");
            }
            parser.Advance();
        }
    } else {
        parser.ChoiceError(54);
    }
}

// A value set with the index and type of an earlier one is never reached; one with only the index
// is, but is worth a note.
void hwd::CheckParValIndex(HWDParser& parser, uint32_t index, int32_t type) {
    bool sameType = false;
    bool otherType = false;
    for (void* elem = First(parser.Unit()->lSystemData); elem != nullptr; elem = SuccElem(elem)) {
        if (ElemType(elem) != vHWParVal)
            continue;
        const auto* earlier = static_cast<const HWParVal*>(elem);
        if (earlier->ParValIndex != index)
            continue;
        if (earlier->DataType == type)
            sameType = true;
        else
            otherType = true;
    }
    if (sameType)
        parser.ErrOrWarn("ParValIndex conflict, this ParVal will never be used");
    else if (otherType)
        parser.Info("Same ParValIndex is used for another datatype", true);
}
