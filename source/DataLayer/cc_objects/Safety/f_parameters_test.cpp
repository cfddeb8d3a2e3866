#include "source/DataLayer/cc_objects/Safety/f_parameters.h"

#include "runtime/base/cstring.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_parameters.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_model_test_util.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_param_test_util.h"
#include "source/DataLayer/cc_objects/Safety/scio_host_info.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using hw_model_testing::AddParams;
using hw_model_testing::ParamDef;

std::vector<std::string> g_fParamReports;
void CollectFParamReport(const std::string& text) {
    g_fParamReports.push_back(text);
}

// A unit record with values by parameter name.
class FakeFParamUnit : public IFParameterUnit {
public:
    IHWTypeInfo* type = nullptr;
    std::map<uint32_t, uint32_t> values;
    std::map<uint32_t, int32_t> failures;
    CHWAddress address{"1.4.2"};
    GUID topClass = kSCIOClassGuid;

    void Set(const char* name, uint32_t value) {
        values[CHWDParameters::GetInstance()->GetIndex(
            CHWDParameters::GetInstance()->FindParam(type, CString(name)))] = value;
    }
    IHWTypeInfo* GetHWDInfo() override { return type; }
    uint32_t GetParamValue(uint32_t index, int32_t& status) override {
        if (failures.count(index) != 0) {
            status = failures[index];
            return 0;
        }
        status = 0;
        return values[index];
    }
    CHWAddress GetAddress() override { return address; }
    GUID GetTopLevelClassGuid(const CHWAddress&) override { return topClass; }
};

std::vector<ParamDef> FParamDefs(bool withOptional) {
    std::vector<ParamDef> defs;
    for (const char* name : {kFParamCrcSeed, kFParamCrcLength, kFParamSil, kFParamCheckIPar,
                             kFParamCheckSeqNr, kFParamParVersion, kFParamBlockId, kFParamPassivation,
                             kFParamSourceAdd, kFParamDestAdd, kFParamWdTime, kFParamParCrc})
        defs.push_back({.name = name});
    if (withOptional) {
        defs.push_back({.name = kFParamWdTime2});
        defs.push_back({.name = kFParamIParCrc});
    }
    return defs;
}

class FParameterTest : public hw_model_testing::HWModelTest {
protected:
    void SetUp() override {
        HWModelTest::SetUp();
        g_fParamReports.clear();
        SetFParameterErrorSink(CollectFParamReport);
    }
    void TearDown() override {
        SetFParameterErrorSink(nullptr);
        HWModelTest::TearDown();
    }
    IHWTypeInfo* FType(std::vector<ParamDef> defs) {
        hw_model_testing::TypeSpec spec;
        spec.extend = [defs](HWUnitInfo* record) { AddParams(record, defs); };
        return Type(spec);
    }
};

std::vector<uint8_t> BlobBytes(const HWFParameterBlob* blob) {
    return {blob->bytes, blob->bytes + blob->length};
}

