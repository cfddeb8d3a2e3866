// "EXTERNALCONFIGINFO": four flags for units whose configuration comes from outside, each optional,
// in a fixed order.

#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser.h"

#include "runtime/base/heap.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

void HWDParser::ExternalConfigInfo() {
    uint8_t flags[4] = {};
    static constexpr int32_t kFlagKeywords[4] = {CONFIGATDOWNLOADSym, CONFIGONDEMANDSym,
                                                 SHOWEXTERNALCHANNELDESCRIPTIONCOLUMNSym,
                                                 USEEXTERNALSIGNALINFOSym};
    Expect(EXTERNALCONFIGINFOSym, "ExternalConfigInfo");
    for (int i = 0; i < 4; ++i) {
        if (m_sym == kFlagKeywords[i]) {
            flags[i] = 1;
            Advance();
        }
    }
    Expect(ENDSym, "End");
    Expect(EXTERNALCONFIGINFOSym, "ExternalConfigInfo");
    if (!m_bRunning)
        return;
    DisposeElem(&m_pUnit->puHWExtConfigInfo);
    m_pUnit->puHWExtConfigInfo = NewHWExtConfigInfo(flags[0], flags[1], flags[2], flags[3]);
}
