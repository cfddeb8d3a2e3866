#include "source/DataLayer/cc_objects/Online/online_table.h"

#include "runtime/base/string_crc.h"
#include "source/ApplicationLayer/io_framework/HWDescription/HWInterface/hw_control_sys_record.h"
#include "source/ApplicationLayer/io_framework/HWDescription/HWInterface/hw_online_data.h"
#include "source/ApplicationLayer/io_framework/HWDescription/HWInterface/hw_scio_host_list.h"
#include "source/DataLayer/cc_objects/Base/hw_attribute.h"
#include "source/DataLayer/cc_objects/Base/hw_crc_trace.h"
#include "source/DataLayer/cc_objects/Connections/hw_attributes.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_model_test_util.h"
#include "source/DataLayer/cc_objects/Safety/f_parameters.h"
#include "source/DataLayer/cc_objects/Safety/scio_host_info.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using hw_model_testing::Contains;
using hw_model_testing::LogLinesOf;

bool gOnlineTrace = false;

// Every byte fed, in order.
class ByteCRC : public CRC {
public:
    uint32_t GetCRC() const override { return static_cast<uint32_t>(bytes.size()); }
    void Reset() override { bytes.clear(); }
    std::vector<uint8_t> bytes;

protected:
    CRCResult Calculate(const unsigned char* data, uint32_t n) override {
        bytes.insert(bytes.end(), data, data + n);
        return CRC_SUCCESS;
    }
};

class OnlineTableTest : public hw_model_testing::HWModelTest {
protected:
    void SetUp() override {
        HWModelTest::SetUp();
        table_ = CreateOnlineTable(3, true);
    }
    void TearDown() override {
        DeleteOnlineTable(&table_);
        SetHWCRCTraceQuery(nullptr);
        SetCRCTraceQuery(nullptr);
        HWModelTest::TearDown();
    }
    static void TraceOn() {
        gOnlineTrace = true;
        SetHWCRCTraceQuery([] { return gOnlineTrace; });
        SetCRCTraceQuery([] { return gOnlineTrace; });
    }

    uint32_t* table_ = nullptr;
};

TEST_F(OnlineTableTest, AFreshRowHoldsTheDefaults) {
    trHWOnlineData* row = GetOnlineTableRow(table_, 2);
    EXPECT_EQ(row->VariableRef.AsWord(), 0xFFFEFFFEu);
    EXPECT_EQ(row->AttributeRef.AsWord(), 0xFFFEFFFEu);
    EXPECT_EQ(row->AckGroup, 0xFFFFFFFFu);
    EXPECT_FALSE(IsVariableRefValid(row->VariableRef));
    ASSERT_NE(row->SignalName, nullptr);
    EXPECT_EQ(StringMaxLength(row->SignalName), 50);
    EXPECT_EQ(StringLength(row->VarName), 0);

    uint32_t* bare = CreateOnlineTable(1, false);
    EXPECT_EQ(GetOnlineTableRow(bare, 0)->VarName, nullptr);
    DeleteOnlineTable(&bare);
    EXPECT_EQ(bare, nullptr);
    DeleteOnlineTable(&bare);

    struct RefCase {
        uint16_t offset;
        uint16_t instance;
        bool valid;
        bool direct;
    } refs[] = {{0, 0, true, false},
                {5, 0xFFFF, false, true},
                {0xFFFE, 0xFFFF, false, false},
                {0xFFFF, 0xFFFF, false, false},
                {5, 0xFFFE, false, false}};
    for (const RefCase& c : refs) {
        const tVariableRef ref{c.offset, c.instance};
        EXPECT_EQ(IsVariableRefValid(ref), c.valid) << c.offset << "/" << c.instance;
        EXPECT_EQ(IsDirectVariableRef(ref), c.direct) << c.offset << "/" << c.instance;
    }
}

