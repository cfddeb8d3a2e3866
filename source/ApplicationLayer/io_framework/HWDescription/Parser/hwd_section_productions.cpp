#include "source/ApplicationLayer/io_framework/HWDescription/Parser/hwd_parser.h"

// Each section joins the grammar here with one line once its production is written, as
//     s.ChannelInfo = [](HWDParser& p) { p.ChannelInfo(); };
const HWDSectionProductions& HWDSections() {
    static const HWDSectionProductions sections = [] {
        HWDSectionProductions s;
        return s;
    }();
    return sections;
}
