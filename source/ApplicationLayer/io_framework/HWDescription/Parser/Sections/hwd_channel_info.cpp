// "CHANNELINFO": one I/O channel of the unit, with its name, data type, copy routine and parameters,
// conflicts, task restriction group and safety level; it joins the unit's channels by number.

#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser.h"

#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_name_index.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_production_helpers.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/safety_copy_routines.h"

#include <vector>

namespace {

// The SIL code stored for the SIL written; -1 for a value that has none.
int32_t SILCode(uint8_t sil) {
    switch (sil) {
    case 0:
    case 1:
        return 0;
    case 2:
        return 1;
    case 3:
        return 2;
    default:
        return -1;
    }
}

constexpr uint32_t kMaxExcludedChannels = 65535;

} // namespace

void HWDParser::ChannelInfo() {
    uint16_t number = 0;
    char name[kHWDMaxTokenLength + 1] = "";
    hwd::StringListOwner compatibleNames;
    uint8_t hidden = 0;
    uint16_t conflictInfo = 0;
    int32_t dataType = 0;
    uint32_t routine = 0;
    uint16_t nrOfCopyParameters = 0;
    uint32_t copyParameters[kMaxCopyParameters] = {};
    std::vector<uint16_t> excludedChannels;
    uint16_t taskRestrictionGroup = 0;
    int32_t sil = 0;

    Expect(CHANNELINFOSym, "ChannelInfo");
    Expect(NUMBERSym, "Number");
    if (Check(IntSym, "Int")) {
        if (m_bRunning)
            number = hw_GetUShort();
        Advance();
    }
    bool compatibleBlock = false;
    if (m_sym == CHANNELNAMESym) {
        Advance();
        if (Check(StringSym, "String")) {
            if (m_bRunning)
                GetString(name);
            Advance();
        }
        if (m_sym == COMPATIBLESTRINGSSym) {
            CompatibleStrings(compatibleNames.List(), false, true);
            compatibleBlock = true;
        }
    }
    if (m_sym == HIDDENSym) {
        hidden = 1;
        Advance();
    }
    if (m_bRunning) {
        if (hidden != 0) {
            if (compatibleBlock)
                SemErr("CompatibleStrings is not allowed for Hidden channels.");
        } else if (name[0] == '\0') {
            ErrOrWarn("No ChannelName specified.");
            if (m_bRunning)
                m_pUnit->ChannelNamesAreIdentifiers = 0;
        } else if (VisibleChannelNames().Contains(name)) {
            Info("ChannelName conflict.", false);
            m_pUnit->ChannelNamesAreIdentifiers = 0;
        }
    }

    hwd::ChannelDataType(*this, dataType);
    Expect(ROUTINESym, "Routine");
    if (Check(IntSym, "Int")) {
        if (m_bRunning)
            routine = hw_GetULong();
        Advance();
    }
    if (m_sym == COPYPARAMETERSSym) {
        Advance();
        // Up to two zeros in front of the first value that counts are left over from older files.
        int skippedZeros = 0;
        bool warned = false;
        while (m_sym == IntSym) {
            if (m_bRunning) {
                uint32_t value = hw_GetULong();
                if (nrOfCopyParameters == 0 && skippedZeros < 2 && value == 0) {
                    ++skippedZeros;
                } else if (nrOfCopyParameters < kMaxCopyParameters) {
                    copyParameters[nrOfCopyParameters++] = value;
                } else if (!warned) {
                    warned = true;
                    ErrOrWarn("Too many copy parameters");
                }
            }
            Advance();
        }
    }
    if (m_bRunning)
        hwd::UpdateCopyParameters(*this, routine, nrOfCopyParameters, copyParameters);

    if (InSet(m_sym, kSetChannelConflicts)) {
        if (m_sym == CONFLICTINFOSym) {
            Advance();
            if (Check(IntSym, "Int")) {
                if (m_bRunning)
                    conflictInfo = hw_GetUShort();
                Advance();
            }
        } else {
            Advance();
            bool warned = false;
            while (m_sym == IntSym) {
                if (m_bRunning) {
                    uint16_t excluded = hw_GetUShort();
                    if (excludedChannels.size() < kMaxExcludedChannels) {
                        excludedChannels.push_back(excluded);
                    } else if (!warned) {
                        warned = true;
                        ErrOrWarn("Too many excluded channels");
                    }
                }
                Advance();
            }
        }
    }
    if (m_sym == TASKRESTRICTIONGROUPSym) {
        Advance();
        if (Check(IntSym, "Int")) {
            if (m_bRunning) {
                taskRestrictionGroup = hw_GetUShort();
                if (taskRestrictionGroup == 0)
                    ErrOrWarn("TaskRestrictionGroup is 0");
            }
            Advance();
        }
    }
    if (m_sym == SILSym) {
        if (m_bRunning && m_bSafetyIO)
            SemErr("Channel SIL is not allowed with SafetyIO");
        Advance();
        if (Check(IntSym, "Int")) {
            if (m_bRunning) {
                uint8_t written = hw_GetUChar();
                if (written != 0 && !IsSafetyCopyRoutine(routine))
                    SemErr("SIL channel must use safety copy routine");
                else if (SILCode(written) < 0)
                    SemErr("SIL must be 0, 1, 2, or 3");
                else
                    sil = SILCode(written);
            }
            Advance();
        }
    }
    Expect(ENDSym, "End");
    Expect(CHANNELINFOSym, "ChannelInfo");

    if (!m_bRunning)
        return;
    AddHWChannelInfo(m_pUnit, number, name, compatibleNames.Release(), hidden, conflictInfo, dataType,
                     routine, nrOfCopyParameters, copyParameters,
                     static_cast<uint16_t>(excludedChannels.size()), excludedChannels.data(),
                     taskRestrictionGroup, sil);
    if (hidden == 0)
        VisibleChannelNames().Add(name);
}

void hwd::ChannelDataType(HWDParser& parser, int32_t& code) {
    parser.Expect(DATATYPESym, "DataType");
    ReadKeywordCode(parser,
                    {{BOOL_INSym, kChannelBoolIn},
                     {BOOL_OUTSym, kChannelBoolOut},
                     {INT_INSym, kChannelIntIn},
                     {DINT_INSym, kChannelIntIn},
                     {INT_OUTSym, kChannelIntOut},
                     {DINT_OUTSym, kChannelIntOut},
                     {REAL_INSym, kChannelRealIn},
                     {REAL_OUTSym, kChannelRealOut},
                     {STATUS_INSym, kChannelStatusIn},
                     {DWORD_INSym, kChannelDWordIn},
                     {DWORD_OUTSym, kChannelDWordOut}},
                    28, code);
}
