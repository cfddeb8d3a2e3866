// "REDUNDANCYINFO": how a redundant unit behaves (the consequence of a switch-over, switch-over and
// backup support), where its backup sits, its redundancy data and the place of its redundancy state
// in a CIG I/O data package.

#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser.h"

#include "runtime/base/heap.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_section_parts.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

namespace {

constexpr int32_t kConsequenceChoice = 13;
constexpr int32_t kRedundancyIconChoice = 15;
constexpr uint32_t kDefaultRedundancyIcon = 38;
constexpr uint16_t kMaxBitOffset = 7;

// The icon number of a redundancy icon keyword; 0 for any other symbol.
uint32_t RedundancyIconNumber(int32_t symbol) {
    switch (symbol) {
    case REDUNDANTCPUSym:
        return 31;
    case REDUNDANTCISym:
        return 32;
    case REDUNDANTFCISym:
        return 33;
    case REDUNDANTIOSym:
        return 34;
    case REDUNDANTJ760CISym:
        return 35;
    case REDUNDANTRACKSym:
        return 36;
    case REDUNDANTRACKIOSym:
        return 37;
    case REDUNDANTDEFAULTADAPTERSym:
        return 38;
    case REDUNDANTDEFAULTIOSym:
        return 39;
    default:
        return 0;
    }
}

// The consequence of a switch-over, or -1 for a symbol that names none.
int32_t ConsequenceOf(int32_t symbol) {
    switch (symbol) {
    case NOACTIONSym:
        return 0;
    case HWCONFIGSym:
        return 1;
    case IOCONNECTSym:
        return 2;
    case IOCONFIGSym:
        return 4;
    default:
        return -1;
    }
}

} // namespace

void HWDParser::RedundancyInfo() {
    uint32_t icon = kDefaultRedundancyIcon;
    uint32_t consequence = 0;
    uint8_t supportSwitchover = 0;
    uint8_t supportResetBackup = 0;
    uint16_t backupPositionOffset = 0;
    uint8_t backupInPair = 0;
    HWByteData* redundancyData = nullptr;
    uint8_t cigioData = 0;
    uint16_t cigioByteOffset = 0;
    uint16_t cigioBitOffset = 0;
    uint16_t cigioIndex = 0;
    uint8_t useInComputation = 0;

    Expect(REDUNDANCYINFOSym, "RedundancyInfo");
    if (m_sym == REDUNDANCYICONSym) {
        if (m_bRunning)
            Info("'RedundancyIcon' is obsolete. Icons are now set on hardware type.", false);
        Advance();
        if (uint32_t number = RedundancyIconNumber(m_sym); number != 0) {
            icon = number;
            Advance();
        } else {
            ChoiceError(kRedundancyIconChoice);
        }
    }
    if (Expect(CONSEQUENCESym, "Consequence")) {
        if (int32_t value = ConsequenceOf(m_sym); value >= 0) {
            consequence = static_cast<uint32_t>(value);
            Advance();
        } else {
            ChoiceError(kConsequenceChoice);
        }
    }
    if (m_sym == SUPPORTSWITCHOVERSym) {
        supportSwitchover = 1;
        Advance();
    }
    if (m_sym == SUPPORTRESETBACKUPSym) {
        supportResetBackup = 1;
        Advance();
    }
    if (m_sym == BACKUPPOSITIONOFFSETSym) {
        Advance();
        const bool given = m_sym == IntSym;
        backupPositionOffset = hwd::RequiredUShort(*this);
        if (given && m_bRunning && backupPositionOffset == 0)
            ErrOrWarn("BackupPositionOffset is 0");
    } else if (m_sym == BACKUPINPAIRSym) {
        backupInPair = 1;
        Advance();
    }
    if (m_sym == REDUNDANCYDATASym) {
        Advance();
        hwd::ByteData(*this, redundancyData);
    }
    if (m_sym == CIGIODATASym) {
        cigioData = 1;
        Advance();
        cigioByteOffset = hwd::RequiredUShort(*this);
        cigioBitOffset = hwd::RequiredUShort(*this);
        if (m_bRunning && cigioBitOffset > kMaxBitOffset)
            SemErr("Illegal BitOffset");
        cigioIndex = hwd::RequiredUShort(*this);
        if (m_sym == USEINCOMPUTATIONSym) {
            useInComputation = 1;
            Advance();
        }
    }
    Expect(ENDSym, "End");
    Expect(REDUNDANCYINFOSym, "RedundancyInfo");
    if (!m_bRunning) {
        DisposeElem(&redundancyData);
        return;
    }
    if (m_pUnit->puHWRedundancyInfo != nullptr) {
        DisposeElem(&m_pUnit->puHWRedundancyInfo->puRedundancyData);
        DisposeElem(&m_pUnit->puHWRedundancyInfo);
    }
    m_pUnit->puHWRedundancyInfo = NewHWRedundancyInfo(
        icon, consequence, supportSwitchover, supportResetBackup, backupPositionOffset, backupInPair,
        redundancyData, cigioData, cigioByteOffset, cigioBitOffset, cigioIndex, useInComputation);
}
