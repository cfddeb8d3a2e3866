#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_redundancy.h"

#include "runtime/base/list.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_accessor_status.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_accessor_test_support.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_simulation.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

#include <vector>

namespace {

using namespace hwd_accessor_test;

class HWDRedundancyTest : public AccessorTest {
protected:
    IHWDRedundancy* redundancy = CHWDRedundancy::GetInstance();

    // Icon 40, consequence IOConfig, switch-over and reset, backup at +2, data DE AD BE, CIG I/O data
    // 12, 3, 1 with USEINCOMPUTATION.
    static std::unique_ptr<CHWTypeInfo> Redundant() {
        HWUnitInfo* unit = NewUnit(1);
        const uint8_t bytes[] = {0xDE, 0xAD, 0xBE};
        unit->puHWRedundancyInfo =
            NewHWRedundancyInfo(40, 4, 1, 1, 2, 0, NewHWByteData(bytes, 3), 1, 12, 3, 1, 1);
        return TypeOver(unit);
    }
};

TEST_F(HWDRedundancyTest, UnitWithRedundancyInformation) {
    auto type = Redundant();
    IHWTypeInfo* t = type.get();
    EXPECT_TRUE(redundancy->HasRedundancyInfo(t));
    EXPECT_EQ(redundancy->GetRedundancyIcon(t), 40u);
    EXPECT_EQ(redundancy->GetConsequence(t), 4u);
    EXPECT_EQ(redundancy->GetSupportSwitchover(t), 1);
    EXPECT_EQ(redundancy->GetSupportResetBackup(t), 1);
    EXPECT_EQ(redundancy->GetBackupPositionOffset(t), 2);
    EXPECT_EQ(redundancy->GetBackupInPair(t), 0);
    EXPECT_EQ(redundancy->GetRedundancyDataLength(t), 3);
    uint16_t byteOffset = 0, bitOffset = 0, index = 0;
    EXPECT_TRUE(redundancy->GetCIGIOData(t, byteOffset, bitOffset, index));
    EXPECT_EQ(byteOffset, 12);
    EXPECT_EQ(bitOffset, 3);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(redundancy->GetCIGIOUseInComputation(t), 1);
}

TEST_F(HWDRedundancyTest, UnitWithoutRedundancyInformation) {
    auto type = TypeOver(NewUnit(1));
    IHWTypeInfo* t = type.get();
    EXPECT_FALSE(redundancy->HasRedundancyInfo(t));
    EXPECT_EQ(redundancy->GetRedundancyIcon(t), kDefaultRedundancyIcon);
    EXPECT_EQ(redundancy->GetSupportSwitchover(t), 0);
    EXPECT_EQ(redundancy->GetSupportResetBackup(t), 0);
    EXPECT_EQ(redundancy->GetBackupInPair(t), 0);
    EXPECT_EQ(redundancy->GetCIGIOUseInComputation(t), 0);
    uint16_t byteOffset = 7, bitOffset = 7, index = 7;
    EXPECT_FALSE(redundancy->GetCIGIOData(t, byteOffset, bitOffset, index));
    EXPECT_EQ(byteOffset + bitOffset + index, 21) << "outs untouched";
    uint8_t* data = nullptr;
    uint16_t length = 9;
    EXPECT_EQ(redundancy->GetRedundancyData(t, &data, &length), kHWDNoRedundancyData);
    EXPECT_EQ(length, 9);
}

TEST_F(HWDRedundancyTest, CIGIODataOnlyWhenTheUnitNamesIt) {
    HWUnitInfo* unit = NewUnit(1);
    unit->puHWRedundancyInfo = NewHWRedundancyInfo(38, 0, 0, 0, 0, 1, nullptr, 0, 12, 3, 1, 1);
    auto type = TypeOver(unit);
    uint16_t byteOffset = 0, bitOffset = 0, index = 0;
    EXPECT_FALSE(redundancy->GetCIGIOData(type.get(), byteOffset, bitOffset, index));
    EXPECT_EQ(redundancy->GetCIGIOUseInComputation(type.get()), 0);
    EXPECT_EQ(redundancy->GetRedundancyDataLength(type.get()), 0);
    uint8_t* data = nullptr;
    uint16_t length = 0;
    EXPECT_EQ(redundancy->GetRedundancyData(type.get(), &data, &length), kHWDNoRedundancyData);
}

TEST_F(HWDRedundancyTest, RedundancyDataIsHandedOutAsCopiesUntilReleased) {
    auto type = Redundant();
    const uint32_t before = Cardinality(lRedundancyDataCopies);
    uint8_t* first = nullptr;
    uint8_t* second = nullptr;
    uint16_t firstLength = 0, secondLength = 0;
    ASSERT_EQ(redundancy->GetRedundancyData(type.get(), &first, &firstLength), kHWDOk);
    ASSERT_EQ(redundancy->GetRedundancyData(type.get(), &second, &secondLength), kHWDOk);
    EXPECT_NE(first, second);
    EXPECT_NE(first, type->GetHWUnitInfoReference()->puHWRedundancyInfo->puRedundancyData->Data);
    ASSERT_EQ(firstLength, 3);
    EXPECT_EQ(std::vector<uint8_t>(first, first + 3), (std::vector<uint8_t>{0xDE, 0xAD, 0xBE}));
    EXPECT_EQ(std::vector<uint8_t>(second, second + secondLength), (std::vector<uint8_t>{0xDE, 0xAD, 0xBE}));
    EXPECT_EQ(Cardinality(lRedundancyDataCopies), before + 2);
    ReleaseRedundancyDataCopies();
    EXPECT_EQ(Cardinality(lRedundancyDataCopies), 0u);
}

TEST_F(HWDRedundancyTest, PartnerOfAnOddPosition) {
    struct Case {
        uint16_t position;
        HWPartnerPosition partner;
    };
    const Case cases[] = {{1, {2, 1}}, {3, {4, 1}}, {0xFFFD, {0xFFFE, 1}},
                          {2, {0, 0}}, {0, {0, 0}}, {0xFFFF, {0, 0}}};
    for (const Case& c : cases) {
        const HWPartnerPosition partner = redundancy->GetPartnerPosition(c.position);
        EXPECT_EQ(partner.Position, c.partner.Position) << c.position;
        EXPECT_EQ(partner.Valid, c.partner.Valid) << c.position;
    }
}

TEST_F(HWDRedundancyTest, SimulationClonesAreOwnedAndReleasedByTheCaller) {
    IHWDSimulation* simulation = CHWDSimulation::GetInstance();
    auto source = Redundant();
    IHWTypeInfo* clone = simulation->CreateSimulationTypeInfo(source.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->IsSimulationClone());
    EXPECT_EQ(clone->GetHWUnitInfoReference(), source->GetHWUnitInfoReference());
    EXPECT_EQ(redundancy->GetBackupPositionOffset(clone), 2) << "a clone answers from its source";
    simulation->ReleaseSimulationTypeInfo(clone);
    EXPECT_EQ(clone, nullptr);
    simulation->ReleaseSimulationTypeInfo(clone);
    EXPECT_EQ(clone, nullptr);
    EXPECT_EQ(simulation->CreateSimulationTypeInfo(nullptr), nullptr);
}

using HWDRedundancyDeathTest = HWDRedundancyTest;

TEST_F(HWDRedundancyDeathTest, BackupPlacementNeedsRedundancyInformation) {
    EXPECT_EXIT(
        {
            LogToStderr();
            redundancy->GetBackupPositionOffset(TypeOver(NewUnit(1)).get());
        },
        testing::ExitedWithCode(2), "Assertion");
}

} // namespace
