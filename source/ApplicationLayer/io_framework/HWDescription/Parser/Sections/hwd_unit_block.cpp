// The unit block "HWUNITINFO" ... "END HWUNITINFO": its header values make the record; its sections
// follow in a fixed order, each optional one recognised only at its place.

#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/guid.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_name_index.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"
#include "source/DataLayer/cc_objects/Base/hw_type_identifier.h"

#include <cstring>
#include <memory>

namespace {

constexpr uint32_t kSystemUnitAttribute = 0x10;
constexpr uint32_t kCompileAlwaysAttribute = 0x800;
constexpr uint32_t kDontDisplayPosAttribute = 0x1000;
constexpr uint32_t kAutoAttachAttribute = 0x8000;
constexpr uint32_t kNoBackgroundCopyAttribute = 0x10000;

// The icon kind of an icon keyword, or -1.
int32_t IconKind(int32_t symbol) {
    if (symbol >= SER320SYSTEMTYPESym && symbol <= LOMBBLOCKSym)
        return symbol - SER320SYSTEMTYPESym;
    if (symbol == COMPACTFLASHSym)
        return 40;
    if (symbol == OPPANELSym)
        return 42;
    if (symbol >= LNTYPESym && symbol <= ETHERNETIP_LINKINGDEVICETYPESym)
        return symbol - LNTYPESym + 43;
    return -1;
}

struct TypeIdentifierDeleter {
    void operator()(HWTypeIdentifier* id) const { delete id; }
};

} // namespace

