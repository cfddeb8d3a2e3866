// "COMPATIBLESTRINGS": further names under which a channel, a parameter or an enumeration value is
// also known.

#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser.h"

#include "runtime/base/list.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

void HWDParser::CompatibleStrings(void*& list, bool identifiersOnly, bool mustNotBeEmpty) {
    char text[kHWDMaxTokenLength + 1];
    Advance();
    while (m_sym == StringSym) {
        if (m_bRunning) {
            GetString(text);
            if (identifiersOnly && !IsIdentifier(text)) {
                SemErr("Not a valid IdentSym.");
            } else {
                if (list == nullptr)
                    __NewList(0, &list);
                AddStringToList(text, list);
            }
        }
        Advance();
    }
    Expect(ENDSym, "End");
    Expect(COMPATIBLESTRINGSSym, "CompatibleStrings");
    if (m_bRunning && (list == nullptr || Empty(list))) {
        if (mustNotBeEmpty)
            SemErr("CompatibleStrings section must not be empty.");
        else
            ErrOrWarn("CompatibleStrings section is empty.");
    }
}
