// The alarm-and-event listing of a parsing group: per accepted unit a table of its status bits with
// their indication, trigger, severity and text, in columns of fixed width.

#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser_interface.h"

#include "runtime/base/string_convert.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

#include <string>

namespace {

constexpr uint32_t kLastExtendedStatusBit = 0x200000;

int HighestBit(uint32_t bits) {
    int b = -1;
    for (; bits != 0; bits >>= 1)
        ++b;
    return b;
}

const char* IndicationField(int32_t indication) {
    switch (indication) {
    case 0x10000:
        return "\tError  ";
    case 0x20000:
        return "\tWarning";
    default:
        return "\t -     ";
    }
}

const char* TriggerField(int32_t trigger) {
    switch (trigger) {
    case 1:
        return "\tEvent       ";
    case 2:
        return "\tAlarm       ";
    case 3:
        return "\tAlarmAutoAck";
    default:
        return "\t -          ";
    }
}

const char* SeverityField(int32_t severity) {
    switch (severity) {
    case 1:
        return "\tLow     ";
    case 2:
        return "\tMedium  ";
    case 3:
        return "\tHigh    ";
    case 4:
        return "\tCritical";
    case 5:
        return "\tFatal   ";
    default:
        return "\t -      ";
    }
}

} // namespace

void HWDParserInterface::PrintAlarmsAndEvents(const HWUnitInfo* record) {
    if (m_pAlarmListFile == nullptr)
        return;
    const HWUnitStatusSeverity* severities = record->puHWUnitStatusSeverity;
    if (severities != nullptr && severities->NrOfSeverities > 0) {
        CString description;
        pStringToCString(record->Description, description);
        std::string block = "//**" + description.str() + "**//\n\n";
        block += "Bit\tStatusType       \tW/E    \tA/E         \tSeverity\tDescription\n";
        for (uint16_t i = 0; i < severities->NrOfSeverities; ++i) {
            const SeverityEntry& entry = severities->Entries[i];
            int bit = HighestBit(entry.StatusBit);
            bool extended = entry.StatusBit <= kLastExtendedStatusBit;
            block += bit < 10 ? "  " : " ";
            block += std::to_string(bit);
            block += extended ? "\tExtendedStatus   " : "\tErrorsAndWarnings";
            block += IndicationField(entry.Indication);
            block += TriggerField(entry.Trigger);
            block += SeverityField(entry.Severity);
            CString text;
            GetUnitStatusText(record, entry.StatusBit, text, extended ? 1 : 0);
            block += '\t';
            block += text.str();
            block += '\n';
        }
        block += "\n\n\n";
        // A text-mode file of the listing's readers: every line ends in carriage return and line feed.
        std::string out;
        out.reserve(block.size() + block.size() / 16);
        for (char c : block) {
            if (c == '\n')
                out += '\r';
            out += c;
        }
        std::fputs(out.c_str(), m_pAlarmListFile);
        std::fflush(m_pAlarmListFile);
    }
    ++m_NrOfListedUnits;
}
