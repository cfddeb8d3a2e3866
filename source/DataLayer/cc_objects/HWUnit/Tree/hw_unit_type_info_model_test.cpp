#include "source/DataLayer/cc_objects/HWUnit/Tree/hw_unit_type_info_model.h"

#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_model_test_util.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace hw_model_testing;
using CC_Objects::IHWUnit;

constexpr uint32_t kModelRack = 0x0A200001;
constexpr uint32_t kModelCard = 0x0A200002;
constexpr uint32_t kModelPair = 0x0A200003;
constexpr uint32_t kModelCPU = 0x0A200004;

// The type information asks the registered model about units; the test's library stand-in lies below
// the hardware model's answers, so the placement questions run against a real tree.
class UnitTypeInfoModelTest : public HWModelTest {
protected:
    void SetUp() override {
        HWModelTest::SetUp();
        model_ = &HWTypeInfoModel();
        TypeSpec controller;
        controller.code = 0x0F500000;
        controller.subUnits = {{kModelRack}, {kModelCPU}};
        TypeSpec rack;
        rack.code = kModelRack;
        rack.positions = 6;
        rack.subUnits = {{kModelCard}, {kModelPair}};
        TypeSpec card;
        card.code = kModelCard;
        TypeSpec pair;
        pair.code = kModelPair;
        pair.redundant = true;
        pair.redundancy.backupPositionOffset = 1;
        TypeSpec cpu;
        cpu.code = kModelCPU;
        cpu.attributes = 0x8;
        cpu.redundant = true;
        cpu.redundancy.backupPositionOffset = 0;
        cardType = Type(card);
        pairType = Type(pair);
        cpuType = Type(cpu);
        config = Configuration(Type(controller));
        top = config->GetTopHWUnit();
        ASSERT_TRUE(top->AddHWUnit(1, Type(rack), 1));
        rack_ = top->FindChildAtPosition(1);
        ASSERT_TRUE(rack_->AddHWUnit(2, cardType, 2));
        ASSERT_TRUE(rack_->AddHWUnit(4, pairType, 5));
    }

    static std::vector<uint16_t> Listed(const HWPositionList& positions) {
        return {positions.begin(), positions.end()};
    }

    IHWTypeInfoModel* model_ = nullptr;
    IHWTypeInfo* cardType = nullptr;
    IHWTypeInfo* pairType = nullptr;
    IHWTypeInfo* cpuType = nullptr;
    CCO_HWConfiguration* config = nullptr;
    IHWUnit* top = nullptr;
    IHWUnit* rack_ = nullptr;
};

TEST_F(UnitTypeInfoModelTest, ATypeOffersThePositionsItsParentLeavesFree) {
    HWPositionList positions;
    cardType->GetPossiblePositions(rack_, positions);
    // 2 holds a card, 4 and 5 a redundant pair.
    EXPECT_EQ(Listed(positions), (std::vector<uint16_t>{0, 1, 3}));

    positions.clear();
    pairType->GetRedundantPartnerPositions(rack_, 0, positions);
    EXPECT_EQ(Listed(positions), std::vector<uint16_t>{1});
    // The partner of 1 would be 2, which the card holds.
    pairType->GetRedundantPartnerPositions(rack_, 1, positions);
    EXPECT_TRUE(positions.empty());
    // A taken position offers no partner at all.
    pairType->GetRedundantPartnerPositions(rack_, 5, positions);
    EXPECT_TRUE(positions.empty());
}

TEST_F(UnitTypeInfoModelTest, AnswersAboutOneUnit) {
    EXPECT_EQ(model_->GetHWTypeInfo(rack_->FindChildAtPosition(2)), cardType);
    EXPECT_EQ(model_->GetHWTypeInfo(nullptr), nullptr);
    EXPECT_FALSE(model_->IsPositionFree(rack_, 5)); // the backup position of the pair
    EXPECT_TRUE(model_->IsPositionFree(rack_, 3));
    EXPECT_FALSE(model_->IsPositionFree(nullptr, 3));
    EXPECT_FALSE(model_->CanAddSubUnit(rack_, nullptr, 3));
    EXPECT_FALSE(model_->IsPositionAvailable(rack_, cardType, 4));
    EXPECT_TRUE(model_->IsPositionAvailable(rack_, cardType, 3));
    // A CPU unit belongs on its backup position offset only, taken or not.
    EXPECT_TRUE(model_->IsPositionAvailable(top, cpuType, 0));
    EXPECT_FALSE(model_->IsPositionAvailable(top, cpuType, 2));
}

TEST_F(UnitTypeInfoModelTest, AUnitCutOutOfTheTreeBelongsToNoConfiguration) {
    IHWUnit* card = rack_->FindChildAtPosition(2);
    EXPECT_EQ(model_->GetHWConfiguration(card), config);
    EXPECT_EQ(model_->GetHWConfiguration(top), config);
    EXPECT_TRUE(cardType->IsUsedInHWConfiguration(config));

    ASSERT_EQ(card->CutHWUnits(), 0u);
    EXPECT_EQ(model_->GetHWConfiguration(card), nullptr);
    EXPECT_FALSE(cardType->IsUsedInHWConfiguration(config));
    delete card;
}

TEST_F(UnitTypeInfoModelTest, QuestionsAboutLibrariesGoToTheModelBelow) {
    CString name;
    cardType->GetLibraryName(name);
    EXPECT_EQ(name, CString("Lib"));
    GUID library;
    cardType->GetLibraryGUID(library);
    EXPECT_NE(library, GUID_NULL);
}

} // namespace
