// "PARAMTYPE": where a parameter's value goes (a number, or a place in the configuration area or in
// the CIG I/O data) and the flags that say how it is laid out there.

#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_production_helpers.h"

#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

#include <bit>

namespace {

constexpr uint32_t kWordParam = 0x0001;
constexpr uint32_t kByteParam = 0x0002;
constexpr uint32_t kWordOffset = 0x0004;
constexpr uint32_t kByteOffset = 0x0008;
constexpr uint32_t kLeftShift = 0x0010;
constexpr uint32_t kRightShift = 0x0020;
constexpr uint32_t kSwapped = 0x0040;
constexpr uint32_t kIntParam = 0x0100;
constexpr uint32_t kRealParam = 0x0200;
constexpr uint32_t kMotorola = 0x0400;
constexpr uint32_t kIntel = 0x0800;

constexpr uint32_t kParamTypeGroup = kWordParam | kByteParam | kIntParam | kRealParam | hwd::kStringParam;

uint32_t FlagBit(int32_t symbol) {
    switch (symbol) {
    case WORDPARAMSym:
        return kWordParam;
    case BYTEPARAMSym:
        return kByteParam;
    case INTPARAMSym:
        return kIntParam;
    case REALPARAMSym:
        return kRealParam;
    case STRINGPARAMSym:
        return hwd::kStringParam;
    case WORDOFFSETSym:
        return kWordOffset;
    case BYTEOFFSETSym:
        return kByteOffset;
    case LEFTSHIFTSym:
        return kLeftShift;
    case RIGHTSHIFTSym:
        return kRightShift;
    case SWAPPEDSym:
        return kSwapped;
    case SCALETORANGESym:
        return hwd::kScaleToRange;
    case MOTOROLASym:
        return kMotorola;
    case INTELSym:
        return kIntel;
    default:
        return 0;
    }
}

constexpr int32_t kNumbered = 0;
constexpr int32_t kConfArea = 1;

// An unsigned 16-bit number that must be there; false when it was not.
bool ReadUShort(HWDParser& parser, uint16_t& value) {
    if (!parser.Check(IntSym, "Int"))
        return false;
    if (parser.Running())
        value = parser.hw_GetUShort();
    parser.Advance();
    return true;
}

} // namespace

void hwd::ParamType(HWDParser& parser, int32_t& kind, uint32_t& number, HWParamCode& placement) {
    parser.Expect(PARAMTYPESym, "ParamType");
    const int32_t symbol = parser.Symbol();
    if (symbol == NUMBEREDSym) {
        parser.Advance();
        if (parser.Check(IntSym, "Int")) {
            if (parser.Running()) {
                number = parser.hw_GetULong();
                kind = kNumbered;
            }
            parser.Advance();
        }
        return;
    }
    if (parser.InSet(symbol, kSetOldIOData)) {
        if (parser.Running()) {
            parser.Info(symbol == BASICIODATASym ? "BasicIOData is obsolete, parameter ignored"
                                                 : "GenericIOData is obsolete, parameter ignored",
                        false);
            kind = kObsoleteIOData;
        }
        parser.Advance();
        // The two numbers and the flags are read for the file's sake; nothing of them is kept.
        for (int i = 0; i < 2; ++i) {
            if (!parser.Check(IntSym, "Int"))
                return;
            parser.Advance();
        }
        uint32_t flags = 0;
        ParamTypeFlags(parser, flags, 0);
        return;
    }
    if (!parser.InSet(symbol, kSetParamAreas)) {
        parser.ChoiceError(23);
        return;
    }
    if (parser.Running()) {
        switch (symbol) {
        case CONFAREASym:
            kind = kConfArea;
            break;
        case CIGIODATASym:
            kind = kCIGIOData;
            break;
        case PRMDATASym:
            parser.Info("PrmData is obsolete, keyword ignored", false);
            break;
        case USERPRMDATASym:
            parser.Info("UserPrmData is obsolete, keyword ignored", false);
            break;
        default:
            parser.Info("CfgData is obsolete, keyword ignored", false);
            break;
        }
    }
    parser.Advance();
    uint16_t offset = 0;
    uint16_t bitOffset = 0;
    uint16_t index = 0;
    if (!ReadUShort(parser, offset))
        return;
    if (parser.Running() && offset > 255)
        parser.ErrOrWarn("ParamType: Illegal Offset");
    if (!ReadUShort(parser, bitOffset))
        return;
    if (parser.Running() && bitOffset > 15)
        parser.ErrOrWarn("ParamType: Illegal BitOffset");
    if (parser.Symbol() == IntSym) {
        ReadUShort(parser, index);
        if (parser.Running() && index > 255)
            parser.ErrOrWarn("ParamType: Illegal CIGIO Index");
        if (parser.Running() && kind != kCIGIOData)
            parser.ErrOrWarn("ParamType: Too many parameters");
    }
    uint32_t flags = 0;
    ParamTypeFlags(parser, flags, bitOffset);
    if (parser.Running())
        placement = HWParamCode{offset, bitOffset, index, flags};
}

void hwd::ParamTypeFlags(HWDParser& parser, uint32_t& flags, uint16_t bitOffset) {
    flags = 0;
    // Each group's message is given once per list.
    bool paramTypes = false;
    bool offsetTypes = false;
    bool shiftTypes = false;
    bool endianTypes = false;
    auto once = [&parser](bool& given, bool conflict, const char* text) {
        if (conflict && !given) {
            given = true;
            parser.ErrOrWarn(text);
        }
    };
    while (parser.InSet(parser.Symbol(), kSetParamTypeFlags)) {
        if (parser.Running()) {
            flags |= FlagBit(parser.Symbol());
            once(paramTypes, std::popcount(flags & kParamTypeGroup) > 1, "More than one Param type");
            once(offsetTypes, (flags & (kWordOffset | kByteOffset)) == (kWordOffset | kByteOffset),
                 "More than one Offset type");
            once(shiftTypes, (flags & (kLeftShift | kRightShift)) == (kLeftShift | kRightShift),
                 "More than one Shift type");
            once(endianTypes, (flags & (kMotorola | kIntel)) == (kMotorola | kIntel),
                 "More than one Endian type");
        }
        parser.Advance();
    }
    if (!parser.Running())
        return;
    ApplyParamTypeFlagDefaults(flags);
    if ((flags & kSwapped) != 0 && (flags & kWordParam) == 0)
        parser.ErrOrWarn("Swapped is only valid with WordParam");
    // A byte beyond the first one is only reachable shifted right into a scaled range.
    if (bitOffset >= 8 && (flags & kByteParam) != 0 &&
        (flags & (kRightShift | kScaleToRange)) != (kRightShift | kScaleToRange))
        parser.ErrOrWarn("ParamType: Illegal BitOffset");
}

void hwd::ApplyParamTypeFlagDefaults(uint32_t& flags) {
    if ((flags & (kParamTypeGroup & ~kWordParam)) == 0)
        flags |= kWordParam;
    if ((flags & kByteOffset) == 0)
        flags |= kWordOffset;
    if ((flags & kRightShift) == 0)
        flags |= kLeftShift;
}
