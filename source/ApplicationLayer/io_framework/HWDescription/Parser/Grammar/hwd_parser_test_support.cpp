#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser_test_support.h"

#include "runtime/base/cstring.h"
#include "runtime/base/pstring.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hwd_file_handler.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hwd_message_sink.h"

namespace hwd_test {

namespace {
std::vector<std::pair<int32_t, std::string>> gMessages;
int gBucket;
} // namespace

BucketCapture::BucketCapture() {
    gMessages.clear();
    SetHWDMessageSectionWriter(
        [](MessageBucket*, int32_t kind, const char* text) { gMessages.emplace_back(kind, text); });
}

BucketCapture::~BucketCapture() {
    SetHWDMessageSectionWriter(nullptr);
    gMessages.clear();
}

MessageBucket* BucketCapture::Bucket() {
    return reinterpret_cast<MessageBucket*>(&gBucket);
}

const std::vector<std::pair<int32_t, std::string>>& BucketCapture::Messages() const {
    return gMessages;
}

std::vector<std::string> BucketCapture::Texts() const {
    std::vector<std::string> texts;
    for (const auto& message : gMessages)
        texts.push_back(message.second);
    return texts;
}

void BucketCapture::Clear() {
    gMessages.clear();
}

std::string UnitBlock(const std::string& body, const std::string& header, const std::string& crc) {
    return "HWUNITINFO\n" + header + body + "HWUNITINFOCRC " + crc + "\nEND HWUNITINFO\n";
}

std::string FileHeaderText(const char* version) {
    return std::string("FILEHEADER\nCONTENTS \"Test units\"\nDATE \"2026-12-17\"\nVERSION \"1.0\"\n"
                       "REQUIREDSYNTAXVERSION \"") +
           version + "\"\nEND FILEHEADER\n";
}

std::string WithBlockCRC(const std::string& text) {
    std::string result = text;
    size_t at = result.find("HWUNITINFOCRC ");
    if (at == std::string::npos)
        return result;
    size_t value = at + 14;
    size_t end = result.find('\n', value);
    CString crc;
    crc.Format("16#%04X", HWUnitInfoBlockCRC(result));
    result.replace(value, end - value, crc.str());
    return result;
}

TestSectionState gState;

void TestSectionState::Reset() {
    calls.clear();
    pString none = nullptr;
    ReleaseNameAndStrings(&none, &strings);
}

// A section that only records that it ran: its keyword, "END" and the keyword again.
template <int32_t kKeyword> void Section(HWDParser& p) {
    gState.calls.push_back(HWDKeywordText(kKeyword));
    p.Advance();
    p.Expect(ENDSym, "End");
    p.Expect(kKeyword, "Section");
}

// "PARAMINFO <data type> DEFAULT <value> END PARAMINFO" with the default read as parameters read it.
void ParamInfo(HWDParser& p, bool first) {
    gState.calls.push_back(first ? "PARAMINFO first" : "PARAMINFO");
    p.Advance();
    if (p.Check(IntSym, "Int")) {
        gState.dataType = p.hw_GetLong();
        p.Advance();
    }
    if (p.Symbol() == DEFAULTSym) {
        p.Advance();
        gState.defaultValue.Value = 0;
        p.Default(gState.defaultValue, gState.dataType);
    }
    p.Expect(ENDSym, "End");
    p.Expect(PARAMINFOSym, "ParamInfo");
}

// "CHANNELINFO [COMPATIBLESTRINGS ... END COMPATIBLESTRINGS] END CHANNELINFO".
void ChannelInfo(HWDParser& p) {
    gState.calls.push_back("CHANNELINFO");
    p.Advance();
    if (p.Symbol() == COMPATIBLESTRINGSSym)
        p.CompatibleStrings(gState.strings, gState.identifiersOnly, gState.mustNotBeEmpty);
    p.Expect(ENDSym, "End");
    p.Expect(CHANNELINFOSym, "ChannelInfo");
}

// "CONFIGINFO [EMPTYCONFIG] END CONFIGINFO", stored as the one or the other configuration.
void ConfigInfo(HWDParser& p) {
    gState.calls.push_back("CONFIGINFO");
    p.Advance();
    bool empty = p.Symbol() == EMPTYCONFIGSym;
    if (empty)
        p.Advance();
    p.Expect(ENDSym, "End");
    p.Expect(CONFIGINFOSym, "ConfigInfo");
    if (p.Running())
        SetHWConfigInfo(p.Unit(), HWConfigAreas{}, nullptr, nullptr, nullptr, nullptr, empty ? 1 : 0);
}

HWDSectionProductions TestSections() {
    HWDSectionProductions s;
    s.InterfaceInfo = Section<INTERFACEINFOSym>;
    s.ConnectionInfo = Section<CONNECTIONINFOSym>;
    s.RedundancyInfo = Section<REDUNDANCYINFOSym>;
    s.ExternalConfigInfo = Section<EXTERNALCONFIGINFOSym>;
    s.LogicalNumbers = Section<LOGICALNUMBERSSym>;
    s.DiscreteNumbers = Section<DISCRETENUMBERSSym>;
    s.SubUnitTypes = [](HWDParser& p) {
        // Automatic creation is still on while the sub-unit types are read.
        gState.calls.push_back(p.Running() && p.Unit()->AutoCreateSubUnits == 1 ? "SUBUNITTYPES auto"
                                                                                : "SUBUNITTYPES");
        p.Advance();
        p.Expect(ENDSym, "End");
        p.Expect(SUBUNITTYPESSym, "SubUnitTypes");
    };
    s.ParamInfo = ParamInfo;
    s.ParVal = Section<PARVALSym>;
    s.ChannelInfo = ChannelInfo;
    s.Diagnostics = Section<DIAGNOSTICSSym>;
    s.DiagValueList = Section<DIAGVALUELISTSym>;
    s.IoUnitStatus = Section<IOUNITSTATUSSym>;
    s.UnitStatusText = Section<UNITSTATUSTEXTSym>;
    s.UnitStatusSeverity = Section<UNITSTATUSSEVERITYSym>;
    s.ConfigInfo = ConfigInfo;
    s.ValidateHWUnitInfo = [](HWDParser& p) {
        gState.calls.push_back("checks");
        if (p.Unit()->ModuleType == 99)
            p.SemErr("Module type 99");
    };
    return s;
}

} // namespace hwd_test
