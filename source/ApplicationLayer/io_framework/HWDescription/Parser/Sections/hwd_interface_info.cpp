// "INTERFACEINFO": which interface the unit offers, its I/O system type, the class identifiers of the
// components that serve it on the workstation and in the controller, and how a failed hardware
// configuration is handled. Obsolete and unsupported keywords are still read and leave the defaults.

#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser.h"

#include "runtime/base/guid.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_section_parts.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

namespace {

constexpr int32_t kInterfaceChoice = 9;
constexpr int32_t kIoSysTypeChoice = 10;
constexpr uint32_t kCIGIOSystemType = 4;

// The interface number of a supported interface keyword; 0 for any other symbol.
uint32_t InterfaceNumber(int32_t symbol) {
    switch (symbol) {
    case CPUDRIVERSym:
        return 1;
    case SERIALDRIVERSym:
        return 3;
    case TREVOPROTOCOLSym:
        return 4;
    case TREVOSBPROTOCOLSym:
        return 5;
    case MODBUSPROTOCOLSym:
        return 6;
    case MODEMDRIVERSym:
        return 7;
    case TCPIPDRIVERSym:
        return 8;
    case SERIALPROTOCOLSym:
        return 10;
    case SIEMENS3964RPROTOCOLSym:
        return 11;
    case PRINTERPROTOCOLSym:
        return 14;
    case PPPPROTOCOLSym:
        return 15;
    case ETHERNETPROTOCOLSym:
        return 17;
    case BRENBUSPROTOCOLSym:
        return 20;
    case CIGINTERFACESym:
        return 24;
    case COMPACTFLASHREADERSym:
        return 25;
    case COMPACTFLASHCARDSym:
        return 26;
    case QC602DRIVERSym:
        return 27;
    default:
        return 0;
    }
}

// One interface keyword: its number, or 0 with an information for the obsolete and unsupported ones.
uint32_t InterfaceKind(HWDParser& parser) {
    const int32_t symbol = parser.Symbol();
    uint32_t number = InterfaceNumber(symbol);
    if (number == 0) {
        const char* note = nullptr;
        if (symbol == FIELDBUSDRIVERDPSym)
            note = "FieldBusDriverDP is obsolete, Interface ignored";
        else if (symbol == FIELDBUSDRIVERFFSym)
            note = "FieldBusDriverFF is obsolete, Interface ignored";
        else if (parser.InSet(symbol, kSetOldInterfaces))
            note = "Unsupported interface.";
        if (note == nullptr) {
            parser.ChoiceError(kInterfaceChoice);
            return 0;
        }
        if (parser.Running())
            parser.Info(note, false);
    }
    parser.Advance();
    return number;
}

// One I/O system type keyword: 4 for the CIG I/O system; the older ones are read and ignored.
uint32_t IoSystemType(HWDParser& parser) {
    const char* note = nullptr;
    switch (parser.Symbol()) {
    case CIGIOSym:
        parser.Advance();
        return kCIGIOSystemType;
    case PROFIBUSDPSym:
        note = "ProfiBusDP is obsolete, IoSysType ignored";
        break;
    case BASICIOSym:
        note = "BasicIO is obsolete, IoSysType ignored";
        break;
    case GENERICIOSym:
        note = "GenericIO is obsolete, IoSysType ignored";
        break;
    default:
        parser.ChoiceError(kIoSysTypeChoice);
        return 0;
    }
    if (parser.Running())
        parser.Info(note, false);
    parser.Advance();
    return 0;
}

} // namespace

void HWDParser::InterfaceInfo() {
    uint32_t interfaceNumber = 0;
    uint32_t ioSysType = 0;
    uint32_t hwConfig = 1;
    GUID clsidTav = GUID_NULL;
    GUID clsidCtrl = GUID_NULL;

    Expect(INTERFACEINFOSym, "InterfaceInfo");
    if (m_sym == INTERFACESym) {
        Advance();
        interfaceNumber = InterfaceKind(*this);
    }
    if (m_sym == IOSYSTYPESym) {
        Advance();
        ioSysType = IoSystemType(*this);
    }
    if (m_sym == CLSID_TAVSym) {
        Advance();
        if (Check(GUIDSym, "GUID")) {
            if (m_bRunning)
                GetGUID(clsidTav);
            Advance();
        }
        Expect(CLSID_CTRLSym, "IID");
        if (Check(GUIDSym, "GUID")) {
            if (m_bRunning)
                GetGUID(clsidCtrl);
            Advance();
        }
    }
    if (m_sym == HWCONFIGSym) {
        Advance();
        hwConfig = hwd::FailMode(*this);
    }
    Expect(ENDSym, "End");
    Expect(INTERFACEINFOSym, "InterfaceInfo");
    if (m_bRunning)
        SetInterfaceInfo(m_pUnit, interfaceNumber, ioSysType, hwConfig, clsidTav, clsidCtrl);
}
