// "DIAGNOSTICS": the unit's module offset and compile rule and one "DIAGINFO" entry per diagnostic
// channel: its number, data type, value list index, place in the diagnostic area and compile rule.
// The texts of an entry are read and not kept.

#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser.h"

#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_section_parts.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

namespace {

constexpr int32_t kUnitCompileRuleChoice = 35;
constexpr int32_t kDiagDataTypeChoice = 36;

// The compile-rule code of a keyword; 0 for any other symbol.
int32_t CompileRuleCode(int32_t symbol) {
    switch (symbol) {
    case POSITIONSym:
        return 1;
    case ORDINALSym:
        return 2;
    case ORDINALONESym:
        return 3;
    case ORDINALZEROSym:
        return 4;
    case NOOFFSETUPDATESym:
        return 5;
    default:
        return 0;
    }
}

// The data type of a diagnostic channel keyword; 0 for any other symbol.
int32_t DiagDataTypeCode(int32_t symbol) {
    switch (symbol) {
    case BOOLSym:
        return 1;
    case INTSym:
        return 2;
    case REALSym:
        return 3;
    case ENUMDIAGSym:
        return kDiagEnumDiag;
    default:
        return 0;
    }
}

// "<keyword> <string>": the string is read and not kept.
void SkippedText(HWDParser& parser) {
    parser.Advance();
    parser.Expect(StringSym, "String");
}

// A module offset and a compile rule belong to units that others connect to.
void WarnUnlessConnectable(HWDParser& parser, const char* text) {
    if (parser.Running() && parser.Unit()->ConnectType == 0)
        parser.ErrOrWarn(text);
}

// "DIAGINFO" ... "END DIAGINFO".
void DiagInfo(HWDParser& parser) {
    uint16_t number = 0;
    uint8_t hidden = 0;
    int32_t dataType = 0;
    uint32_t diagValueIndex = 0;
    uint32_t areaOffset[3] = {};
    int32_t compileRule = 0;

    parser.Expect(DIAGINFOSym, "DiagInfo");
    parser.Expect(NUMBERSym, "Number");
    number = hwd::RequiredUShort(parser);
    if (parser.Symbol() == DESCRIPTIONSym)
        SkippedText(parser);
    if (parser.Symbol() == UNITTEXTSym)
        SkippedText(parser);
    if (parser.Symbol() == HIDDENSym) {
        hidden = 1;
        parser.Advance();
    }
    if (parser.Expect(DATATYPESym, "Datatype")) {
        dataType = DiagDataTypeCode(parser.Symbol());
        if (dataType != 0)
            parser.Advance();
        else
            parser.ChoiceError(kDiagDataTypeChoice);
    }
    bool indexGiven = false;
    if (parser.Symbol() == DIAGVALUEINDEXSym) {
        indexGiven = true;
        parser.Advance();
        diagValueIndex = hwd::RequiredULong(parser);
        if (parser.Running() && dataType != kDiagEnumDiag)
            parser.ErrOrWarn("DiagValueIndex not allowed");
    }
    if (parser.Running() && dataType == kDiagEnumDiag && !indexGiven)
        parser.ErrOrWarn("DiagValueIndex missing");
    parser.Expect(DIAGAREAOFFSETSym, "DiagAreaOffset");
    for (uint32_t& offset : areaOffset)
        offset = hwd::RequiredULong(parser);
    if (parser.InSet(parser.Symbol(), kSetDiagPositions)) {
        compileRule = CompileRuleCode(parser.Symbol());
        parser.Advance();
    }
    parser.Expect(ENDSym, "End");
    parser.Expect(DIAGINFOSym, "DiagInfo");
    if (parser.Running())
        AddHWDiagInfo(parser.Unit(), number, nullptr, nullptr, hidden, dataType, diagValueIndex,
                      areaOffset[0], areaOffset[1], areaOffset[2], compileRule);
}

} // namespace

void HWDParser::Diagnostics() {
    uint16_t moduleOffset = 0;
    int32_t compileRule = 0;

    Expect(DIAGNOSTICSSym, "Diagnostics");
    if (m_sym == MODULEOFFSETSym) {
        WarnUnlessConnectable(*this, "ModuleOffset is only allowed on connectable units.");
        Advance();
        moduleOffset = hwd::RequiredUShort(*this);
    }
    if (m_sym == COMPILERULESym) {
        WarnUnlessConnectable(*this, "CompileRule is only allowed on connectable units.");
        Advance();
        if (m_sym == POSITIONSym || m_sym == ORDINALSym || m_sym == NOOFFSETUPDATESym) {
            compileRule = CompileRuleCode(m_sym);
            Advance();
        } else {
            ChoiceError(kUnitCompileRuleChoice);
        }
    }
    while (m_sym == DIAGINFOSym)
        DiagInfo(*this);
    Expect(ENDSym, "End");
    Expect(DIAGNOSTICSSym, "Diagnostics");
    if (m_bRunning)
        SetDiagnosticsInfo(m_pUnit, moduleOffset, compileRule);
}
