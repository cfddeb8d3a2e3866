#include "source/DataLayer/cc_objects/Online/online_table_builder.h"

#include "runtime/base/hw_address.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_channels.h"
#include "source/ApplicationLayer/io_framework/HWDescription/HWInterface/hw_control_sys_record.h"
#include "source/ApplicationLayer/io_framework/HWDescription/HWInterface/hw_online_data.h"
#include "source/ApplicationLayer/io_framework/HWDescription/HWInterface/hw_unit_record.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"
#include "source/DataLayer/cc_objects/Connections/hw_control_sys_element.h"
#include "source/DataLayer/cc_objects/Connections/hw_control_sys_list.h"
#include "source/DataLayer/cc_objects/Connections/hw_var_connection.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_model_test_util.h"
#include "source/DataLayer/cc_objects/Online/online_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace hw_model_testing;

// A controller record and a compiled tree: the top unit with an I/O unit at position 2 (logical
// position 12) holding a real input, a real output and a hardware-status channel, and a unit at 3
// whose type asks for no online rows.
class OnlineTableBuilderTest : public HWModelTest {
protected:
    void SetUp() override {
        HWModelTest::SetUp();
        name_ = std::string("PLC_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        pString name = __CreateString(0, name_.c_str());
        record_ = NewHWControlSysElementRecord(name);
        DeleteString(&name);
        element_ = new CC_Objects::CCO_HWControlSysElement(name_);

        TypeSpec io;
        io.code = 501;
        io.channels = {{1, kChannelRealIn}, {2, kChannelRealOut}, {3, kChannelStatusIn}};
        TypeSpec silent;
        silent.code = 502;
        silent.attributes = 0x10000;
        silent.channels = {{1, kChannelBoolIn}, {2, kChannelStatusIn}};
        TypeSpec top;
        top.code = 500;
        top_ = new HWUnitRecord();
        top_->typeInfo = Type(top);
        ioUnit_ = Child(Type(io), 2, 12);
        silentUnit_ = Child(Type(silent), 3, 13);
    }
    void TearDown() override {
        delete top_;
        delete record_;
        delete element_;
        HWModelTest::TearDown();
    }

    HWUnitRecord* Child(IHWTypeInfo* type, uint16_t position, uint16_t logical) {
        auto* unit = new HWUnitRecord();
        unit->typeInfo = type;
        unit->position = position;
        unit->logicalPosition = logical;
        top_->AddChild(unit);
        return unit;
    }
    void Connect(const std::string& address) {
        auto* connection = new CC_Objects::CCO_HWVarConnection(element_->GetName());
        connection->SetChannelAddress(address);
        connection->SetApplication("App_" + name_);
        connection->SetVariableName("V" + address);
        CC_Objects::CCO_HWControlSysList::Instance()->RegisterVarConnection(connection);
    }
    void SetMode(uint32_t mode) { top_->parameters[kOnlineDataModeParameter] = mode; }
    uint32_t Rows(const char* firmware) {
        uint32_t units = 0;
        uint32_t rows = 0;
        CountOnlineRows(record_, top_, units, rows, firmware);
        EXPECT_EQ(units, 3u);
        return rows;
    }
    // The logical addresses of the rows, in order.
    std::vector<std::string> RowAddresses() {
        std::vector<std::string> addresses;
        uint32_t* table = HWControlSysElement::GetHWOnlineTable(record_);
        for (uint32_t i = 0; i < *table; ++i)
            addresses.push_back(GetOnlineTableRow(table, i)->LogHWAddress.ToString());
        return addresses;
    }

    std::string name_;
    HWControlSysElement* record_ = nullptr;
    CC_Objects::CCO_HWControlSysElement* element_ = nullptr;
    HWUnitRecord* top_ = nullptr;
    HWUnitRecord* ioUnit_ = nullptr;
    HWUnitRecord* silentUnit_ = nullptr;
};

TEST_F(OnlineTableBuilderTest, TheOnlineDataModeDecidesWhichChannelsGetRows) {
    IHWDChannels* channels = CHWDChannels::GetInstance();
    HWChannelInfo* in = channels->GetChannelByNumber(ioUnit_->typeInfo, 1);
    HWChannelInfo* out = channels->GetChannelByNumber(ioUnit_->typeInfo, 2);
    HWChannelInfo* status = channels->GetChannelByNumber(ioUnit_->typeInfo, 3);
    HWChannelInfo* silentIn = channels->GetChannelByNumber(silentUnit_->typeInfo, 1);
    struct Case {
        int mode; // -1: no parameter
        bool in, out, status, silent;
    } cases[] = {{-1, false, false, true, false}, {0, false, false, true, false},
                 {1, true, false, true, false},   {2, false, true, true, false},
                 {3, true, true, true, false},    {4, false, false, true, false}};
    for (const Case& c : cases) {
        top_->parameters.clear();
        if (c.mode >= 0)
            SetMode(static_cast<uint32_t>(c.mode));
        EXPECT_EQ(ChannelNeedsOnlineRow(top_, ioUnit_, in), c.in) << c.mode;
        EXPECT_EQ(ChannelNeedsOnlineRow(top_, ioUnit_, out), c.out) << c.mode;
        EXPECT_EQ(ChannelNeedsOnlineRow(top_, ioUnit_, status), c.status) << c.mode;
        EXPECT_EQ(ChannelNeedsOnlineRow(top_, silentUnit_, silentIn), c.silent) << c.mode;
    }
    // A safety copy routine never gets a row of its own.
    SetMode(3);
    const uint32_t routine = in->Routine;
    in->Routine = 783;
    EXPECT_FALSE(ChannelNeedsOnlineRow(top_, ioUnit_, in));
    in->Routine = routine;
}

TEST_F(OnlineTableBuilderTest, CurrentFirmwareGetsRowsForConnectedAndStatusChannelsOnly) {
    SetMode(0);
    Connect("12.1");
    EXPECT_EQ(Rows("5.1.47.0"), 3u); // 12.1 connected, 12.3 and 13.2 status
    EXPECT_EQ(Rows("6.0.0.1"), 3u);
    // Older firmware: every channel of the types that do not refuse rows, and the status channels.
    EXPECT_EQ(Rows("5.1.46.0"), 4u);
}

TEST_F(OnlineTableBuilderTest, TheTableIsFilledInTreeOrderWithTheDataSizeOfUnconnectedRows) {
    SetMode(0);
    uint32_t units = 0;
    uint32_t rows = 0;
    CountOnlineRows(record_, top_, units, rows, "5.1.46.0");
    ASSERT_EQ(rows, 4u);
    CreateOnlineTableOfElement(record_, rows);
    record_->m_pRuntime = new HWRuntimeSubRecord();
    EXPECT_EQ(BuildOnlineTable(record_, top_, "5.1.46.0"), 0u);
    EXPECT_EQ(RowAddresses(), (std::vector<std::string>{"12.1", "12.2", "12.3", "13.2"}));
    uint32_t* table = HWControlSysElement::GetHWOnlineTable(record_);
    EXPECT_EQ(GetOnlineTableRow(table, 1)->HWAddress.ToString(), "2.2");
    EXPECT_EQ(GetOnlineTableRow(table, 2)->DataType, eHWStatus_In);
    // Two real channels, two status channels: 9 + 9 + 7 + 7.
    EXPECT_EQ(record_->m_pRuntime->dataWords, 32u);
    ASSERT_NE(GetRuntimeDataArray(record_), nullptr);
    EXPECT_EQ(GetRuntimeDataArray(record_)[31], 0u);

    // A table too short for the rows of a unit below the top unit is an internal error.
    CreateOnlineTableOfElement(record_, 2);
    EXPECT_DEATH(
        {
            LogToStderr();
            BuildOnlineTable(record_, top_, "5.1.46.0");
        },
        "BuildOnlineTable, child");
}

TEST_F(OnlineTableBuilderTest, ConnectedChannelsAddNoDataSize) {
    SetMode(3);
    Connect("12.2");
    silentUnit_->typeInfo = nullptr;
    CreateOnlineTableOfElement(record_, 3);
    record_->m_pRuntime = new HWRuntimeSubRecord();
    EXPECT_EQ(BuildOnlineTable(record_, top_, "5.1.47.0"), 0u);
    // Two unconnected real and status channels: 9 + 7 (the connected real output adds nothing).
    EXPECT_EQ(record_->m_pRuntime->dataWords, 16u);
}

TEST_F(OnlineTableBuilderTest, ATopUnitAloneCountsOneUnit) {
    HWUnitRecord lone;
    uint32_t units = 9;
    uint32_t rows = 9;
    CountOnlineRows(record_, &lone, units, rows, "5.1.47.0");
    EXPECT_EQ(units, 1u);
    EXPECT_EQ(rows, 0u);
}

TEST_F(OnlineTableBuilderTest, AVariableRowIsFoundThroughTheOnlineIndex) {
    CreateOnlineTableOfElement(record_, 2);
    const tVariableRef variable{40, 2};
    const tVariableRef attribute{44, 2};
    const CHWAddress hwAddress(std::string("2.1"));
    EXPECT_EQ(SetOnlineRowOfVariable("12.1", record_, hwAddress, &variable, &attribute, 3, eHWReal_In),
              5011u);
    CreateOnlineHash(record_, 997);
    SetOnlineTableIndex(record_, "12.1", 1);
    EXPECT_EQ(SetOnlineRowOfVariable("12.9", record_, hwAddress, &variable, &attribute, 3, eHWReal_In),
              5012u);
    uint32_t* table = HWControlSysElement::GetHWOnlineTable(record_);
    EXPECT_EQ(GetOnlineTableRow(table, 1)->ApplicationNr, 0);
    EXPECT_EQ(SetOnlineRowOfVariable("12.1", record_, hwAddress, &variable, &attribute, 3, eHWReal_In), 0u);
    trHWOnlineData* row = GetOnlineTableRow(table, 1);
    EXPECT_EQ(row->ApplicationNr, 3);
    EXPECT_EQ(row->VariableRef.VarOffset, 40);
    EXPECT_EQ(row->AttributeRef.VarOffset, 44);
    EXPECT_EQ(row->LogHWAddress.ToString(), "12.1");
    EXPECT_EQ(row->DataType, eHWReal_In);

    HWControlSysElement* bare = NewHWControlSysElementRecord(nullptr);
    EXPECT_EQ(SetOnlineRowOfVariable("12.1", bare, hwAddress, &variable, &attribute, 3, 0), 1002u);
    delete bare;
}

TEST_F(OnlineTableBuilderTest, TheIOTypeOfALogicalAddressComesFromItsChannel) {
    struct Case {
        const char* address;
        int32_t type;
    } cases[] = {{"12.2", eHWReal_Out}, {"12.3", eHWStatus_In}, {"12.9", 0}, {"77.1", 0}, {"", 0}};
    for (const Case& c : cases) {
        pString text = __CreateString(0, c.address);
        EXPECT_EQ(GetIOTypeOfLogicalAddress(text, top_), c.type) << c.address;
        DeleteString(&text);
    }
    EXPECT_EQ(GetIOTypeOfLogicalAddress(nullptr, top_), 0);
}

// A record of the further lists that counts its deletions.
class CountedRecord : public HWRuntimeListRecord {
public:
    explicit CountedRecord(int* deleted) : deleted_(deleted) {}
    ~CountedRecord() override { ++*deleted_; }

private:
    int* deleted_;
};

TEST_F(OnlineTableBuilderTest, RecordHelpersKeepListsArraysAndBuffers) {
    int deleted = 0;
    AddToRecordListA(new CountedRecord(&deleted), record_);
    AddToRecordListB(new CountedRecord(&deleted), record_);
    AddToRecordListB(new CountedRecord(&deleted), record_);
    DeleteRecordListB(record_);
    EXPECT_EQ(deleted, 2);
    EXPECT_TRUE(record_->m_pRecordListB->empty());
    DeleteRecordListA(record_);
    EXPECT_EQ(deleted, 3);

    EXPECT_EQ(CreateIOBuffer(record_, 8, 4), 0u);
    EXPECT_EQ(record_->m_pIOBuffer->size1, 8u);
    EXPECT_EQ(record_->m_pIOBuffer->total, 12u);
    EXPECT_EQ(record_->m_pIOBuffer->bytes.size(), 12u);

    record_->m_pApplRecords = new std::list<HWApplRecord*>{new HWApplRecord{4, new HWNameArray()},
                                                           new HWApplRecord{7, new HWNameArray()}};
    record_->m_pApplRecords->front()->nameArray->names.push_back(__CreateString(0, "Main"));
    record_->m_pRuntime = new HWRuntimeSubRecord();
    record_->m_pRuntime->nameArray = new HWNameArray();
    EXPECT_EQ(FindApplRecordById(record_, 7), record_->m_pApplRecords->back());
    EXPECT_EQ(FindApplRecordById(record_, 5), nullptr);
    FreeApplNameArrays(record_);
    EXPECT_EQ(record_->m_pApplRecords->front()->nameArray, nullptr);
    EXPECT_EQ(record_->m_pRuntime->nameArray, nullptr);
    EXPECT_EQ(GetRuntimeDataArray(nullptr), nullptr);

    ChangeStamp stamp;
    stamp.SetNow();
    SetElementStamp2(record_, stamp);
    SetElementValue(record_, 42);
    EXPECT_EQ(record_->m_Stamp2, stamp);
    EXPECT_EQ(record_->m_Value, 42u);
    EXPECT_STREQ(StringTextPtr(record_->m_pName), name_.c_str());
}

} // namespace
