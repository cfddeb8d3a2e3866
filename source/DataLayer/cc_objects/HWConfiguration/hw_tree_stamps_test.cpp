#include "source/DataLayer/cc_objects/HWConfiguration/hw_tree_stamps.h"

#include "source/ApplicationLayer/io_framework/HWDescription/HWInterface/hw_configuration_record.h"
#include "source/ApplicationLayer/io_framework/HWDescription/HWInterface/hw_unit_record.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_model_test_util.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace {

using namespace hw_model_testing;

void ExpectSameTime(const ChangeStamp& a, const ChangeStamp& b) {
    EXPECT_EQ(a.GetChangeTime().Date, b.GetChangeTime().Date);
    EXPECT_EQ(a.GetChangeTime().Time, b.GetChangeTime().Time);
}

// A compiled tree: the top unit, units at 1 and 2, and a unit at 1.3.
class HWTreeStampsTest : public HWModelTest {
protected:
    void SetUp() override {
        HWModelTest::SetUp();
        configuration_ = std::make_unique<HWConfigurationRecord>();
        configuration_->topUnit = new HWUnitRecord();
        first_ = Add(configuration_->topUnit, 1);
        second_ = Add(configuration_->topUnit, 2);
        deep_ = Add(first_, 3);
    }
    static HWUnitRecord* Add(HWUnitRecord* parent, uint16_t position) {
        auto* unit = new HWUnitRecord();
        unit->position = position;
        parent->AddChild(unit);
        return unit;
    }

    std::unique_ptr<HWConfigurationRecord> configuration_;
    HWUnitRecord* first_ = nullptr;
    HWUnitRecord* second_ = nullptr;
    HWUnitRecord* deep_ = nullptr;
};

TEST_F(HWTreeStampsTest, OneStampForTheWholeTree) {
    const ChangeStamp description(15000, 36000000, true);
    const ChangeStamp settings(15001, 7200000, true);
    HWTreeTSSetVisitor setDescription(kHWDescriptionStamp, description);
    HWTreeTSSetVisitor setSettings(kHWSettingsStamp, settings);
    HWIVisitHWTree(configuration_->topUnit, setDescription, nullptr);
    HWIVisitHWTree(configuration_->topUnit, setSettings, nullptr);
    // Another kind leaves both stamps alone.
    HWTreeTSSetVisitor other(2, ChangeStamp(1, 1, true));
    HWIVisitHWTree(configuration_->topUnit, other, nullptr);

    EXPECT_EQ(deep_->hwDescriptionStamp, description);
    EXPECT_EQ(GetHWDescriptionStampCoex(configuration_.get()), description);
    EXPECT_EQ(GetHWSettingsStampCoex(configuration_.get()), settings);
    // The sum keeps the time and adds up the four date codes.
    const ChangeStamp sum = GetHWDescriptionStampSum(configuration_.get());
    ExpectSameTime(sum, description);
    EXPECT_EQ(sum.DateCode(), ChangeStamp::Fold(4 * description.DateCode()));
    ExpectSameTime(GetHWSettingsStampSum(configuration_.get()), settings);
}

TEST_F(HWTreeStampsTest, TheSumTakesTheLatestTimeAndAOneUnitTreeItsOwnStamps) {
    second_->hwSettingsStamp = ChangeStamp(15002, 100, true);
    deep_->hwSettingsStamp = ChangeStamp(15001, 900, true);
    const ChangeStamp sum = GetHWSettingsStampSum(configuration_.get());
    ExpectSameTime(sum, second_->hwSettingsStamp);
    EXPECT_EQ(sum.DateCode(),
              ChangeStamp::Combine(second_->hwSettingsStamp.DateCode(), deep_->hwSettingsStamp.DateCode()));

    auto owned = std::make_unique<HWConfigurationRecord>();
    HWConfigurationRecord& single = *owned;
    single.topUnit = new HWUnitRecord();
    single.topUnit->hwDescriptionStamp = ChangeStamp(14000, 5000, true);
    single.topUnit->hwSettingsStamp = ChangeStamp(14001, 6000, false);
    EXPECT_EQ(GetHWDescriptionStampSum(&single), single.topUnit->hwDescriptionStamp);
    EXPECT_EQ(GetHWDescriptionStampCoex(&single), single.topUnit->hwDescriptionStamp);
    EXPECT_EQ(GetHWSettingsStampSum(&single), single.topUnit->hwSettingsStamp);
    EXPECT_EQ(GetHWSettingsStampCoex(&single), single.topUnit->hwSettingsStamp);
    EXPECT_EQ(GetHWConfigurationStamp(&single), &single.configurationStamp);
    EXPECT_EQ(GetHWVarConnectionsStamp(&single), &single.varConnectionsStamp);
}

TEST_F(HWTreeStampsTest, UnitsThatDisagreeStopTheCoexistenceCheck) {
    HWTreeTSSetVisitor set(kHWDescriptionStamp, ChangeStamp(15000, 1000, true));
    HWIVisitHWTree(configuration_->topUnit, set, nullptr);
    deep_->hwDescriptionStamp = ChangeStamp(15000, 2000, true);
    EXPECT_DEATH(
        {
            LogToStderr();
            GetHWDescriptionStampCoex(configuration_.get());
        },
        "differ in their stamps");
    EXPECT_DEATH(
        {
            LogToStderr();
            GetHWSettingsStampSum(nullptr);
        },
        "NULL");
}

TEST_F(HWTreeStampsTest, TheDumpRebuildsEachStampFromItsTime) {
    // A stale date code is recomputed from day and millisecond before it is printed.
    ChangeStamp stale(15000, 36000000, true);
    stale.SetDateCode(77);
    HWTreeTSSetVisitor set(kHWDescriptionStamp, stale);
    HWIVisitHWTree(configuration_->topUnit, set, nullptr);
    second_->hwSettingsStamp = ChangeStamp(15007, 12340, true);
    std::ostringstream out;
    WriteHWConfigurationStamps(configuration_.get(), out);
    // ((day mod 100) + 1) x (millisecond / 10)
    EXPECT_EQ(out.str(), "HWDescriptionTS\n"
                         "HWUnit                     : 3600000\n"
                         "HWUnit 1                   : 3600000\n"
                         "HWUnit 1.3                 : 3600000\n"
                         "HWUnit 2                   : 3600000\n"
                         "HWSettingsTS\n"
                         "HWUnit                     : 0\n"
                         "HWUnit 1                   : 0\n"
                         "HWUnit 1.3                 : 0\n"
                         "HWUnit 2                   : 9872\n");
    EXPECT_EQ(deep_->hwDescriptionStamp.DateCode(), 3600000);

    std::ostringstream none;
    PrintHWTree(first_, 5, none);
    PrintHWSettingsStamps(nullptr, none);
    EXPECT_EQ(none.str(), "");
}

} // namespace
