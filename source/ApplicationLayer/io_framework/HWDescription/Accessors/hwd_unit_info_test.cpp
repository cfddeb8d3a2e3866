#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_unit_info.h"

#include "runtime/base/cstring.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_accessor_status.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_accessor_test_support.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"
#include "source/DataLayer/cc_objects/Base/hw_type_identifier.h"

namespace {

using namespace hwd_accessor_test;

class HWDUnitInfoTest : public AccessorTest {
protected:
    IHWDUnitInfo* unitInfo = CHWDUnitInfo::GetInstance();

    static HWUnitInfo* Unit(uint32_t number, uint32_t attributes) {
        return NewHWUnitInfo(new HWTypeIdentifier(number), "AI 8", "Eight analog inputs", 7, attributes, 12,
                             64, 1000, 1, 0);
    }
};

TEST_F(HWDUnitInfoTest, IdentityTextsAndAttributes) {
    HWUnitInfo* record = Unit(0x0AB10001, 0x8);
    record->SessionID = MakeGuid(0x5E55, 9);
    auto type = TypeOver(record);
    EXPECT_EQ(unitInfo->GetHWTypeInfo(record), type.get());
    EXPECT_EQ(unitInfo->GetHWTypeInfo(nullptr), nullptr);
    CString text;
    EXPECT_EQ(unitInfo->GetDescription(type.get(), text), "AI 8");
    EXPECT_EQ(unitInfo->GetInformation(type.get(), text), "Eight analog inputs");
    EXPECT_EQ(unitInfo->GetIconType(type.get()), 7);
    EXPECT_EQ(unitInfo->GetAttributes(type.get()), 0x8u);
    EXPECT_EQ(unitInfo->GetModuleType(type.get()), 12);
    EXPECT_EQ(unitInfo->GetHWUnitID(type.get()), record->pHWUnitID);
    EXPECT_EQ(unitInfo->GetHWUnitIDText(type.get(), text), "179372033");
    EXPECT_TRUE(unitInfo->IsHWUnitID(type.get(), HWTypeIdentifier(0x0AB10001u)));
    EXPECT_FALSE(unitInfo->IsHWUnitID(type.get(), HWTypeIdentifier(0x0AB10002u)));
    EXPECT_EQ(unitInfo->GetSessionID(type.get()), MakeGuid(0x5E55, 9));
    EXPECT_EQ(unitInfo->GetDownloadNamesForSubUnits(type.get()), 1);
    EXPECT_TRUE(unitInfo->IsInstanceNameEnabled(type.get()));
    record->InstanceNameDisable = 1;
    EXPECT_FALSE(unitInfo->IsInstanceNameEnabled(type.get()));
    EXPECT_FALSE(unitInfo->GetSubUnitDisplayFlag(type.get())) << "a new record shows sub-units by position";
    EXPECT_TRUE(unitInfo->IsUnitFlagByteClear(type.get()));
    record->SubUnitDisplayFlag = 1;
    record->UnitFlagByte = 0x40;
    EXPECT_TRUE(unitInfo->GetSubUnitDisplayFlag(type.get()));
    EXPECT_FALSE(unitInfo->IsUnitFlagByteClear(type.get()));

    auto byGuid = TypeOver(NewUnit(GUID{0xA1B2C3D4, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}}));
    EXPECT_EQ(unitInfo->GetHWUnitIDText(byGuid.get(), text), "A1B2C3D4-1111-2222-0102-030405060708");
}

TEST_F(HWDUnitInfoTest, CPUUnitLimitsOnlyForCPUUnits) {
    auto cpu = TypeOver(Unit(1, 0x808));
    auto io = TypeOver(Unit(2, 0x800));
    EXPECT_TRUE(unitInfo->IsCPUUnit(cpu.get()));
    EXPECT_EQ(unitInfo->GetMaxNrOfHardwareUnits(cpu.get()), 64u);
    EXPECT_EQ(unitInfo->GetMaxNrOfVariableConnections(cpu.get()), 1000u);
    EXPECT_FALSE(unitInfo->IsCPUUnit(io.get()));
    EXPECT_EQ(unitInfo->GetMaxNrOfHardwareUnits(io.get()), 0u) << "the field holds 64";
    EXPECT_EQ(unitInfo->GetMaxNrOfVariableConnections(io.get()), 0u);
}

