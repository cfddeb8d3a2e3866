// "UNITSTATUSTEXT": a text for each status bit of the unit, one keyword and one string each; status
// texts and extended-status texts are kept apart, up to 15 and 32 of them.

#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser.h"

#include "runtime/base/heap.h"
#include "runtime/base/pstring.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_section_parts.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

#include <vector>

namespace {

// The texts of one kind, owned until the record takes them.
struct StatusTexts {
    std::vector<uint32_t> types;
    std::vector<pString> texts;
    bool fullReported = false;

    StatusTexts() = default;
    StatusTexts(const StatusTexts&) = delete;
    StatusTexts& operator=(const StatusTexts&) = delete;
    ~StatusTexts() {
        for (pString& text : texts)
            DeleteString(&text);
    }
};

} // namespace

void HWDParser::UnitStatusText() {
    StatusTexts status;
    StatusTexts extStatus;

    Expect(UNITSTATUSTEXTSym, "UnitStatusText");
    while (InSet(m_sym, kSetUnitStatusTexts)) {
        uint32_t mask = 0;
        const bool extended = InSet(m_sym, kSetExtStatusWords);
        if (extended)
            hwd::ExtStatusType(*this, mask);
        else
            hwd::StatusType(*this, mask);
        if (!Check(StringSym, "String"))
            break;
        if (m_bRunning) {
            StatusTexts& kind = extended ? extStatus : status;
            if (kind.texts.size() < (extended ? kMaxExtStatus : kMaxStatus)) {
                char text[kHWDMaxTokenLength + 1];
                GetString(text);
                kind.types.push_back(mask);
                kind.texts.push_back(__CreateString(0, text));
            } else if (!kind.fullReported) {
                kind.fullReported = true;
                ErrOrWarn(extended ? "Too many ExtStatus texts" : "Too many Status texts");
            }
        }
        Advance();
    }
    Expect(ENDSym, "End");
    Expect(UNITSTATUSTEXTSym, "UnitStatusText");
    if (!m_bRunning)
        return;
    if (HWUnitStatusText* old = m_pUnit->puHWUnitStatusText) {
        for (int i = 0; i < old->NrOfStatusTexts + old->NrOfExtStatusTexts; ++i)
            DeleteString(&old->Entries[i].Text);
        DisposeElem(&m_pUnit->puHWUnitStatusText);
    }
    m_pUnit->puHWUnitStatusText = NewHWUnitStatusText(
        static_cast<uint16_t>(status.texts.size()), status.types.data(), status.texts.data(),
        static_cast<uint16_t>(extStatus.texts.size()), extStatus.types.data(), extStatus.texts.data());
    // The record owns the texts now.
    status.texts.clear();
    extStatus.texts.clear();
}