TEST_F(FParameterTest, BuildsTheBlockFromTheUnitsParameters) {
    struct Case {
        uint32_t blockId;
        bool typeHasOptional;
        std::vector<uint8_t> expected;
    };
    // Bytes written out by hand from the block layout.
    const std::vector<Case> cases = {
        {0, false, {0x2C, 0x40, 0x12, 0x34, 0x00, 0x56, 0x01, 0xF4, 0, 0,
                    0,    0,    0,    0,    0xBE, 0xEF, 0,    0,    0, 0}},
        {1, true, {0x2C, 0x48, 0x12, 0x34, 0x00, 0x56, 0x01, 0xF4, 0, 0,
                   0xA1, 0xB2, 0xC3, 0xD4, 0xBE, 0xEF, 0,    0,    0, 0}},
        {3, true, {0x2C, 0x58, 0x12, 0x34, 0x00, 0x56, 0x01, 0xF4, 0x03, 0xE8,
                   0xA1, 0xB2, 0xC3, 0xD4, 0xBE, 0xEF, 0,    0,    0,    0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blockId);
        g_fParamReports.clear();
        FakeFParamUnit unit;
        unit.type = FType(FParamDefs(c.typeHasOptional));
        unit.Set(kFParamSil, 3);
        unit.Set(kFParamCrcLength, 2);
        unit.Set(kFParamParVersion, 1);
        unit.Set(kFParamBlockId, c.blockId);
        unit.Set(kFParamSourceAdd, 0x1234);
        unit.Set(kFParamDestAdd, 0x0056);
        unit.Set(kFParamWdTime, 500);
        unit.Set(kFParamParCrc, 0xBEEF);
        if (c.typeHasOptional) {
            unit.Set(kFParamWdTime2, 1000);
            unit.Set(kFParamIParCrc, 0xA1B2C3D4);
        }
        HWFParameterBlob* blob = BuildFParameterBlob(3, unit);
        ASSERT_NE(blob, nullptr);
        EXPECT_EQ(BlobBytes(blob), c.expected);
        EXPECT_TRUE(g_fParamReports.empty()) << g_fParamReports.front();

        FParameters record;
        EXPECT_EQ(ParseFParameterBlob(record, blob), 0);
        EXPECT_EQ(HasWDTime2(record), (c.blockId & 2) != 0);
        EXPECT_EQ(HasiParCRC(record), (c.blockId & 1) != 0);
        EXPECT_EQ(FParameterCodeName(record), 0x12340056u);
        EXPECT_TRUE(HasValidFAddresses(record));
        HWFParameterBlob* again = NewHWFParameterBlob(kFParameterBlockSize);
        WriteFParameterBlock(record, again);
        EXPECT_EQ(BlobBytes(again), c.expected);
        DeleteHWFParameterBlob(&again);
        DeleteHWFParameterBlob(&blob);
    }
}

TEST_F(FParameterTest, WideValuesSpillIntoTheNeighbouringFlagBits) {
    FakeFParamUnit unit;
    unit.type = FType(FParamDefs(false));
    unit.Set(kFParamSil, 7);         // bits 2-4: spills into the CRC length
    unit.Set(kFParamPassivation, 9); // bits 0-3: spills into the block identity
    HWFParameterBlob* blob = BuildFParameterBlob(1, unit);
    ASSERT_NE(blob, nullptr);
    EXPECT_EQ(blob->bytes[0], 0x1C);
    EXPECT_EQ(blob->bytes[1], 0x09);
    DeleteHWFParameterBlob(&blob);
}

TEST_F(FParameterTest, ReportsMissingAndBadParametersWithTheUnitsPosition) {
    FakeFParamUnit unit;
    unit.type = FType({{.name = kFParamSil, .dataType = kParamReal}, {.name = kFParamWdTime}});
    unit.Set(kFParamSil, 2);
    unit.failures[CHWDParameters::GetInstance()->GetIndex(
        CHWDParameters::GetInstance()->FindParam(unit.type, CString(kFParamWdTime)))] = 5;

    EXPECT_EQ(GetFParameterValue(unit, kFParamDestAdd), 0u);
    EXPECT_EQ(GetFParameterValue(unit, kFParamDestAdd, true), 0u);
    EXPECT_EQ(GetFParameterValue(unit, kFParamSil), 2u);
    EXPECT_EQ(GetFParameterValue(unit, kFParamWdTime), 0u);
    const std::vector<std::string> expected = {
        "Missing mandatory FParameter. ParamName=\"F_Dest_Add\", HWUnit position=\"1.4.2\"",
        "Invalid datatype (3) ParamName=\"F_SIL\", HWUnit position=\"1.4.2\"",
        "Fetch value failed (5) ParamName=\"F_WD_Time\", HWUnit position=\"1.4.2\"",
    };
    EXPECT_EQ(g_fParamReports, expected);

    EXPECT_EQ(BuildFParameterBlob(2, unit), nullptr);
    EXPECT_EQ(g_fParamReports.back(), "Unhandled SCIOType: 2");
}

TEST_F(FParameterTest, ConfiguredValuesAreMappedThroughTheValueTable) {
    FakeFParamUnit unit;
    unit.type =
        FType({{.name = kFParamWdTime, .dataType = kParamEnum, .entries = {{"100 ms", 100}, {"2 s", 2000}}}});
    unit.Set(kFParamWdTime, 1);
    EXPECT_EQ(GetFParameterValue(unit, kFParamWdTime), 2000u);
    EXPECT_TRUE(g_fParamReports.empty());
    unit.Set(kFParamWdTime, 7);
    GetFParameterValue(unit, kFParamWdTime);
    ASSERT_EQ(g_fParamReports.size(), 1u);
    EXPECT_EQ(g_fParamReports[0].rfind("Get config value failed (", 0), 0u);
}

TEST_F(FParameterTest, ReadsTheSafetyIOTypeOnlyBelowASafetyIOController) {
    FakeFParamUnit unit;
    unit.type = FType({{.name = "SCIO_Type", .paramType = 0, .number = 1020}});
    unit.Set("SCIO_Type", 3);
    EXPECT_EQ(GetSCIOType(unit), 3u);
    unit.topClass = hw_model_testing::TestGuid(7);
    EXPECT_EQ(GetSCIOType(unit), 0u);
    unit.topClass = kSCIOClassGuid;
    unit.address = CHWAddress();
    EXPECT_EQ(GetSCIOType(unit), 0u);
    unit.address = CHWAddress("2.1");
    unit.type = FType({{.name = "SCIO_Type", .dataType = kParamReal, .paramType = 0, .number = 1020}});
    GetSCIOType(unit);
    EXPECT_EQ(g_fParamReports,
              std::vector<std::string>{"SCIO_Type must be of type INT for unit at position 2.1"});
    unit.type = FType({});
    EXPECT_EQ(GetSCIOType(unit), 0u);
}

TEST(FParameterBlobTest, RefusesBlobsOfTheWrongSizeAndChecksAddresses) {
    for (uint16_t length : {19, 21, 0}) {
        HWFParameterBlob* blob = NewHWFParameterBlob(length);
        FParameters record;
        record.parCRC = 77;
        EXPECT_EQ(ParseFParameterBlob(record, blob), kFParameterBlobSizeError);
        EXPECT_EQ(record.parCRC, 77);
        DeleteHWFParameterBlob(&blob);
    }
    FParameters record;
    record.destinationAddress = 1;
    for (uint16_t source : {0, 65535}) {
        record.sourceAddress = source;
        EXPECT_FALSE(HasValidFAddresses(record));
    }
    record.sourceAddress = 65534;
    EXPECT_TRUE(HasValidFAddresses(record));
}

TEST(SCIOHostInfoTest, CopiesOwnTheirBlobAndAddress) {
    HWFParameterBlob* blob = NewHWFParameterBlob(kFParameterBlockSize);
    blob->bytes[3] = 0x42;
    HWSCIOHostInfo* record = NewHWSCIOHostInfo(blob);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->fParameterBlob, blob);
    EXPECT_TRUE(record->address->IsEmpty());
    EXPECT_EQ(record->applicationSIL, 0);
    record->address->SetFromString("0.3.1");
    record->hostIdentifier[0] = 4;
    std::memcpy(record->hostIdentifier + 1, "HOST", 4);
    record->applicationSIL = 3;
    record->words[5] = 0xABCD;

    HWSCIOHostInfo* copy = CopyHWSCIOHostInfo(record);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->fParameterBlob, record->fParameterBlob);
    EXPECT_NE(copy->address, record->address);
    DeleteHWSCIOHostInfo(&record);
    EXPECT_EQ(record, nullptr);
    EXPECT_EQ(BlobBytes(copy->fParameterBlob)[3], 0x42);
    EXPECT_EQ(copy->address->ToString(), "0.3.1");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(copy->hostIdentifier + 1), 4), "HOST");
    EXPECT_EQ(copy->applicationSIL, 3);
    EXPECT_EQ(copy->words[5], 0xABCD);

    HWFParameterBlob* copiedBlob = copy->fParameterBlob;
    copy->fParameterBlob = nullptr;
    HWSCIOHostInfo* bare = CopyHWSCIOHostInfo(copy);
    EXPECT_EQ(bare->fParameterBlob, nullptr);
    DeleteHWFParameterBlob(&copiedBlob);
    DeleteHWSCIOHostInfo(&bare);
    DeleteHWSCIOHostInfo(&copy);
    EXPECT_EQ(CopyHWSCIOHostInfo(nullptr), nullptr);
}

} // namespace
