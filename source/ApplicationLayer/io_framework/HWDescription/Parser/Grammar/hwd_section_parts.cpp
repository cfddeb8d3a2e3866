#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_section_parts.h"

#include "runtime/base/heap.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

namespace {

constexpr uint32_t kMaxBytesInList = 255;
// The choice point of the fail modes, whichever section asks.
constexpr int32_t kFailModeChoice = 12;

} // namespace

uint32_t hwd::StatusWordBit(int32_t symbol) {
    switch (symbol) {
    case IOERRORSym:
        return 0x2;
    case MODULEMISSINGSym:
        return 0x4;
    case WRONGMODULETYPESym:
        return 0x8;
    case IOWARNINGSym:
        return 0x20;
    case GENERALERRORSym:
        return 0x10000;
    case GENERALWARNINGSym:
        return 0x20000;
    default:
        break;
    }
    if (symbol >= USERDEFINED1Sym && symbol <= USERDEFINED10Sym)
        return 0x80000000u >> (symbol - USERDEFINED1Sym);
    if (symbol >= DEVICESPECIFIC1Sym && symbol <= DEVICESPECIFIC10Sym)
        return 0x80000000u >> (symbol - DEVICESPECIFIC1Sym);
    return 0;
}

uint32_t hwd::ExtStatusWordBit(int32_t symbol) {
    if (symbol >= EXTENDEDSTATUS1Sym && symbol <= EXTENDEDSTATUS22Sym)
        return 1u << (symbol - EXTENDEDSTATUS1Sym);
    switch (symbol) {
    case EASym:
        return 0x400000;
    case TIMEOUTONBACKUPSym:
        return 0x8000000;
    case DEVICEFAILUREBACKUPSym:
        return 0x10000000;
    case SWITCHOVERINPROGRESSSym:
        return 0x20000000;
    case CONFIGUREDASREDUNDANTSym:
        return 0x40000000;
    case UNITBPRIMARYSym:
        return 0x80000000u;
    default:
        return 0;
    }
}

void hwd::StatusType(HWDParser& parser, uint32_t& mask) {
    if (parser.Running())
        mask |= StatusWordBit(parser.Symbol());
    parser.Advance();
}

void hwd::ExtStatusType(HWDParser& parser, uint32_t& mask) {
    if (parser.Running())
        mask |= ExtStatusWordBit(parser.Symbol());
    parser.Advance();
}

void hwd::ByteData(HWDParser& parser, HWByteData*& slot) {
    uint8_t bytes[kMaxBytesInList];
    uint32_t count = 0;
    bool warned = false;
    while (parser.Symbol() == IntSym) {
        if (parser.Running()) {
            uint8_t value = parser.hw_GetUChar();
            if (count < kMaxBytesInList) {
                bytes[count++] = value;
            } else if (!warned && parser.Running()) {
                warned = true;
                parser.ErrOrWarn("ByteData: Too many bytes");
            }
        }
        parser.Advance();
    }
    if (!parser.Running())
        return;
    DisposeElem(&slot);
    slot = NewHWByteData(bytes, static_cast<uint8_t>(count));
}

namespace {

template <class Reader> auto RequiredNumber(HWDParser& parser, Reader read) -> decltype(read()) {
    decltype(read()) value = 0;
    if (parser.Check(IntSym, "Int")) {
        if (parser.Running())
            value = read();
        parser.Advance();
    }
    return value;
}

} // namespace

uint8_t hwd::RequiredUChar(HWDParser& parser) {
    return RequiredNumber(parser, [&] { return parser.hw_GetUChar(); });
}

uint16_t hwd::RequiredUShort(HWDParser& parser) {
    return RequiredNumber(parser, [&] { return parser.hw_GetUShort(); });
}

uint32_t hwd::RequiredULong(HWDParser& parser) {
    return RequiredNumber(parser, [&] { return parser.hw_GetULong(); });
}

uint32_t hwd::FailMode(HWDParser& parser) {
    uint32_t mode = 0;
    if (parser.Symbol() == NOFAILSym)
        mode = 1;
    else if (parser.Symbol() == FAILSym)
        mode = 2;
    if (mode == 0) {
        parser.ChoiceError(kFailModeChoice);
        return 1;
    }
    parser.Advance();
    return mode;
}
