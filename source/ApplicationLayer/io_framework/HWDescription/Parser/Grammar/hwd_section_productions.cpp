#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser.h"

// Each section joins the grammar here with one line once its production is written, as
//     s.ChannelInfo = [](HWDParser& p) { p.ChannelInfo(); };
const HWDSectionProductions& HWDSections() {
    static const HWDSectionProductions sections = [] {
        HWDSectionProductions s;
        s.LogicalNumbers = [](HWDParser& p) { p.LogicalNumbers(); };
        s.DiscreteNumbers = [](HWDParser& p) { p.DiscreteNumbers(); };
        s.SubUnitTypes = [](HWDParser& p) { p.SubUnitTypes(); };
        s.ParamInfo = [](HWDParser& p, bool first) { p.ParamInfo(first); };
        s.ParVal = [](HWDParser& p) { p.ParVal(); };
        s.ChannelInfo = [](HWDParser& p) { p.ChannelInfo(); };
        s.InterfaceInfo = [](HWDParser& p) { p.InterfaceInfo(); };
        s.ConnectionInfo = [](HWDParser& p) { p.ConnectionInfo(); };
        s.RedundancyInfo = [](HWDParser& p) { p.RedundancyInfo(); };
        s.ExternalConfigInfo = [](HWDParser& p) { p.ExternalConfigInfo(); };
        s.Diagnostics = [](HWDParser& p) { p.Diagnostics(); };
        s.DiagValueList = [](HWDParser& p) { p.DiagValueList(); };
        s.IoUnitStatus = [](HWDParser& p) { p.IoUnitStatus(); };
        s.UnitStatusText = [](HWDParser& p) { p.UnitStatusText(); };
        s.UnitStatusSeverity = [](HWDParser& p) { p.UnitStatusSeverity(); };
        s.ConfigInfo = [](HWDParser& p) { p.ConfigInfo(); };
        s.ValidateHWUnitInfo = [](HWDParser& p) { p.ValidateHWUnitInfo(); };
        return s;
    }();
    return sections;
}