TEST_F(OnlineTableTest, AccessorsCheckTheTableAndTheIndex) {
    uint32_t status = 0;
    std::vector<std::string> lines =
        LogLinesOf([&] { EXPECT_EQ(GetOnlineTableDataType(table_, 3, &status), 0); });
    EXPECT_EQ(status, 1001u);
    EXPECT_TRUE(Contains(lines, "GetOnlineTableDataType(), eHWIndexOutOfRange. Size=3, Index=3"));
    lines = LogLinesOf([&] { EXPECT_EQ(GetOnlineTableApplicationNr(nullptr, 0, &status), 0); });
    EXPECT_EQ(status, 1002u);
    EXPECT_TRUE(Contains(lines, "GetOnlineTableApplicationNr(), eHWParameterNotFound"));
    LogLinesOf([&] {
        EXPECT_EQ(GetOnlineTableVariableRef(table_, 7, &status), 0xFFFEFFFEu);
        EXPECT_TRUE(GetOnlineTableHWAddress(nullptr, 0, &status).IsEmpty());
        EXPECT_EQ(SetOnlineTableAckGroup(table_, 3, 1), 1001u);
        EXPECT_EQ(SetOnlineTableSignalName(nullptr, 0, nullptr), 1002u);
    });

    const tVariableRef ref{12, 3};
    EXPECT_EQ(SetOnlineTableVariableRef(table_, 1, &ref), 0u);
    EXPECT_EQ(GetOnlineTableVariableRef(table_, 1, &status), 0x0003000Cu);
    EXPECT_EQ(SetOnlineTableHWAddress(table_, 1, CHWAddress(std::string("0.2.5"))), 0u);
    EXPECT_EQ(GetOnlineTableHWAddress(table_, 1, &status).ToString(), "0.2.5");
    EXPECT_EQ(SetOnlineTableApplicationNr(table_, 0, 4), 0u);
    EXPECT_EQ(GetOnlineTableApplicationNr(table_, 0, &status), 4);
    EXPECT_EQ(status, 0u);
}

TEST_F(OnlineTableTest, StringSettersDuplicateAndNullClears) {
    pString name = __CreateString(0, "Alarm_1");
    EXPECT_EQ(SetOnlineTableSignalName(table_, 0, name), 0u);
    EXPECT_EQ(SetOnlineTableIoTag(table_, 0, name), 0u);
    DeleteString(&name);
    uint32_t status = 0;
    EXPECT_STREQ(StringTextPtr(GetOnlineTableSignalName(table_, 0, &status)), "Alarm_1");
    EXPECT_STREQ(StringTextPtr(GetOnlineTableIoTag(table_, 0, &status)), "Alarm_1");
    EXPECT_EQ(SetOnlineTableSignalName(table_, 0, nullptr), 0u);
    EXPECT_EQ(GetOnlineTableSignalName(table_, 0, &status), nullptr);

    // A row without signal name adds nothing for it to the CRC.
    trHWOnlineData* row = GetOnlineTableRow(table_, 0);
    ByteCRC without;
    row->AddToCRC(without);
    pString empty = __NewString(0, 50);
    SetOnlineTableSignalName(table_, 0, empty);
    DeleteString(&empty);
    ByteCRC with;
    row->AddToCRC(with);
    EXPECT_EQ(with.bytes.size(), without.bytes.size() + 4);
}

TEST_F(OnlineTableTest, TheRowCRCTakesItsFieldsInOrder) {
    trHWOnlineData* row = GetOnlineTableRow(table_, 0);
    SetOnlineTableSignalName(table_, 0, nullptr);
    SetOnlineTableVarName(table_, 0, nullptr);
    SetOnlineTableIoTag(table_, 0, nullptr);
    row->HWAddress = CHWAddress(std::string("1.2"));
    row->LogHWAddress = CHWAddress(std::string("7"));
    row->DataType = eHWReal_In;
    row->VariableRef = {0x0102, 0x0304};
    row->AckGroup = 0x0A0B0C0D;
    ByteCRC crc;
    TraceOn();
    std::vector<std::string> lines = LogLinesOf([&] { EXPECT_EQ(row->AddToCRC(crc), CRC_SUCCESS); });
    const std::vector<uint8_t> want = {0, 2, 0, 1, 0, 2,    0,    1,    0,    7,    0,    0,    0,
                                       4, 1, 2, 3, 4, 0xFF, 0xFE, 0xFF, 0xFE, 0x0A, 0x0B, 0x0C, 0x0D};
    EXPECT_EQ(crc.bytes, want);
    EXPECT_TRUE(Contains(lines, "(\"VariableType\")"));
    EXPECT_TRUE(Contains(lines, "UINT16 0x0304 (\"VariableRef.POUInstance\")"));
    EXPECT_TRUE(Contains(lines, "(\"signalAckGroup\")"));

    // A copy carries the same contribution but none of the direct pointers.
    row->DirectPtr = 9;
    SetOnlineTableAttributeValues(table_, 0, nullptr);
    trHWOnlineData* copy = CloneOnlineData(row);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->DirectPtr, 0u);
    ASSERT_NE(copy->Attribute, nullptr);
    EXPECT_NE(copy->Attribute, row->Attribute);
    ByteCRC a;
    ByteCRC b;
    row->AddToCRC(a);
    copy->AddToCRC(b);
    EXPECT_EQ(a.bytes, b.bytes);
    delete copy;
}

