#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_unit_status.h"

#include "runtime/base/cstring.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_accessor_status.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_accessor_test_support.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

#include <array>
#include <vector>

namespace {

using namespace hwd_accessor_test;

class HWDUnitStatusTest : public AccessorTest {
protected:
    IHWDUnitStatus* unitStatus = CHWDUnitStatus::GetInstance();

    // Three standard entries (types 1 to 3) and two extended ones (0x81, 0x82); entry data counts up.
    static HWUnitInfo* WithStatusTable() {
        HWUnitInfo* record = NewUnit(1);
        const IoUnitStatusEntry standard[] = {
            {1, {10, 11, 12, 13}}, {2, {20, 21, 22, 23}}, {3, {30, 31, 32, 33}}};
        const IoUnitStatusEntry extended[] = {{0x81, {40, 41, 42, 43}}, {0x82, {50, 51, 52, 53}}};
        record->puHWIoUnitStatus = NewHWIoUnitStatus(3, standard, 2, extended);
        return record;
    }

    struct Severity {
        uint32_t bit;
        int32_t indication;
        int32_t trigger;
        int32_t severity;
        int32_t ne107;
    };
    static HWUnitInfo* WithSeverities(int32_t ne107Kind, const std::vector<Severity>& entries) {
        std::vector<uint32_t> bits;
        std::vector<int32_t> indications, triggers, severities, ne107;
        for (const Severity& e : entries) {
            bits.push_back(e.bit);
            indications.push_back(e.indication);
            triggers.push_back(e.trigger);
            severities.push_back(e.severity);
            ne107.push_back(e.ne107);
        }
        HWUnitInfo* record = NewUnit(1);
        record->puHWUnitStatusSeverity =
            NewHWUnitStatusSeverity(ne107Kind, bits.data(), indications.data(), triggers.data(),
                                    severities.data(), ne107.data(), static_cast<uint16_t>(entries.size()));
        return record;
    }
};

TEST_F(HWDUnitStatusTest, IoUnitStatusEntriesStandardFirstThenExtended) {
    auto type = TypeOver(WithStatusTable());
    EXPECT_EQ(unitStatus->GetNrOfStatus(type.get()), 3);
    EXPECT_EQ(unitStatus->GetNrOfExtStatus(type.get()), 2);
    uint32_t statusType = 0, d0 = 0, d1 = 0, d2 = 0, d3 = 0;
    EXPECT_EQ(unitStatus->GetIoUnitStatus(type.get(), 4, statusType, d0, d1, d2, d3), kHWDOk);
    EXPECT_EQ((std::array<uint32_t, 5>{statusType, d0, d1, d2, d3}),
              (std::array<uint32_t, 5>{0x82, 50, 51, 52, 53}));
    EXPECT_EQ(unitStatus->GetIoUnitStatus(type.get(), 0, statusType, d0, d1, d2, d3), kHWDOk);
    EXPECT_EQ(statusType, 1u);
    EXPECT_EQ(d3, 13u);
    statusType = 99;
    EXPECT_EQ(unitStatus->GetIoUnitStatus(type.get(), 5, statusType, d0, d1, d2, d3), kHWDIndexOutOfRange);
    EXPECT_EQ(statusType, 99u) << "outs are left alone on failure";
}

TEST_F(HWDUnitStatusTest, SimulationClonesAndUnitsWithoutTableReportNoUnitStatus) {
    auto source = TypeOver(WithStatusTable());
    std::unique_ptr<CHWTypeInfo> clone(CHWTypeInfo::CreateSimulationClone(source.get()));
    auto bare = TypeOver(NewUnit(2));
    uint32_t statusType = 0, d0 = 0, d1 = 0, d2 = 0, d3 = 0;
    for (IHWTypeInfo* type :
         {static_cast<IHWTypeInfo*>(clone.get()), static_cast<IHWTypeInfo*>(bare.get())}) {
        for (uint16_t index : {0, 4, 5})
            EXPECT_EQ(unitStatus->GetIoUnitStatus(type, index, statusType, d0, d1, d2, d3), kHWDNoUnitStatus);
        EXPECT_EQ(unitStatus->GetNrOfStatus(type), 0);
        EXPECT_EQ(unitStatus->GetNrOfExtStatus(type), 0);
    }
}

TEST_F(HWDUnitStatusTest, StatusTextsOfTheFirstEntryOfAType) {
    HWUnitInfo* record = NewUnit(1);
    const uint32_t types[] = {4, 7};
    const pString texts[] = {__CreateString(0, "Short circuit"), __CreateString(0, "Wire break")};
    const uint32_t extTypes[] = {4};
    const pString extTexts[] = {__CreateString(0, "Second text of 4")};
    record->puHWUnitStatusText = NewHWUnitStatusText(2, types, texts, 1, extTypes, extTexts);
    auto type = TypeOver(record);
    CString text = "old";
    EXPECT_EQ(unitStatus->GetUnitStatusText(type.get(), 4, text), kHWDOk);
    EXPECT_EQ(text, "Short circuit");
    EXPECT_EQ(unitStatus->GetUnitStatusText(type.get(), 7, text), kHWDOk);
    EXPECT_EQ(text, "Wire break");
    EXPECT_EQ(unitStatus->GetUnitStatusText(type.get(), 5, text), kHWDTextNotFound);
    EXPECT_EQ(text, "");
    text = "old";
    EXPECT_EQ(unitStatus->GetUnitStatusText(TypeOver(NewUnit(2)).get(), 4, text), kHWDTextNotFound);
    EXPECT_EQ(text, "");
}

TEST_F(HWDUnitStatusTest, SeverityMasksByIndicationTriggerAndSeverity) {
    auto type = TypeOver(WithSeverities(2, {
                                               {0x4, 0x20000, 3, 2, 0},
                                               {0x1, 0x10000, 1, 1, 0},
                                               {0x8, 0, 2, 3, 0},
                                               {0x10, 0, 0, 0, 0},
                                           }));
    uint32_t indication[kNrOfIndicationMasks] = {0x100, 0};
    uint32_t action[kNrOfActionMasks] = {};
    unitStatus->GetSeverityMasks(type.get(), indication, action);
    EXPECT_EQ(indication[0], 0x101u) << "masks are ORed into, never cleared";
    EXPECT_EQ(indication[1], 0x4u);
    // Alarm, auto-acknowledge, event, low, medium, high.
    EXPECT_EQ((std::array<uint32_t, 6>{action[0], action[1], action[2], action[3], action[4], action[5]}),
              (std::array<uint32_t, 6>{0xC, 0x4, 0x1, 0x1, 0x4, 0x8}));
}

TEST_F(HWDUnitStatusTest, NE107MasksByCategory) {
    auto type = TypeOver(
        WithSeverities(1, {{0x1, 0, 0, 0, 1}, {0x2, 0, 0, 0, 6}, {0x4, 0, 0, 0, 6}, {0x8, 0, 0, 0, 0}}));
    EXPECT_EQ(unitStatus->GetNE107(type.get()), 1);
    uint32_t masks[kNrOfNE107Masks] = {9, 0, 0, 0, 0, 0, 0x100};
    unitStatus->GetNE107Masks(type.get(), masks);
    EXPECT_EQ((std::array<uint32_t, 7>{masks[0], masks[1], masks[2], masks[3], masks[4], masks[5], masks[6]}),
              (std::array<uint32_t, 7>{1, 0x1, 0, 0, 0, 0, 0x106}));
}

TEST_F(HWDUnitStatusTest, WithoutSeverityTableMasksStayUntouched) {
    auto type = TypeOver(NewUnit(1));
    EXPECT_EQ(unitStatus->GetNE107(type.get()), 0);
    uint32_t indication[kNrOfIndicationMasks] = {1, 2};
    uint32_t action[kNrOfActionMasks] = {3, 4, 5, 6, 7, 8};
    uint32_t masks[kNrOfNE107Masks] = {9, 10, 11, 12, 13, 14, 15};
    unitStatus->GetSeverityMasks(type.get(), indication, action);
    unitStatus->GetNE107Masks(type.get(), masks);
    EXPECT_EQ(indication[1], 2u);
    EXPECT_EQ(action[5], 8u);
    EXPECT_EQ(masks[0], 9u);
    EXPECT_EQ(unitStatus->GetBackgroundUnderOverflow(type.get()), 1) << "the record's default";
}

using HWDUnitStatusDeathTest = HWDUnitStatusTest;

TEST_F(HWDUnitStatusDeathTest, CodesOutsideTheTablesStopTheProgram) {
    EXPECT_EXIT(
        {
            LogToStderr();
            auto type = TypeOver(WithSeverities(0, {{0x1, 0, 4, 0, 0}}));
            uint32_t indication[kNrOfIndicationMasks] = {};
            uint32_t action[kNrOfActionMasks] = {};
            unitStatus->GetSeverityMasks(type.get(), indication, action);
        },
        testing::ExitedWithCode(2), "Assertion");
    EXPECT_EXIT(
        {
            LogToStderr();
            auto type = TypeOver(WithSeverities(3, {}));
            uint32_t masks[kNrOfNE107Masks] = {};
            unitStatus->GetNE107Masks(type.get(), masks);
        },
        testing::ExitedWithCode(2), "Assertion");
}

} // namespace
