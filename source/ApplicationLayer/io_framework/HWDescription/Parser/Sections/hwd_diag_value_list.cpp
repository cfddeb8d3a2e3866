// "DIAGVALUELIST": the value sets of the enumerated diagnostic channels. Each enumerated value can name
// the unit-status bits it raises; the flags of those actions carry over from one value to the next
// until "NOACTION" clears them.

#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser.h"

#include "runtime/base/pstring.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_section_parts.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

#include <vector>

namespace {

constexpr uint32_t kMaxEnumDiags = 256;
constexpr uint32_t kMaxDiagDataSize = 32;
// Action flags of an enumerated value.
constexpr uint32_t kStatusAction = 1;
constexpr uint32_t kExtStatusAction = 32;

// The optional action of one enumerated value: "NOACTION", or status keywords in any order.
void EnumDiagAction(HWDParser& parser, uint32_t& action, uint32_t& statusBits, uint32_t& extStatusBits) {
    if (parser.Symbol() == NOACTIONSym) {
        action = 0;
        parser.Advance();
        return;
    }
    while (parser.InSet(parser.Symbol(), kSetDiagStatusActions)) {
        if (hwd::ExtStatusWordBit(parser.Symbol()) != 0) {
            hwd::ExtStatusType(parser, extStatusBits);
            action |= kExtStatusAction;
        } else {
            hwd::StatusType(parser, statusBits);
            action |= kStatusAction;
        }
    }
}

// The enumerated values of one value set: "<text> <value> [action]" for as long as a string comes.
// Their texts are read and not kept.
void EnumDiag(HWDParser& parser, std::vector<EnumDiagValue>& entries) {
    uint32_t action = 0;
    bool warned = false;
    while (parser.Symbol() == StringSym) {
        parser.Advance();
        EnumDiagValue entry{};
        entry.Value = hwd::RequiredULong(parser);
        EnumDiagAction(parser, action, entry.StatusBits, entry.ExtStatusBits);
        entry.Action = action;
        if (!parser.Running())
            continue;
        if (entries.size() < kMaxEnumDiags) {
            entries.push_back(entry);
        } else if (!warned) {
            warned = true;
            parser.ErrOrWarn("Too many EnumDiags");
        }
    }
}

// "DIAGVALUE" ... "END DIAGVALUE".
void DiagValue(HWDParser& parser) {
    std::vector<EnumDiagValue> entries;
    parser.Expect(DIAGVALUESym, "DiagValue");
    parser.Expect(DIAGVALUEINDEXSym, "DiagValueIndex");
    const uint32_t index = hwd::RequiredULong(parser);
    parser.Expect(DIAGDATASIZESym, "DiagDataSize");
    const uint32_t size = hwd::RequiredULong(parser);
    if (parser.Running() && size > kMaxDiagDataSize)
        parser.ErrOrWarn("DiagInfo: Illegal DiagDataSize");
    else if (parser.Running() && size == 0)
        parser.ErrOrWarn("DiagInfo: DiagDataSize = 0");
    parser.Expect(ENUMDIAGSym, "EnumDiag");
    EnumDiag(parser, entries);
    parser.Expect(ENDSym, "End");
    parser.Expect(DIAGVALUESym, "DiagValue");
    if (!parser.Running())
        return;
    // Whatever the file wrote, every value is known by the same one-letter text.
    for (EnumDiagValue& entry : entries)
        entry.Text = __CreateString(0, "b");
    AddHWDiagVal(parser.Unit(), index, size, static_cast<uint32_t>(entries.size()), entries.data());
}

} // namespace

void HWDParser::DiagValueList() {
    Expect(DIAGVALUELISTSym, "DiagValueList");
    while (m_sym == DIAGVALUESym)
        DiagValue(*this);
    Expect(ENDSym, "End");
    Expect(DIAGVALUELISTSym, "DiagValueList");
}
