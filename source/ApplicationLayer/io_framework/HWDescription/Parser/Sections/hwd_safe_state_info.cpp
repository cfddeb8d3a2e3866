// How a parameter gives its safe state: "SAFESTATEINFO", or the older "OSPINFO" that it replaces.

#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_production_helpers.h"

#include "runtime/base/heap.h"
#include "runtime/base/pstring.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

namespace {

constexpr int32_t kRefConnection = 1;
constexpr int32_t kRefUnit = 2;
constexpr int32_t kRefChannel = 3;
constexpr uint32_t kDefaultFlags = 0x0015;

constexpr std::initializer_list<hwd::KeywordCode> kReferenceKinds = {
    {CONNECTIONSym, kRefConnection}, {UNITSym, kRefUnit}, {CHANNELSym, kRefChannel}};

} // namespace

void hwd::SafeStateInfo(HWDParser& parser, HWxSPInfo*& info) {
    int32_t type = 0;
    int32_t reference = 0;
    uint16_t channel = 0;
    parser.Expect(SAFESTATEINFOSym, "SafeStateInfo");
    parser.Expect(SAFESTATETYPESym, "SafeStateType");
    ReadKeywordCode(parser, {{SAFESTATECONTROLSym, 0}, {SAFESTATEVALUESym, 1}}, 31, type);
    parser.Expect(SAFESTATEREFSym, "SafeStateRef");
    if (ReadKeywordCode(parser, kReferenceKinds, 32, reference) && reference == kRefChannel &&
        parser.Check(IntSym, "Int")) {
        if (parser.Running())
            channel = parser.hw_GetUShort();
        parser.Advance();
    }
    parser.Expect(ENDSym, "End");
    parser.Expect(SAFESTATEINFOSym, "SafeStateInfo");
    if (!parser.Running())
        return;
    DisposeElem(&info);
    info = NewHWxSPInfo(type, reference, channel);
}

void hwd::OSPInfo(HWDParser& parser, HWOSPInfo*& info) {
    int32_t type = 0;
    int32_t reference = 0;
    char referenceName[kHWDMaxTokenLength + 1] = "";
    uint16_t offset = 0;
    uint16_t bitOffset = 0;
    if (parser.Running())
        parser.Info("OSPInfo is deprecated, consider using SafeStateInfo instead.", false);
    parser.Expect(OSPINFOSym, "OSPInfo");
    parser.Expect(OSPTYPESym, "OSPType");
    ReadKeywordCode(parser, {{OSPCONTROLSym, 0}, {OSPVALUESym, 1}}, 29, type);
    if (parser.Symbol() == OSPREFSym) {
        parser.Advance();
        // A channel may be named by the word after it, whatever keyword that word spells, as long as it
        // does not end the block.
        if (ReadKeywordCode(parser, kReferenceKinds, 30, reference) && reference == kRefChannel &&
            parser.Running() && parser.IsIdentToken() && parser.Symbol() != ENDSym &&
            parser.Symbol() != OSPDATASym) {
            parser.GetTokenText(referenceName, sizeof referenceName);
            parser.Advance();
        }
    }
    if (parser.Symbol() == OSPDATASym) {
        parser.Advance();
        for (uint16_t* value : {&offset, &bitOffset}) {
            if (!parser.Check(IntSym, "Int"))
                break;
            if (parser.Running())
                *value = static_cast<uint16_t>(parser.hw_GetULong());
            parser.Advance();
        }
        if (parser.Symbol() == IntSym) {
            if (parser.Running())
                parser.Info("OSPData Index is obsolete (ignored)", false);
            parser.Advance();
        }
        uint32_t flags = 0;
        ParamTypeFlags(parser, flags, bitOffset);
        if (parser.Running() && flags != kDefaultFlags)
            parser.Info("OSPData Flags are obsolete (ignored)", false);
    }
    parser.Expect(ENDSym, "End");
    parser.Expect(OSPINFOSym, "OSPInfo");
    if (!parser.Running())
        return;
    if (info != nullptr)
        DeleteString(&info->OSPRefName);
    DisposeElem(&info);
    info = NewHWOSPInfo(type, reference, referenceName, offset, bitOffset);
}