void HWDParser::UnitInfo() {
    const HWDSectionProductions& sections = *m_pSections;
    std::unique_ptr<HWTypeIdentifier, TypeIdentifierDeleter> unitID;
    char description[kHWDMaxTokenLength + 1] = "";
    char information[kHWDMaxTokenLength + 1] = "";
    int32_t iconType = kDefaultIconType;
    uint32_t attributes = 0;
    uint16_t moduleType = 0;
    uint32_t maxNrOfHardwareUnits = 0;
    uint32_t maxNrOfVariableConnections = 0;
    uint8_t downloadNames = 0;
    uint8_t instanceNameDisable = 0;

    Expect(HWUNITINFOSym, "UnitInfo");
    Expect(HWUNITIDSym, "UnitID");
    if (m_sym == IntSym) {
        if (m_bRunning)
            unitID.reset(new HWTypeIdentifier(hw_GetULong()));
        Advance();
    } else if (m_sym == GUIDSym) {
        if (m_bRunning) {
            GUID guid;
            GetGUID(guid);
            unitID.reset(new HWTypeIdentifier(guid));
        }
        Advance();
    } else {
        ChoiceError(1);
    }

    Expect(DESCRIPTIONSym, "Description");
    if (Check(StringSym, "String")) {
        if (m_bRunning) {
            GetString(description);
            if (std::strpbrk(description, ",.`;:") != nullptr)
                ErrOrWarn("Description contains illegal characters.");
            if (m_bRunning)
                LogParsing(description);
        }
        Advance();
    }
    if (m_sym == INFORMATIONSym) {
        Advance();
        if (Check(StringSym, "String")) {
            if (m_bRunning)
                GetString(information);
            Advance();
        }
    }
    if (m_sym == HELPPROJECTSym) {
        if (m_bRunning)
            Info("HelpProject is obsolete, keyword ignored", false);
        Advance();
        Expect(StringSym, "String");
    }
    if (m_sym == ICONSSym)
        Icons(iconType);
    if (m_sym == ATTRIBUTESSym)
        Attributes(attributes);
    if (m_sym == MODULETYPESym) {
        Advance();
        if (Check(IntSym, "Int")) {
            if (m_bRunning)
                moduleType = hw_GetUShort();
            Advance();
        }
    }
    for (int32_t keyword : {MAXNROFHARDWAREUNITSSym, MAXNROFVARIABLECONNECTIONSSym}) {
        if (m_sym != keyword)
            continue;
        if (m_bRunning && (attributes & kCPUUnitAttribute) == 0)
            SemErr("Keyword only allowed on CPU Units");
        Advance();
        if (Check(IntSym, "Int")) {
            if (m_bRunning)
                (keyword == MAXNROFHARDWAREUNITSSym ? maxNrOfHardwareUnits : maxNrOfVariableConnections) =
                    hw_GetULong();
            Advance();
        }
    }
    if (InSet(m_sym, kSetDownloadNames)) {
        downloadNames = 1;
        Advance();
    }
    if (m_sym == INSTANCENAMEDISABLESym) {
        instanceNameDisable = 1;
        Advance();
    }

    if (m_bRunning) {
        HWUnitInfo* unit = NewHWUnitInfo(unitID.get(), description, information, iconType, attributes,
                                         moduleType, maxNrOfHardwareUnits, maxNrOfVariableConnections,
                                         downloadNames, instanceNameDisable);
        Assertion(unit != nullptr, "HWDParser::UnitInfo: no memory for the unit record");
        unitID.release();
        if (m_pUnit != nullptr)
            ReleaseHWUnitInfo(&m_pUnit);
        m_pUnit = unit;
        m_pParameterNames->Clear();
        m_pVisibleChannelNames->Clear();
    }
    unitID.reset();

    auto section = [this](HWDSectionProductions::Production production, int32_t keyword) {
        if (m_sym == keyword && production != nullptr)
            production(*this);
    };
    section(sections.InterfaceInfo, INTERFACEINFOSym);
    section(sections.ConnectionInfo, CONNECTIONINFOSym);
    section(sections.RedundancyInfo, REDUNDANCYINFOSym);
    section(sections.ExternalConfigInfo, EXTERNALCONFIGINFOSym);
    if (m_sym == AUTOATTACHINFOSym)
        AutoAttachInfo();

    if (m_sym == SUBUNITSSym) {
        Advance();
        if (Check(IntSym, "Int")) {
            if (m_bRunning)
                m_pUnit->NrOfSubUnits = hw_GetUShort();
            Advance();
        }
    }
    if (m_sym == ALLOWEDSIBLINGPOSITIONSSym) {
        Advance();
        HWPositionSet positions;
        Positions(positions, true);
        if (m_bRunning) {
            if (positions.size() > 0xFFFF)
                ErrOrWarn("Too many positions");
            else
                m_pUnit->puAllowedSiblingPositions = NewHWPositions(positions);
        }
    }
    if (m_sym == AUTOCREATESUBUNITSSym) {
        if (m_bRunning) {
            if (m_pUnit->NrOfSubUnits != 0)
                ErrOrWarn("SubUnits should not be defined when using AutoCreateSubUnits");
            if (m_bRunning)
                m_pUnit->AutoCreateSubUnits = 1;
        }
        Advance();
    } else if (m_sym == READONLYCREATESUBUNITSSym) {
        if (m_bRunning)
            m_pUnit->AutoCreateSubUnits = 2;
        Advance();
    }
    section(sections.LogicalNumbers, LOGICALNUMBERSSym);
    section(sections.DiscreteNumbers, DISCRETENUMBERSSym);

    if (m_bRunning && m_pUnit->pAutoAttachInfo != nullptr) {
        for (const AutoAttachEntry& entry : m_pUnit->pAutoAttachInfo->AutoAttachEntries) {
            if (!CheckPositions(entry.Positions, false)) {
                SemErr("Invalid positions in AutoAttach Positions list.");
                break;
            }
        }
    }
    section(sections.SubUnitTypes, SUBUNITTYPESSym);
    // Automatic creation is recorded by the sub-unit types themselves.
    if (m_bRunning && m_pUnit->AutoCreateSubUnits == 1)
        m_pUnit->AutoCreateSubUnits = 0;

    if (m_sym == PARAMETERSSym) {
        Advance();
        for (bool first = true; m_sym == PARAMINFOSym && sections.ParamInfo != nullptr; first = false)
            sections.ParamInfo(*this, first);
        Expect(ENDSym, "End");
        Expect(PARAMETERSSym, "Parameters");
    }
    if (m_sym == PARVALLISTSym) {
        Advance();
        while (m_sym == PARVALSym && sections.ParVal != nullptr)
            sections.ParVal(*this);
        Expect(ENDSym, "End");
        Expect(PARVALLISTSym, "ParValList");
    }
    if (m_sym == CHANNELSSym) {
        Advance();
        while (m_sym == CHANNELINFOSym && sections.ChannelInfo != nullptr)
            sections.ChannelInfo(*this);
        Expect(ENDSym, "End");
        Expect(CHANNELSSym, "Channels");
    }
    section(sections.Diagnostics, DIAGNOSTICSSym);
    section(sections.DiagValueList, DIAGVALUELISTSym);
    section(sections.IoUnitStatus, IOUNITSTATUSSym);
    section(sections.UnitStatusText, UNITSTATUSTEXTSym);
    section(sections.UnitStatusSeverity, UNITSTATUSSEVERITYSym);
    if (m_sym == CONFIGURATIONSym) {
        Advance();
        int configurations = 0;
        for (; configurations < 2 && m_sym == CONFIGINFOSym && sections.ConfigInfo != nullptr;
             ++configurations)
            sections.ConfigInfo(*this);
        if (configurations == 2 && m_bRunning &&
            (m_pUnit->puHWConfigInfo == nullptr || m_pUnit->puHWEmptyConfigInfo == nullptr))
            ErrOrWarn("Invalid ConfigInfo combination");
        Expect(ENDSym, "End");
        Expect(CONFIGURATIONSym, "Configuration");
    }

    Expect(HWUNITINFOCRCSym, "CRCId");
    if (Check(IntSym, "Int")) {
        if (m_bRunning)
            m_pUnit->HWDCRC = hw_GetUShort();
        Advance();
    }
    Expect(ENDSym, "End");
    Expect(HWUNITINFOSym, "UnitInfo");
}

