// "AUTOATTACHINFO": the sub-unit types that attach themselves to the unit, each by GUID with the
// positions it may take, and the GUID under which the unit itself attaches to others.

#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser.h"

#include "runtime/base/guid.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

#include <vector>

void HWDParser::AutoAttachInfo() {
    std::vector<AutoAttachEntry> entries;
    GUID attachTo = GUID_NULL;
    Advance();
    if (m_sym == AUTOATTACHSym) {
        Advance();
        while (m_sym == GUIDSym) {
            AutoAttachEntry entry{};
            if (m_bRunning) {
                GetGUID(entry.SubTypeGUID);
                for (const AutoAttachEntry& earlier : entries) {
                    if (earlier.SubTypeGUID == entry.SubTypeGUID) {
                        SemErr("AutoAttach GUID already specified");
                        break;
                    }
                }
            }
            Advance();
            if (m_sym == POSITIONSSym) {
                Advance();
                Positions(entry.Positions, false);
            }
            if (m_bRunning)
                entries.push_back(std::move(entry));
        }
    }
    if (m_sym == AUTOATTACHTOSym) {
        Advance();
        if (Check(GUIDSym, "Guid")) {
            if (m_bRunning)
                GetGUID(attachTo);
            Advance();
        }
    }
    Expect(ENDSym, "End");
    Expect(AUTOATTACHINFOSym, "AutoAttachInfo");
    if (m_bRunning) {
        delete m_pUnit->pAutoAttachInfo;
        m_pUnit->pAutoAttachInfo = NewAutoAttachInfo(entries, attachTo);
    }
}
