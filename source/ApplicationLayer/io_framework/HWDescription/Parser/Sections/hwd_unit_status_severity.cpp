// "UNITSTATUSSEVERITY": how each device-specific or extended status bit is indicated and propagated:
// as a general error or warning, as an event or an alarm (acknowledged automatically or not) with a
// severity, and, for units in the NAMUR NE 107 scheme, in which category.

#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser.h"

#include "runtime/base/heap.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_section_parts.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

#include <vector>

namespace {

constexpr int32_t kNE107ModeChoice = 39;
constexpr int32_t kNE107CategoryChoice = 42;
constexpr int32_t kSeverityChoice = 44;
constexpr uint32_t kMaxSeverities = 32;
// The NE 107 categories that leave the general indication the lowest priority.
constexpr int32_t kDiagnosisActiveOK = 2;

// A keyword of a range that stands for 1, 2, 3 ... in symbol order; 0 outside the range.
int32_t RangeCode(int32_t symbol, int32_t first, int32_t last) {
    return symbol >= first && symbol <= last ? symbol - first + 1 : 0;
}

// "TRIGGERALARM [AUTOACK] [NE107 <category>]".
void AlarmTrigger(HWDParser& parser, int32_t ne107Mode, SeverityEntry& entry) {
    entry.Trigger = 2;
    parser.Advance();
    if (parser.Symbol() == AUTOACKSym) {
        entry.Trigger = 3;
        parser.Advance();
    }
    if (parser.Symbol() == NE107Sym) {
        if (parser.Running() && ne107Mode == 0)
            parser.SemErr("Only allowed for NE107 enabled modules");
        parser.Advance();
        entry.NE107Status = RangeCode(parser.Symbol(), DIAGNOSISPASSIVESym, FAILURESym);
        if (entry.NE107Status != 0)
            parser.Advance();
        else
            parser.ChoiceError(kNE107CategoryChoice);
    }
    if (parser.Running() && ne107Mode != 0 && entry.Indication != 0 && entry.NE107Status == 0)
        parser.Info("NE107 is missing for bit with GeneralError/GeneralWarning and TriggerAlarm in NE107 "
                    "enabled module",
                    false);
}

// One entry: a bit keyword, then its optional indication, trigger and severity.
SeverityEntry Severity(HWDParser& parser, int32_t ne107Mode) {
    SeverityEntry entry{};
    entry.StatusBit = hwd::StatusWordBit(parser.Symbol()) | hwd::ExtStatusWordBit(parser.Symbol());
    parser.Advance();
    if (parser.InSet(parser.Symbol(), kSetGeneralIndications)) {
        entry.Indication = static_cast<int32_t>(hwd::StatusWordBit(parser.Symbol()));
        parser.Advance();
    }
    if (parser.InSet(parser.Symbol(), kSetTriggers)) {
        if (parser.Symbol() == TRIGGEREVENTSym) {
            entry.Trigger = 1;
            parser.Advance();
        } else {
            AlarmTrigger(parser, ne107Mode, entry);
        }
        entry.Severity = RangeCode(parser.Symbol(), SEVERITYLOWSym, SEVERITYHIGHSym);
        if (entry.Severity != 0)
            parser.Advance();
        else
            parser.ChoiceError(kSeverityChoice);
    }
    if (parser.Running() && ne107Mode != 0 && entry.Indication != 0 &&
        entry.NE107Status <= kDiagnosisActiveOK)
        parser.Info("GeneralError/GeneralWarning indication and propagation has lowest priority for NE107 "
                    "enabled modules",
                    false);
    return entry;
}

} // namespace

void HWDParser::UnitStatusSeverity() {
    int32_t ne107Mode = 0;
    std::vector<SeverityEntry> entries;
    bool fullReported = false;

    Expect(UNITSTATUSSEVERITYSym, "UnitStatusSeverity");
    if (m_sym == NE107Sym) {
        Advance();
        ne107Mode = RangeCode(m_sym, SINGLECHANNELMODULESym, STANDARDMODULESym);
        if (ne107Mode != 0)
            Advance();
        else
            ChoiceError(kNE107ModeChoice);
    }
    while (InSet(m_sym, kSetDeviceSpecific)) {
        const SeverityEntry entry = Severity(*this, ne107Mode);
        if (!m_bRunning)
            continue;
        if (entries.size() < kMaxSeverities) {
            entries.push_back(entry);
        } else if (!fullReported) {
            fullReported = true;
            ErrOrWarn("Too many UnitStatusSeverities");
        }
    }
    Expect(ENDSym, "End");
    Expect(UNITSTATUSSEVERITYSym, "UnitStatusSeverity");
    if (!m_bRunning)
        return;
    const auto count = static_cast<uint16_t>(entries.size());
    std::vector<uint32_t> bits(count);
    std::vector<int32_t> indications(count), triggers(count), severities(count), categories(count);
    for (uint16_t i = 0; i < count; ++i) {
        bits[i] = entries[i].StatusBit;
        indications[i] = entries[i].Indication;
        triggers[i] = entries[i].Trigger;
        severities[i] = entries[i].Severity;
        categories[i] = entries[i].NE107Status;
    }
    DisposeElem(&m_pUnit->puHWUnitStatusSeverity);
    m_pUnit->puHWUnitStatusSeverity =
        NewHWUnitStatusSeverity(ne107Mode, bits.data(), indications.data(), triggers.data(),
                                severities.data(), categories.data(), count);
}
