#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_symbol_sets.h"

#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser.h"

#include <cstring>

void HWDSymbolSet::Clear() {
    std::memset(bits, 0, sizeof bits);
}

void HWDSymbolSet::Add(int32_t symbol) {
    bits[symbol >> 3] = static_cast<uint8_t>(bits[symbol >> 3] | 1u << (symbol & 7));
}

void HWDSymbolSet::AddRange(int32_t first, int32_t last) {
    for (int32_t s = first; s <= last; ++s)
        Add(s);
}

HWDSymbolSet SymbolSetUnion(const HWDSymbolSet& a, const HWDSymbolSet& b) {
    HWDSymbolSet u;
    for (size_t i = 0; i < sizeof u.bits; ++i)
        u.bits[i] = static_cast<uint8_t>(a.bits[i] | b.bits[i]);
    return u;
}

void HWDParser::InitSymbolSets() {
    for (HWDSymbolSet& set : m_symbolSets)
        set.Clear();
    auto set = [this](int32_t id) -> HWDSymbolSet& { return m_symbolSets[id - 1]; };

    set(kSetDownloadNames).Add(DOWNLOADINSTANCENAMESFORSUBUNITSSym);
    set(kSetDownloadNames).Add(DOWNLOADLOGICALNAMESFORSUBUNITSSym);
    set(kSetCreateSubUnits).Add(AUTOCREATESUBUNITSSym);
    set(kSetCreateSubUnits).Add(READONLYCREATESUBUNITSSym);
    set(kSetAttributes).AddRange(CPUUNITSym, SAFETYIOSym);
    set(kSetAttributes).Add(AUTOATTACHSym);
    set(kSetSubUnitTypeItems).Add(HWUNITIDSym);
    set(kSetSubUnitTypeItems).AddRange(SEPARATORSym, SUBMENUENDSym);
    set(kSetOldInterfaces).Add(BRENLINKPROTOCOLSym);
    set(kSetOldInterfaces).Add(FIXEDBRENLINKPROTOCOLSym);
    set(kSetOldInterfaces).Add(OPBOARDPROTOCOLSym);
    set(kSetOldInterfaces).Add(PROFIBUSFMSPROTOCOLSym);
    set(kSetOldInterfaces).Add(PROFIBUSCOMREFPROTOCOLSym);
    set(kSetOldInterfaces).Add(DATAHIGHWAYPROTOCOLSym);
    set(kSetRedundancyOptions).Add(BACKUPPOSITIONOFFSETSym);
    set(kSetRedundancyOptions).Add(BACKUPINPAIRSym);
    set(kSetVisibility).AddRange(HIDDENSym, READONLYVISIBLESym);
    set(kSetParamStateInfo).Add(OSPINFOSym);
    set(kSetParamStateInfo).Add(SAFESTATEINFOSym);
    set(kSetOldIOData).Add(BASICIODATASym);
    set(kSetOldIOData).Add(GENERICIODATASym);
    set(kSetParamAreas).Add(CONFAREASym);
    set(kSetParamAreas).Add(CFGDATASym);
    set(kSetParamAreas).Add(USERPRMDATASym);
    set(kSetParamAreas).Add(PRMDATASym);
    set(kSetParamAreas).Add(CIGIODATASym);
    set(kSetParamTypeFlags).AddRange(WORDPARAMSym, SCALETORANGESym);
    set(kSetChannelConflicts).Add(CONFLICTINFOSym);
    set(kSetChannelConflicts).Add(EXCLUDESCHANNELSSym);
    set(kSetChannelIntIn).Add(INT_INSym);
    set(kSetChannelIntIn).Add(DINT_INSym);
    set(kSetChannelIntOut).Add(INT_OUTSym);
    set(kSetChannelIntOut).Add(DINT_OUTSym);
    set(kSetDiagPositions).Add(POSITIONSym);
    set(kSetDiagPositions).Add(ORDINALONESym);
    set(kSetDiagPositions).Add(ORDINALZEROSym);
    for (int32_t id : {kSetDiagActions, kSetDiagStatusActions}) {
        set(id).Add(MODULEMISSINGSym);
        set(id).Add(WRONGMODULETYPESym);
        set(id).AddRange(DEVICESPECIFIC1Sym, EASym);
        set(id).Add(UNITBPRIMARYSym);
    }
    set(kSetDiagActions).Add(NOACTIONSym);
    set(kSetStatusWords).AddRange(IOERRORSym, DEVICESPECIFIC10Sym);
    set(kSetExtStatusWords).AddRange(EXTENDEDSTATUS1Sym, UNITBPRIMARYSym);
    set(kSetUnitStatusTexts).AddRange(IOERRORSym, UNITBPRIMARYSym);
    set(kSetDeviceSpecific).AddRange(DEVICESPECIFIC1Sym, EXTENDEDSTATUS22Sym);
    set(kSetGeneralIndications).Add(GENERALERRORSym);
    set(kSetGeneralIndications).Add(GENERALWARNINGSym);
    set(kSetTriggers).Add(TRIGGEREVENTSym);
    set(kSetTriggers).Add(TRIGGERALARMSym);
    set(kSetValueKinds).Add(WORDSym);
    set(kSetValueKinds).Add(BYTESym);
    set(kSetInValues).Add(INWORDSym);
    set(kSetInValues).Add(INBYTESym);
    set(kSetOutValues).Add(OUTWORDSym);
    set(kSetOutValues).Add(OUTBYTESym);
    set(kSetConfValues).Add(CONFWORDSym);
    set(kSetConfValues).Add(CONFBYTESym);
    set(kSetConnData).Add(DPCONNDATASym);
    set(kSetConnData).Add(CIGIOCONNDATASym);
    set(kSetConnData).Add(BASICIOCONNDATASym);
    set(kSetConnData).Add(GENERICIOCONNDATASym);
    set(kSetOldConnData).Add(BASICIOCONNDATASym);
    set(kSetOldConnData).Add(GENERICIOCONNDATASym);
    set(kSetSynchronize).Add(SYNCRONIZEDATAEXCHANGESym);
    set(kSetSynchronize).Add(SYNCHRONIZEDATAEXCHANGESym);
}

bool HWDParser::InSet(int32_t symbol, int32_t set) const {
    return set >= 1 && set <= kHWDSymbolSetCount && m_symbolSets[set - 1].Contains(symbol);
}
