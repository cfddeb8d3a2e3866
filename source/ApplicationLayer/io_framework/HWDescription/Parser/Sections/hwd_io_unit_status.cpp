// "IOUNITSTATUS": the status entries of a unit with a status word. An entry names status-word bits or
// extended-status bits and carries four data values; status entries and extended entries are kept
// apart, up to 15 and 32 of them.

#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser.h"

#include "runtime/base/heap.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_section_parts.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

#include <vector>

namespace {

constexpr uint32_t kStatusDataValues = 4;

// One "STATUSTYPE" entry; false when it is an extended entry (extended bits or none at all).
bool StatusEntry(HWDParser& parser, IoUnitStatusEntry& entry) {
    bool isStatus = false;
    bool combinationReported = false;
    parser.Advance();
    while (parser.InSet(parser.Symbol(), kSetStatusWords)) {
        hwd::StatusType(parser, entry.StatusType);
        isStatus = true;
    }
    while (parser.InSet(parser.Symbol(), kSetExtStatusWords)) {
        hwd::ExtStatusType(parser, entry.StatusType);
        if (parser.Running() && isStatus && !combinationReported) {
            combinationReported = true;
            parser.ErrOrWarn("StatusType: Illegal Combination");
        }
    }
    parser.Expect(STATUSDATASym, "StatusData");
    uint32_t count = 0;
    bool tooManyReported = false;
    while (parser.Symbol() == IntSym) {
        if (parser.Running()) {
            if (count < kStatusDataValues) {
                entry.StatusData[count++] = parser.hw_GetULong();
            } else if (!tooManyReported) {
                tooManyReported = true;
                parser.ErrOrWarn("StatusData: Too many values");
            }
        }
        parser.Advance();
    }
    if (parser.Running() && count < kStatusDataValues)
        parser.ErrOrWarn("StatusData: Too few values");
    return isStatus;
}

} // namespace

void HWDParser::IoUnitStatus() {
    std::vector<IoUnitStatusEntry> status;
    std::vector<IoUnitStatusEntry> extStatus;
    bool statusFullReported = false;
    bool extStatusFullReported = false;

    Expect(IOUNITSTATUSSym, "IoUnitStatus");
    if (m_sym == NOBACKGROUNDUNDEROVERFLOWSym) {
        if (m_bRunning)
            m_pUnit->BackgroundUnderOverflow = 0;
        Advance();
    }
    while (m_sym == STATUSTYPESym) {
        IoUnitStatusEntry entry{};
        const bool isStatus = StatusEntry(*this, entry);
        if (!m_bRunning)
            continue;
        if (isStatus) {
            if (status.size() < kMaxStatus)
                status.push_back(entry);
            else if (!statusFullReported) {
                statusFullReported = true;
                ErrOrWarn("Too many Status entries.");
            }
        } else {
            if (extStatus.size() < kMaxExtStatus)
                extStatus.push_back(entry);
            else if (!extStatusFullReported) {
                extStatusFullReported = true;
                ErrOrWarn("Too many ExtStatus entries.");
            }
        }
    }
    Expect(ENDSym, "End");
    Expect(IOUNITSTATUSSym, "IoUnitStatus");
    if (!m_bRunning)
        return;
    DisposeElem(&m_pUnit->puHWIoUnitStatus);
    m_pUnit->puHWIoUnitStatus = NewHWIoUnitStatus(static_cast<uint16_t>(status.size()), status.data(),
                                                  static_cast<uint16_t>(extStatus.size()), extStatus.data());
}
