// Connection data that older definition files carry in a configuration entry: it is still read, so
// that those files parse, and dropped with an information. Nothing is read into a number.

#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_section_parts.h"

#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser.h"

namespace {

constexpr int32_t kOldConnDataEndChoice = 47;

void SkipIntegers(HWDParser& parser) {
    while (parser.Symbol() == IntSym)
        parser.Advance();
}

// "<keyword> <integer>", the integer required and not read.
void KeywordAndInteger(HWDParser& parser, int32_t keyword, const char* name) {
    parser.Expect(keyword, name);
    parser.Expect(IntSym, "Int");
}

// "SLAVEDATA" ... "END SLAVEDATA".
void SlaveData(HWDParser& parser) {
    parser.Expect(SLAVEDATASym, "SlaveData");
    parser.Expect(PRMDATASym, "PrmData");
    SkipIntegers(parser);
    parser.Expect(BAUDRATEMAXTSDRSym, "BaudrateMaxTSDR");
    SkipIntegers(parser);
    KeywordAndInteger(parser, MINSLAVEINTERVALSym, "MinSlaveInterval");
    KeywordAndInteger(parser, MAXINPUTLENSym, "MaxInputLen");
    KeywordAndInteger(parser, MAXOUTPUTLENSym, "MaxOutputLen");
    KeywordAndInteger(parser, MAXDATALENSym, "MaxDataLen");
    if (parser.Symbol() == MAXUSERPRMDATALENSym)
        KeywordAndInteger(parser, MAXUSERPRMDATALENSym, "MaxUserPrmDataLen");
    parser.Expect(ENDSym, "End");
    parser.Expect(SLAVEDATASym, "SlaveData");
}

} // namespace

void hwd::DPConnData(HWDParser& parser) {
    if (parser.Running())
        parser.Info("DPConnData is obsolete, keyword ignored", false);
    parser.Expect(DPCONNDATASym, "DPConnData");
    for (int32_t keyword : {CFGDATASym, USERPRMDATASym}) {
        if (parser.Symbol() == keyword) {
            parser.Advance();
            SkipIntegers(parser);
        }
    }
    if (parser.Symbol() == SLAVEDATASym)
        SlaveData(parser);
    parser.Expect(ENDSym, "End");
    parser.Expect(DPCONNDATASym, "DPConnData");
}

void hwd::BasicIOConnData(HWDParser& parser) {
    if (parser.Running())
        parser.Info(parser.Symbol() == BASICIOCONNDATASym ? "BasicIOConnData is obsolete, keyword ignored"
                                                          : "GenericIOConnData is obsolete, keyword ignored",
                    false);
    parser.Advance();
    if (parser.InSet(parser.Symbol(), kSetOldIOData)) {
        parser.Advance();
        SkipIntegers(parser);
    }
    if (parser.InSet(parser.Symbol(), kSetSynchronize))
        parser.Advance();
    parser.Expect(ENDSym, "End");
    // Either closing keyword ends either block.
    if (parser.InSet(parser.Symbol(), kSetOldConnData))
        parser.Advance();
    else
        parser.ChoiceError(kOldConnDataEndChoice);
}