TEST_F(OnlineTableTest, TheSCIOHostCRCTakesEveryRecordOfEveryElementInOrder) {
    auto record = [](std::vector<uint8_t> blobBytes, const char* address, const char* identifier, uint8_t sil,
                     uint16_t first) {
        HWFParameterBlob* blob = NewHWFParameterBlob(static_cast<uint16_t>(blobBytes.size()));
        std::copy(blobBytes.begin(), blobBytes.end(), blob->bytes);
        HWSCIOHostInfo* info = NewHWSCIOHostInfo(blob);
        info->address->Assign(CHWAddress(std::string(address)));
        info->hostIdentifier[0] = static_cast<uint8_t>(std::strlen(identifier));
        std::memcpy(info->hostIdentifier + 1, identifier, std::strlen(identifier));
        info->applicationSIL = sil;
        for (uint16_t i = 0; i < 6; ++i)
            info->words[i] = static_cast<uint16_t>(first + i);
        return info;
    };
    HWSCIOHostInfo* a = record({0xA1, 0xA2}, "3", "AP", 2, 0x0100);
    HWSCIOHostInfo* b = record({0xB1}, "1.4", "B", 3, 0x0200);
    HWSCIOHostHolder first{{a}};
    HWSCIOHostHolder second{{b}};
    HWSCIOUnitListElement one{&first};
    HWSCIOUnitListElement two{&second};
    HWSCIOUnitList units{&one, &two};

    ByteCRC crc;
    TraceOn();
    const auto lines = LogLinesOf([&] { EXPECT_EQ(CalcSCIOHostInfoCRC(&units, crc), CRC_SUCCESS); });
    const std::vector<uint8_t> want = {
        0xA1, 0xA2, 0, 1, 0, 3, 'A', 'P', 2, 1, 0, 1, 1, 1, 2, 1, 3, 1, 4, 1, 5,  // first record
        0xB1, 0,    2, 0, 1, 0, 4,   'B', 3, 2, 0, 2, 1, 2, 2, 2, 3, 2, 4, 2, 5}; // second record
    EXPECT_EQ(crc.bytes, want);
    EXPECT_TRUE(Contains(lines, "char[]  0xa1  0xa2   (\"pFParams->Blob\")"));
    EXPECT_TRUE(Contains(lines, "UINT8   0x02  (\"&pHWSCIOHostInfo->ApplicSIL\")"));
    EXPECT_TRUE(Contains(lines, "UINT16 0x0205 (\"pHWSCIOHostInfo->DPMSizeOut\")"));

    // A length byte past the field reads no further than the field.
    b->hostIdentifier[0] = 0xFF;
    ByteCRC clamped;
    EXPECT_EQ(CalcSCIOHostInfoCRC(&units, clamped), CRC_SUCCESS);
    EXPECT_EQ(clamped.bytes.size(), want.size() + 32);

    struct Case {
        const char* what;
        std::function<void()> breakIt;
    };
    for (const Case& c : std::vector<Case>{
             {"an element without holder", [&] { two.hostInfo = nullptr; }},
             {"a record without address",
              [&] {
                  delete b->address;
                  b->address = nullptr;
              }},
             {"a record without F-parameter block", [&] { DeleteHWFParameterBlob(&b->fParameterBlob); }},
         }) {
        c.breakIt();
        ByteCRC failing;
        EXPECT_EQ(CalcSCIOHostInfoCRC(&units, failing), CRC_NIL_ARGUMENT) << c.what;
        EXPECT_GE(failing.bytes.size(), 21u) << c.what << ": the first record went in before";
        two.hostInfo = &second;
    }
    ByteCRC none;
    EXPECT_EQ(CalcSCIOHostInfoCRC(nullptr, none), CRC_NIL_ARGUMENT);
    DeleteHWSCIOHostInfo(&a);
    DeleteHWSCIOHostInfo(&b);
}

