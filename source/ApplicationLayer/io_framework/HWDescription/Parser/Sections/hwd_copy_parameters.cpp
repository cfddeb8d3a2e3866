// Copy parameters as older definition files wrote them, brought to what the copy routines take now:
// missing trailing parameters become 0, and the bit field of routine 323 gets its mask.

#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_production_helpers.h"

#include "runtime/base/cstring.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser.h"

namespace {

// Zeros appended from the count on, up to the new count.
void PadWithZeros(uint16_t& count, uint32_t* parameters, uint16_t newCount) {
    for (uint16_t i = count; i < newCount; ++i)
        parameters[i] = 0;
    count = newCount;
}

// Routine 323 with 7 or 9 parameters: parameter 1 is the shift, 2 the size of a bit field, and the
// field's mask goes in front of them.
void InsertBitFieldMask(HWDParser& parser, uint16_t& count, uint32_t* parameters) {
    const uint32_t shift = parameters[1];
    const uint32_t size = parameters[2];
    if (shift > 30) {
        parser.SemErr("Illegal value shift ( max 30 )");
        return;
    }
    if (size < 2 || size > 32) {
        parser.SemErr("Illegal Size parameter ( min 2, max 32 )");
        return;
    }
    if (shift + size > 32) {
        parser.SemErr("Value shift + Size exceeds number of bits (32)");
        return;
    }
    const uint32_t mask = size == 32 ? 0xFFFFFFFFu : ((1u << size) - 1) << shift;
    for (uint16_t i = count; i > 1; --i)
        parameters[i] = parameters[i - 1];
    parameters[1] = mask;
    ++count;
    if (count == 8)
        PadWithZeros(count, parameters, 10);
}

} // namespace

void hwd::UpdateCopyParameters(HWDParser& parser, uint32_t routine, uint16_t& count, uint32_t* parameters) {
    if (parameters == nullptr) {
        CString text;
        text.Format("Internal error in %s()", "HWDParser::UpdateCopyParameters");
        parser.SemErr(text);
        return;
    }
    switch (routine) {
    case 123:
        if (count == 3) {
            parameters[3] = parameters[2];
            parameters[2] = 0;
            count = 4;
            parser.ErrOrWarn("Wrong number of copyparameters");
        }
        if (count == 4)
            PadWithZeros(count, parameters, 6);
        break;
    case 323:
        if (count == 7 || count == 9)
            InsertBitFieldMask(parser, count, parameters);
        else if (count == 8 || count == 10)
            parser.SemErr("Wrong number of copyparameters");
        break;
    case 523:
    case 710:
        if (count == 6)
            PadWithZeros(count, parameters, 8);
        break;
    case 723:
        if (count == 4)
            PadWithZeros(count, parameters, 6);
        break;
    default:
        break;
    }
}
