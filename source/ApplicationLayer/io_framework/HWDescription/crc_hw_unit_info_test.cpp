#include "source/ApplicationLayer/io_framework/HWDescription/crc_hw_unit_info.h"

#include "runtime/base/heap.h"
#include "runtime/base/list.h"
#include "runtime/base/pstring.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_description_test_support.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

using namespace hwd_test;

class CRCHWUnitInfoTest : public testing::Test {
protected:
    static void SetUpTestSuite() { InitModules(); }
    void TearDown() override { ReleaseHWUnitInfo(&unit); }

    uint32_t CRCOf(const HWUnitInfo* record) { return CCRCHWUnitInfo(record).CalculateCRC(); }

    HWUnitInfo* unit = nullptr;
};

// The value follows from the field order and widths alone; it was worked out apart from this code.
TEST_F(CRCHWUnitInfoTest, FullRecordGivesTheFixedValue) {
    unit = NewFullUnit();
    EXPECT_EQ(CRCOf(unit), 0x971Cu);
}

TEST_F(CRCHWUnitInfoTest, NilUnitGivesZeroAndTheMessage) {
    LogCapture log;
    EXPECT_EQ(CRCOf(nullptr), 0u);
    EXPECT_EQ(log.Count("Arg is a Null pointer passed to CalculateCRC"), 1);
}

TEST_F(CRCHWUnitInfoTest, SecondCalculationGivesTheSameValue) {
    unit = NewFullUnit();
    CCRCHWUnitInfo crc(unit);
    uint32_t first = crc.CalculateCRC();
    EXPECT_EQ(crc.CalculateCRC(), first);
}

TEST_F(CRCHWUnitInfoTest, OnlyTheFieldsOfTheContractCount) {
    unit = NewFullUnit();
    const uint32_t reference = CRCOf(unit);
    unit->UnitInfoCRC = 0x1234;
    unit->pHWTypeInfo = reinterpret_cast<CHWTypeInfo*>(unit);
    EXPECT_EQ(CRCOf(unit), reference);
    unit->pHWTypeInfo = nullptr;
    // A flag byte feeds 1 only when it holds exactly 1.
    unit->InstanceNameDisable = 2;
    EXPECT_EQ(CRCOf(unit), reference);
    unit->InstanceNameDisable = 0;
    unit->HWDCRC ^= 1;
    EXPECT_NE(CRCOf(unit), reference);
}

TEST_F(CRCHWUnitInfoTest, CompatibleStringsAreFedWithoutSeparators) {
    unit = NewUnit(1);
    AddHWChannelInfo(unit, 0, "c", StringList({"AB", "CD"}), 0, 0, kChannelBoolIn, 0, 0, nullptr, 0, nullptr,
                     0, 0);
    HWUnitInfo* moved = NewUnit(1);
    AddHWChannelInfo(moved, 0, "c", StringList({"A", "BCD"}), 0, 0, kChannelBoolIn, 0, 0, nullptr, 0, nullptr,
                     0, 0);
    EXPECT_EQ(CRCOf(unit), CRCOf(moved));
    ReleaseHWUnitInfo(&moved);
}

// The accumulator is affine in the bits fed: crc(m) = c ^ A m for the two bytes of ModuleOffset.
// Solving A m = c over GF(2) finds the offset that brings the accumulator to 0.
uint16_t SolveForAccumulator(uint32_t base, const uint32_t (&columns)[16], uint32_t wanted) {
    uint32_t rows[16] = {}; // row r: bits of A's row r, then the right-hand bit at position 16
    for (int r = 0; r < 16; ++r) {
        for (int k = 0; k < 16; ++k)
            rows[r] |= ((columns[k] >> r) & 1u) << k;
        rows[r] |= (((base ^ wanted) >> r) & 1u) << 16;
    }
    for (int col = 0, pivot = 0; col < 16; ++col, ++pivot) {
        int found = pivot;
        while (found < 16 && ((rows[found] >> col) & 1u) == 0)
            ++found;
        if (found == 16)
            return 0;
        std::swap(rows[pivot], rows[found]);
        for (int r = 0; r < 16; ++r)
            if (r != pivot && ((rows[r] >> col) & 1u))
                rows[r] ^= rows[pivot];
    }
    uint16_t m = 0;
    for (int r = 0; r < 16; ++r)
        m |= static_cast<uint16_t>(((rows[r] >> 16) & 1u) << r);
    return m;
}

TEST_F(CRCHWUnitInfoTest, ZeroAccumulatorGivesOne) {
    unit = NewUnit(0x42);
    unit->ModuleOffset = 0;
    const uint32_t base = CRCOf(unit);
    uint32_t columns[16];
    for (int k = 0; k < 16; ++k) {
        unit->ModuleOffset = static_cast<uint16_t>(1u << k);
        columns[k] = CRCOf(unit) ^ base;
    }
    unit->ModuleOffset = SolveForAccumulator(base, columns, 0);
    EXPECT_EQ(CRCOf(unit), 1u);
    // The neighbouring offset that really gives 1 gives 1 as well; nothing gives 0.
    unit->ModuleOffset = SolveForAccumulator(base, columns, 1);
    EXPECT_EQ(CRCOf(unit), 1u);
    unit->ModuleOffset = SolveForAccumulator(base, columns, 2);
    EXPECT_EQ(CRCOf(unit), 2u);
}

TEST_F(CRCHWUnitInfoTest, IllegalValueSetSpoilsTheResult) {
    unit = NewUnit(1);
    AddLimitsParVal(unit, 1, kParamInt, "", HWLimits{0, 1, 0, 1});
    static_cast<HWParVal*>(First(unit->lSystemData))->DataType = kParamString;
    LogCapture log;
    EXPECT_EQ(CRCOf(unit), 0u);
    EXPECT_EQ(log.Count("CalcCRCParVal: Illegal ParVal datatype: 6"), 1);
}

TEST_F(CRCHWUnitInfoTest, ForeignElementInSystemDataSpoilsTheResult) {
    unit = NewUnit(1);
    void* foreign = NewElem(0, 4, 0, vInteger);
    Into(foreign, unit->lSystemData);
    LogCapture log;
    EXPECT_EQ(CRCOf(unit), 0u);
    EXPECT_EQ(log.Count("Illegal element type in lSystemData."), 1);
    TakeOut(foreign);
    DisposeElem(&foreign);
}

TEST_F(CRCHWUnitInfoTest, IllegalInitBlockIsReportedAndTheWalkGoesOn) {
    unit = NewUnit(1);
    SetHWConfigInfo(unit, HWConfigAreas{}, NewElem(0, 4, 0, vInteger), nullptr, nullptr, nullptr, 0);
    SetHWConfigInfo(unit, HWConfigAreas{}, nullptr, nullptr, NewElem(0, 4, 0, vInteger), nullptr, 1);
    LogCapture log;
    EXPECT_EQ(CRCOf(unit), 0u);
    // Both records are walked: one message for each illegal block.
    EXPECT_EQ(log.Count("Illegal element type in ConfigInfo InitValues"), 2);
}

TEST_F(CRCHWUnitInfoTest, AbsentTextsFeedNothing) {
    unit = NewUnit(1, "");
    HWUnitInfo* other = NewUnit(1, "");
    DeleteString(&other->Description);
    DeleteString(&other->Information);
    EXPECT_EQ(CRCOf(unit), CRCOf(other));
    ReleaseHWUnitInfo(&other);
}

} // namespace