TEST_F(OnlineTableTest, ByteTracesShowAtMostTenBytes) {
    ByteCRC crc;
    const uint8_t bytes[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    TraceOn();
    std::vector<std::string> lines = LogLinesOf([&] {
        EXPECT_EQ(TraceCRCBytes(bytes, 2, CRC_NIL_DATA, "blob", crc), CRC_NIL_DATA);
        TraceCRCBytes(bytes, 1, CRC_SUCCESS, "one", crc);
        TraceCRCBytes(bytes, 0, CRC_SUCCESS, "none", crc);
        TraceCRCBytes(bytes, 12, CRC_SUCCESS, "long", crc);
    });
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find("char[]  0x01  0x02   (\"blob\") CRC=0"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("UINT8   0x01  (\"one\") CRC=0"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("A string of length 0 was added."), std::string::npos);
    EXPECT_NE(lines[3].find("0x0a   (\"long\")"), std::string::npos) << lines[3];
    gOnlineTrace = false;
    EXPECT_TRUE(LogLinesOf([&] { TraceCRCBytes(bytes, 2, CRC_SUCCESS, "off", crc); }).empty());
}

TEST_F(OnlineTableTest, AttributeValuesComeFromTheConnectionOnce) {
    CC_Objects::CCO_HWAttributes source;
    source.SetMax(250.0f);
    source.SetMin(-5.0f);
    source.SetFraction(2);
    source.SetUnit("bar");
    source.SetReversed(true);
    SetOnlineTableAttributeValues(table_, 1, &source);
    HWAttribute* attribute = GetOnlineTableAttribute(table_, 1);
    ASSERT_NE(attribute, nullptr);
    EXPECT_EQ(attribute->GetMax(), 250.0f);
    EXPECT_EQ(attribute->GetUnit(), "bar");
    EXPECT_TRUE(attribute->IsReversed());
    EXPECT_DEATH(
        {
            hw_model_testing::LogToStderr();
            SetOnlineTableAttributeValues(table_, 1, nullptr);
        },
        "attribute already set");
}

TEST_F(OnlineTableTest, TheOnlineIndexFindsRowsByAddressText) {
    auto* record = new HWControlSysElement();
    uint32_t status = 0;
    EXPECT_EQ(GetOnlineTableIndex(record, "1.2.3", &status), -1);
    EXPECT_EQ(status, 5011u);
    EXPECT_EQ(SetOnlineTableIndex(record, "1.2.3", 7), 5011u);
    EXPECT_EQ(GetOnlineTableIndex(nullptr, "1.2.3", &status), -1);
    EXPECT_EQ(status, 5011u);

    CreateOnlineHash(record, 997);
    ASSERT_NE(record->m_pOnlineIndex, nullptr);
    EXPECT_STREQ(record->m_pOnlineIndex->GetName(), "OnlineHash");
    EXPECT_EQ(SetOnlineTableIndex(record, "1.2.3", 7), 0u);
    EXPECT_EQ(SetOnlineTableIndex(record, "1.2.4", 8), 0u);
    EXPECT_EQ(GetOnlineTableIndex(record, "1.2.3", &status), 7);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(GetOnlineTableIndex(record, "1.9", &status), -1);
    EXPECT_EQ(status, 5012u);
    delete record;
}

TEST_F(OnlineTableTest, TheVariableIndexFindsRowsByApplicationAndVariable) {
    auto* record = new HWControlSysElement();
    CreateVarConnHash(nullptr, 997);
    CreateVarConnHash(record, 7);
    ASSERT_NE(record->m_pVarConnIndex, nullptr);
    EXPECT_STREQ(record->m_pVarConnIndex->GetName(), "VarConnHash");

    struct Names {
        pString application;
        pString variable;
    };
    std::vector<Names> owned;
    auto key = [&](const char* application, const char* variable) {
        owned.push_back({__CreateString(0, application), __CreateString(0, variable)});
        return tVarConnHashKey{owned.back().application, owned.back().variable};
    };
    // Enough rows that chains form in the seven buckets.
    for (uint32_t row = 0; row < 40; ++row) {
        const std::string variable = "Var" + std::to_string(row);
        record->m_pVarConnIndex->Insert(new VarConnHashElement(row, key("App", variable.c_str())));
    }
    record->m_pVarConnIndex->Insert(new VarConnHashElement(99, key("Other", "Var3")));
    EXPECT_EQ(record->m_pVarConnIndex->GetCount(), 41u);

    struct Case {
        const char* application;
        const char* variable;
        int64_t row; // -1: not found
    };
    for (const Case& c : std::vector<Case>{{"App", "Var3", 3},
                                           {"APP", "vAR17", 17},
                                           {"Other", "Var3", 99},
                                           {"App", "Var40", -1},
                                           {"Ap", "pVar3", -1},
                                           {"AppVar", "3", -1}}) {
        VarConnHashElement* found = record->m_pVarConnIndex->Find(key(c.application, c.variable));
        if (c.row < 0)
            EXPECT_EQ(found, nullptr) << c.application << "." << c.variable;
        else
            EXPECT_EQ(found != nullptr ? static_cast<int64_t>(found->GetValue()) : -1, c.row)
                << c.application << "." << c.variable;
    }
    for (Names& names : owned) {
        DeleteString(&names.application);
        DeleteString(&names.variable);
    }
    delete record; // the elements and their name copies go with it
}

} // namespace