void HWDParser::Icons(int32_t& iconType) {
    if (m_bRunning)
        Info("'Icons' is obsolete. Icons are now set on hardware type.", false);
    Advance();
    int32_t kind = IconKind(m_sym);
    if (kind < 0) {
        ChoiceError(3);
        return;
    }
    if (m_bRunning)
        iconType = kind;
    Advance();
}

void HWDParser::Attributes(uint32_t& attributes) {
    Advance();
    while (InSet(m_sym, kSetAttributes)) {
        if (m_bRunning) {
            const char* obsolete = nullptr;
            switch (m_sym) {
            case CPUUNITSym:
                attributes |= kCPUUnitAttribute;
                break;
            case SYSTEMUNITSym:
                attributes |= kSystemUnitAttribute;
                break;
            case COMPILEALWAYSSym:
                attributes |= kCompileAlwaysAttribute;
                break;
            case DONTDISPLAYPOSSym:
                attributes |= kDontDisplayPosAttribute;
                break;
            case NOBACKGROUNDCOPYSym:
                attributes |= kNoBackgroundCopyAttribute;
                break;
            case AUTOATTACHSym:
                attributes |= kAutoAttachAttribute;
                Info("AutoAttach is deprecated, please consider using AutoAttachInfo instead.", false);
                break;
            case SAFETYIOSym:
                m_bSafetyIO = true;
                Info("SafetyIO is deprecated, please consider using SIL on each channel instead.", false);
                break;
            case ADAPTERUNITSym:
                obsolete = "AdapterUnit is obsolete, keyword ignored";
                break;
            case IOUNITSym:
                obsolete = "IOUnit is obsolete, keyword ignored";
                break;
            case ANALOGINSym:
                obsolete = "AnalogIn is obsolete, keyword ignored";
                break;
            case ANALOGOUTSym:
                obsolete = "AnalogOut is obsolete, keyword ignored";
                break;
            case DIGITALINSym:
                obsolete = "DigitalIn is obsolete, keyword ignored";
                break;
            case DIGITALOUTSym:
                obsolete = "DigitalOut is obsolete, keyword ignored";
                break;
            case DEVELOPERSPRODUCTSym:
                obsolete = "DevelopersProduct is obsolete, keyword ignored";
                break;
            case ONBOARDIOSym:
                obsolete = "OnBoardIO is obsolete, keyword ignored";
                break;
            default:
                break;
            }
            if (obsolete != nullptr)
                Info(obsolete, false);
        }
        Advance();
    }
}