TEST_F(HWDUnitInfoTest, ControllerTypesByTypeNumber) {
    struct Case {
        uint32_t number;
        bool controller;
    };
    const Case cases[] = {{0x0F100000, true},  {0x0F400011, true},  {0x0F800000, true},
                          {0x0F600000, false}, {0x0F400013, false}, {1, false}};
    for (const Case& c : cases)
        EXPECT_EQ(unitInfo->IsControllerType(TypeOver(NewUnit(c.number)).get()), c.controller) << c.number;
    EXPECT_FALSE(unitInfo->IsControllerType(TypeOver(NewUnit(MakeGuid(0x0F100000))).get()));
}

TEST_F(HWDUnitInfoTest, AutoCreateSubUnitsModes) {
    struct Case {
        int32_t mode;
        bool autoCreate;
        bool readOnly;
    };
    for (const Case& c : {Case{0, false, false}, Case{1, true, false}, Case{2, true, true}}) {
        HWUnitInfo* record = NewUnit(1);
        record->AutoCreateSubUnits = c.mode;
        auto type = TypeOver(record);
        EXPECT_EQ(unitInfo->HasAutoCreateSubUnits(type.get()), c.autoCreate) << c.mode;
        EXPECT_EQ(unitInfo->IsReadOnlyCreateSubUnits(type.get()), c.readOnly) << c.mode;
    }
}

TEST_F(HWDUnitInfoTest, TextsAreCopiedIntoCountedStrings) {
    auto type = TypeOver(Unit(1, 0));
    OwnedString fits(40);
    EXPECT_EQ(unitInfo->GetDescriptionText(type.get(), fits.get()), kHWDOk);
    EXPECT_EQ(fits.text(), "AI 8");
    OwnedString shortText(5);
    EXPECT_EQ(unitInfo->GetInformationText(type.get(), shortText.get()), kHWDTextCut);
    EXPECT_EQ(shortText.text(), "Eight");
    EXPECT_EQ(unitInfo->GetInformationText(type.get(), nullptr), kHWDMissing);
    // A nil destination is answered before the type is looked at.
    EXPECT_EQ(unitInfo->GetDescriptionText(nullptr, nullptr), kHWDMissing);
}

TEST_F(HWDUnitInfoTest, HighestChannelSIL) {
    HWUnitInfo* record = NewUnit(1);
    auto type = TypeOver(record);
    EXPECT_EQ(unitInfo->GetMaxChannelSIL(type.get()), 0);
    const int32_t sils[] = {0, 2, 1};
    for (uint16_t i = 0; i < 3; ++i)
        AddHWChannelInfo(record, i, "C", nullptr, 0, 0, 0, 0, 0, nullptr, 0, nullptr, 0, sils[i]);
    EXPECT_EQ(unitInfo->GetMaxChannelSIL(type.get()), 2);
}

TEST_F(HWDUnitInfoTest, HardwareDefinitionElement) {
    HWUnitInfo* record =
        NewHWUnitInfo(new HWTypeIdentifier(42u), "DI <16>", "Info & more", 11, 0, 0, 0, 0, 0, 0);
    record->UnitInfoCRC = 4660;
    record->HWDCRC = 0xFFFFFFFE;
    auto type = TypeOver(record);
    XMLTextWriter writer;
    unitInfo->WriteXML(type.get(), writer);
    EXPECT_EQ(writer.GetText(), "<HWDefinition Description=\"DI &lt;16&gt;\" Info=\"Info &amp; more\">"
                                "<HWTypeIdentifier TypeID=\"42\"/>"
                                "<HWDCRCs CRC=\"4660\" HWDCRC=\"-2\"/>"
                                "</HWDefinition>");

    auto undefined = TypeOver(CreateUndefinedHWUnitInfo());
    XMLTextWriter undefinedWriter;
    unitInfo->WriteXML(undefined.get(), undefinedWriter);
    EXPECT_NE(undefinedWriter.GetText().find("<HWTypeIdentifier TypeID=\"-1\"/>"), std::string::npos)
        << undefinedWriter.GetText();
    auto byGuid = TypeOver(NewUnit(MakeGuid(7)));
    XMLTextWriter guidWriter;
    unitInfo->WriteXML(byGuid.get(), guidWriter);
    EXPECT_NE(guidWriter.GetText().find("<HWTypeIdentifier TypeID=\"0\"/>"), std::string::npos);
}

} // namespace
