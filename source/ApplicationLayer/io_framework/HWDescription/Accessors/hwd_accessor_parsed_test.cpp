// Parsed hardware definitions read through the accessors: the types the parser front end registers
// from a stored file and from a generated one.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"
#include "runtime/system/logs/message_box.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_accessor_status.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_accessor_test_support.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_channels.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_redundancy.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_topology.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_unit_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser_interface.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser_test_support.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info_handler.h"
#include "source/DataLayer/cc_objects/Base/hw_type_identifier.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace hwd_accessor_test;

class HWDAccessorParsedTest : public AccessorTest {
protected:
    void SetUp() override {
        registry = HWTypeInfoHandler::GetInstance();
        library = model.AddLibrary("IO", MakeGuid(0xA));
        SetSystemMessageBox([](const char* text, const char* caption, MessageBoxIcon, bool) {
            ADD_FAILURE() << caption << ": " << text;
        });
    }
    void TearDown() override {
        SetSystemMessageBox(nullptr);
        while (!registry->HWTypeInfos().empty()) {
            IHWTypeInfo* type = registry->HWTypeInfos().front();
            registry->RemoveHWTypeInfo(type);
        }
        if (!dir.empty()) {
            std::error_code error;
            std::filesystem::remove_all(dir, error);
        }
    }

    // One parsing group around one file.
    void Load(const std::string& path) {
        LogCapture log;
        HWDParserInterface* front = HWDParserInterface::GetInstance();
        front->Notify_HWDGroupParsingStart();
        ASSERT_EQ(front->ParseHWDFile(path.c_str(), AsLibrary(library), kHWDLoad), S_OK) << log.Text();
        front->Notify_HWDGroupParsingEnd();
    }
    std::string Write(const std::string& text) {
        char pattern[] = "/tmp/tavrin_hwda_XXXXXX";
        EXPECT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        const std::string path = dir + "/units.hwd";
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    IHWTypeInfo* Find(const HWTypeIdentifier& id) { return registry->FindHWTypeInfo(id, MakeGuid(0xA)); }

    FakeModel model;
    FakeLibrary* library = nullptr;
    HWTypeInfoHandler* registry = nullptr;
    std::string dir;
};

TEST_F(HWDAccessorParsedTest, AStoredFileReadThroughTheAccessors) {
    Load(std::string(TAVRIN_TESTDATA_DIR) + "/parser_units.hwd");
    IHWTypeInfo* ci = Find(HWTypeIdentifier(0x0AB20001u));
    ASSERT_NE(ci, nullptr);

    IHWDUnitInfo* unitInfo = CHWDUnitInfo::GetInstance();
    CString text;
    EXPECT_EQ(unitInfo->GetDescription(ci, text), "CI8 communication interface");
    EXPECT_EQ(unitInfo->GetInformation(ci, text), "Eight serial ports");
    EXPECT_EQ(unitInfo->GetHWUnitIDText(ci, text), "179437569");
    EXPECT_EQ(unitInfo->GetModuleType(ci), 12);
    EXPECT_FALSE(unitInfo->IsCPUUnit(ci));
    EXPECT_EQ(unitInfo->GetMaxNrOfHardwareUnits(ci), 0u);
    EXPECT_EQ(unitInfo->GetDownloadNamesForSubUnits(ci), 1);
    EXPECT_TRUE(unitInfo->IsInstanceNameEnabled(ci));
    XMLTextWriter writer;
    unitInfo->WriteXML(ci, writer);
    EXPECT_NE(writer.GetText().find("<HWDCRCs CRC=\"49416\" HWDCRC=\"17421\"/>"), std::string::npos)
        << writer.GetText();

    IHWDTopology* topology = CHWDTopology::GetInstance();
    EXPECT_EQ(topology->GetNrOfSubUnits(ci), 8);
    EXPECT_EQ(topology->GetFirstPosition(ci), 0);
    EXPECT_EQ(topology->GetLastPosition(ci), 7);
    uint32_t status = 0;
    EXPECT_EQ(topology->GetPositionIndex(ci, 8, status), 0);
    EXPECT_EQ(status, kHWDNoSuchPosition);
    std::vector<uint16_t> siblings;
    for (uint16_t p = topology->GetFirstSiblingPosition(ci); p != kNoPosition;
         p = topology->GetNextSiblingPosition(ci, p))
        siblings.push_back(p);
    EXPECT_EQ(siblings, (std::vector<uint16_t>{1, 2, 3, 4, 9}));
    EXPECT_FALSE(topology->IsAllowedSiblingPosition(ci, 5));

    EXPECT_FALSE(CHWDRedundancy::GetInstance()->HasRedundancyInfo(ci));
    IHWDChannels* channels = CHWDChannels::GetInstance();
    uint32_t walked = 0;
    for (HWChannelInfo* c = channels->GetFirstChannel(ci); c != nullptr; c = channels->GetNextChannel(c))
        ++walked;
    EXPECT_EQ(walked, channels->GetNrOfChannels(ci));

    GUID portId{};
    ASSERT_TRUE(GuidFromString("5a1e0000-0000-4000-8000-0000000000a1", &portId));
    IHWTypeInfo* port = Find(HWTypeIdentifier(portId));
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(unitInfo->GetHWUnitIDText(port, text), "5A1E0000-0000-4000-8000-0000000000A1");
    EXPECT_EQ(topology->GetNrOfSubUnits(port), 0);
    EXPECT_EQ(topology->GetLastPosition(port), kNoPosition);
}

TEST_F(HWDAccessorParsedTest, AnAutoAttachedSubTypeIsAllowedWhereTheParentNamesIt) {
    const std::string text =
        FileHeaderText() +
        WithBlockCRC(UnitBlock("AUTOATTACHINFO\n"
                               "  AUTOATTACH {5A1E0000-0000-4000-8000-0000000000C1} POSITIONS 1..2\n"
                               "END AUTOATTACHINFO\n"
                               "SUBUNITS 4\n",
                               "HWUNITID 16#0AB30001\nDESCRIPTION \"Carrier\"\n")) +
        WithBlockCRC(UnitBlock("AUTOATTACHINFO\n"
                               "  AUTOATTACHTO {5A1E0000-0000-4000-8000-0000000000C1}\n"
                               "END AUTOATTACHINFO\n",
                               "HWUNITID 16#0AB30002\nDESCRIPTION \"Plug-in\"\n"));
    Load(Write(text));
    auto* carrier = dynamic_cast<CHWTypeInfo*>(Find(HWTypeIdentifier(0x0AB30001u)));
    IHWTypeInfo* plugIn = Find(HWTypeIdentifier(0x0AB30002u));
    ASSERT_NE(carrier, nullptr);
    ASSERT_NE(plugIn, nullptr);

    IHWDTopology* topology = CHWDTopology::GetInstance();
    EXPECT_EQ(topology->GetNrOfSubUnitTypes(carrier), 0u) << "the plug-in is no sub-unit type of the table";
    for (uint16_t p = 0; p < 5; ++p) {
        EXPECT_EQ(topology->IsSubUnitAllowed(carrier, plugIn, &p), p == 1 || p == 2) << p;
        HWTypeInfoList offered;
        carrier->GetPossibleSubTypesAtPosition(offered, p);
        EXPECT_EQ(offered, (p == 1 || p == 2 ? HWTypeInfoList{plugIn} : HWTypeInfoList{})) << p;
    }
    EXPECT_TRUE(topology->IsSubUnitAllowed(carrier, plugIn, nullptr));
    EXPECT_FALSE(topology->IsSubUnitAllowed(plugIn, carrier, nullptr));
}

} // namespace
