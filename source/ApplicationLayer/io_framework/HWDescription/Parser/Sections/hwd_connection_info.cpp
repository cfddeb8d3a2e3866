// "CONNECTIONINFO": how units are connected to this one, and how its I/O is connected and configured.
// Every item is required; two obsolete connect types are read as the types that replaced them.

#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser.h"

#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_section_parts.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

namespace {

constexpr int32_t kConnectTypeChoice = 11;

// One connect-type keyword: its connect type.
int32_t ConnectTypeOf(HWDParser& parser) {
    int32_t type = 0;
    const char* note = nullptr;
    switch (parser.Symbol()) {
    case NOCONNECTSym:
        type = 0;
        break;
    case OWNUNITSym:
        type = 1;
        break;
    case ONEUNITSym:
        type = 0;
        note = "OneUnit is obsolete, interpreted as NoConnect";
        break;
    case SEVERALUNITSSym:
        type = 2;
        note = "SeveralUnits is obsolete, intrepreted as AllUnits";
        break;
    case ALLUNITSSym:
        type = 2;
        break;
    case ALLUNITSSKIPCHECKSym:
        type = 3;
        break;
    default:
        parser.ChoiceError(kConnectTypeChoice);
        return 0;
    }
    if (note != nullptr && parser.Running())
        parser.Info(note, false);
    parser.Advance();
    return type;
}

} // namespace

void HWDParser::ConnectionInfo() {
    Expect(CONNECTIONINFOSym, "ConnectionInfo");
    Expect(CONNECTTYPESym, "ConnectType");
    const int32_t connectType = ConnectTypeOf(*this);
    Expect(IOCONNECTSym, "IOConnect");
    const auto ioConnect = static_cast<int32_t>(hwd::FailMode(*this));
    Expect(IOCONFIGSym, "IOConfig");
    const auto ioConfig = static_cast<int32_t>(hwd::FailMode(*this));
    Expect(ENDSym, "End");
    Expect(CONNECTIONINFOSym, "ConnectionInfo");
    if (m_bRunning)
        SetConnectionInfo(m_pUnit, connectType, ioConnect, ioConfig);
}
