// Look-ups over parsed records and the module list of the registered ones.

#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/list.h"
#include "runtime/base/string_convert.h"
#include "source/DataLayer/cc_objects/Base/hw_type_identifier.h"

HWConfigInfo* GetConfigInfo(const HWUnitInfo* unit, uint8_t empty) {
    if (unit == nullptr)
        return nullptr;
    return empty != 0 ? unit->puHWEmptyConfigInfo : unit->puHWConfigInfo;
}

int32_t GetUnitStatusText(const HWUnitInfo* unit, uint32_t statusType, CString& text, int32_t mode) {
    constexpr int32_t kNotFound = 1002;
    if (unit == nullptr || unit->puHWUnitStatusText == nullptr)
        return kNotFound;
    const HWUnitStatusText* texts = unit->puHWUnitStatusText;
    int first = mode == 1 ? texts->NrOfStatusTexts : 0;
    int end = mode == 1 ? texts->NrOfStatusTexts + texts->NrOfExtStatusTexts : texts->NrOfStatusTexts;
    for (int i = first; i < end; ++i) {
        if (texts->Entries[i].StatusType == statusType) {
            pStringToCString(texts->Entries[i].Text, text);
            return 0;
        }
    }
    return kNotFound;
}

HWUnitInfo* FirstParsedHWUnitInfo() {
    return static_cast<HWUnitInfo*>(First(lParsedHWUnitInfo));
}

void InsertParsedHWUnitInfo(HWUnitInfo* unit) {
    Assertion(lParsedHWUnitInfo != nullptr, "lParsedHWUnitInfo is not set up");
    // Before the first record whose identifier is not less: of equal identifiers the newest is first.
    for (void* elem = First(lParsedHWUnitInfo); elem != nullptr; elem = SuccElem(elem)) {
        if (!(*static_cast<HWUnitInfo*>(elem)->pHWUnitID < *unit->pHWUnitID)) {
            Into(unit, elem);
            return;
        }
    }
    Into(unit, lParsedHWUnitInfo);
}
