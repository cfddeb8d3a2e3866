// "LOGICALNUMBERS" and "DISCRETENUMBERS": the unit's sub-unit positions as a list of numbers in
// place of the plain count of "SUBUNITS".

#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser.h"

#include "runtime/base/heap.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

namespace {

// The numbers of the list become the unit's positions; a count given before is reported but
// replaced, as are numbers given before.
void SetNumbers(HWDParser& parser, const HWPositionSet& numbers, const char* exclusive, bool discrete) {
    HWUnitInfo* unit = parser.Unit();
    if (unit->NrOfSubUnits != 0)
        parser.ErrOrWarn(exclusive);
    if (!parser.Running())
        return;
    if (numbers.size() > 0xFFFF) {
        parser.ErrOrWarn("Too many positions");
        return;
    }
    const bool hadNumbers = unit->puHWLogicalVal != nullptr;
    DisposeElem(&unit->puHWLogicalVal);
    unit->puHWLogicalVal = NewHWLogicalVal(numbers);
    unit->NrOfSubUnits = static_cast<uint16_t>(numbers.size());
    if (discrete && !numbers.empty() && !hadNumbers)
        unit->DiscreteNumbering = 1;
}

// "<keyword>", a list of numbers, "END <keyword>".
void NumbersSection(HWDParser& parser, int32_t keyword, const char* name, const char* exclusive,
                    bool discrete) {
    HWPositionSet numbers;
    parser.Expect(keyword, name);
    parser.Positions(numbers, true);
    parser.Expect(ENDSym, "End");
    parser.Expect(keyword, name);
    if (parser.Running())
        SetNumbers(parser, numbers, exclusive, discrete);
}

} // namespace

void HWDParser::LogicalNumbers() {
    NumbersSection(*this, LOGICALNUMBERSSym, "LogicalNumbers",
                   "SubUnits and LogicalNumbers are mutually exclusive.", false);
}

void HWDParser::DiscreteNumbers() {
    NumbersSection(*this, DISCRETENUMBERSSym, "DiscreteNumbers",
                   "SubUnits, LogicalNumbers and DiscreteNumbers are mutually exclusive.", true);
}
