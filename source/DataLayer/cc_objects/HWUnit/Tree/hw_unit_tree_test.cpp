#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

#include "runtime/base/hw_address.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"
#include "source/DataLayer/cc_objects/Base/hw_type_identifier.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_model_test_util.h"
#include "source/DataLayer/cc_objects/HWUnit/Tree/hw_unit_creator.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit_result_codes.h"

#include <gtest/gtest.h>

namespace {

using namespace hw_model_testing;
using CC_Objects::IHWUnit;

constexpr uint32_t kRack = 0x0A100001;
constexpr uint32_t kCard = 0x0A100002;
constexpr uint32_t kPair = 0x0A100003;
constexpr uint32_t kInPair = 0x0A100004;
constexpr uint32_t kNumbered = 0x0A100020;
constexpr uint32_t kLimited = 0x0A100030;
constexpr uint32_t kSmall = 0x0A100040;

class HWTreeTest : public HWModelTest {
protected:
    // A controller with a rack type of eight positions below it; cards and redundant units go into the
    // rack.
    void SetUp() override {
        HWModelTest::SetUp();
        TypeSpec controller;
        controller.code = 0x0F500000;
        controller.subUnits = {{kRack}};
        TypeSpec rack;
        rack.code = kRack;
        rack.positions = 8;
        rack.subUnits = {{kCard}, {kPair}, {kInPair}, {kNumbered}, {kLimited}, {kSmall}};
        TypeSpec card;
        card.code = kCard;
        TypeSpec pair;
        pair.code = kPair;
        pair.redundant = true;
        TypeSpec inPair;
        inPair.code = kInPair;
        inPair.redundant = true;
        inPair.redundancy.backupInPair = 1;
        rackType = Type(rack);
        cardType = Type(card);
        pairType = Type(pair);
        inPairType = Type(inPair);
        config = Configuration(Type(controller));
        top = config->GetTopHWUnit();
        ASSERT_TRUE(top->AddHWUnit(1, rackType, 1));
        rack_ = top->FindChildAtPosition(1);
    }

    IHWTypeInfo* rackType = nullptr;
    IHWTypeInfo* cardType = nullptr;
    IHWTypeInfo* pairType = nullptr;
    IHWTypeInfo* inPairType = nullptr;
    CCO_HWConfiguration* config = nullptr;
    IHWUnit* top = nullptr;
    IHWUnit* rack_ = nullptr;
};

TEST_F(HWTreeTest, AddingWithOnePositionMakesASingleUnitWithTwoARedundantPair) {
    ASSERT_TRUE(rack_->AddHWUnit(2, pairType, 2));
    IHWUnit* single = rack_->FindChildAtPosition(2);
    EXPECT_FALSE(single->IsRedundant());
    EXPECT_EQ(CCO_HWUnit::From(single)->GetRedundancyState(), 1u);

    ASSERT_TRUE(rack_->AddHWUnit(4, pairType, 5));
    IHWUnit* partner = rack_->FindChildAtPosition(4);
    EXPECT_TRUE(partner->IsRedundant());
    EXPECT_EQ(partner->GetHWUnitBackupPosition(), 5);
    EXPECT_EQ(rack_->FindChildAtBackupPosition(5), partner);
    EXPECT_FALSE(rack_->IsChildPositionFree(5));
    EXPECT_TRUE(rack_->IsChildPositionFree(6));
    // Children stay ordered by position.
    ASSERT_TRUE(rack_->AddHWUnit(0, cardType, 0));
    EXPECT_EQ(rack_->GetChildUnitAtIndex(0)->GetPosition(), 0);
    EXPECT_EQ(rack_->GetChildUnitAtIndex(rack_->GetNumberOfChildUnits()), nullptr);
}

TEST_F(HWTreeTest, APositionThatIsTakenRefusesTheNextUnitAndChangesNothing) {
    ASSERT_TRUE(rack_->AddHWUnit(3, cardType, 3));
    std::vector<std::string> lines;
    lines = LogLinesOf([&] { EXPECT_FALSE(rack_->AddHWUnit(3, cardType, 3)); });
    EXPECT_TRUE(
        Contains(lines, "CCO_HWUnit::AddHWUnit() failed in CreateHWUnitRec/PasteHWUnit ErrorCode = 0x0002"));
    EXPECT_EQ(rack_->GetNumberOfChildUnits(), 1u);
    EXPECT_EQ(cardType->GetHWUnitReferences().size(), 1u); // the refused child was deleted

    // A cut unit pasted on the taken position: 2018, both lists unchanged.
    ASSERT_TRUE(top->AddHWUnit(2, rackType, 2));
    IHWUnit* other = top->FindChildAtPosition(2);
    ASSERT_TRUE(other->AddHWUnit(3, cardType, 3));
    IHWUnit* moving = other->FindChildAtPosition(3);
    EXPECT_EQ(moving->CutHWUnits(), kHWUnitOk);
    EXPECT_EQ(other->GetNumberOfChildUnits(), 0u);
    EXPECT_EQ(moving->PasteHWUnit(rack_, 3, false), kHWUnitPositionOccupied);
    EXPECT_EQ(rack_->GetNumberOfChildUnits(), 1u);
    // A redundant paste may go past the parent's occupancy check, not past the child list.
    EXPECT_EQ(moving->PasteRedundantHWUnit(rack_, 3, 4, true), kHWUnitPositionOccupied);
    EXPECT_EQ(moving->PasteHWUnit(rack_, 5, false), kHWUnitOk);
    EXPECT_EQ(rack_->FindChildAtPosition(5), moving);
}

TEST_F(HWTreeTest, PartnersInPairTakeTheOddNeighbour) {
    ASSERT_TRUE(rack_->AddHWUnit(0, inPairType, 0));
    auto* unit = CCO_HWUnit::From(rack_->FindChildAtPosition(0));
    unit->SetRedundancyState(2);
    ASSERT_EQ(unit->CutHWUnits(), kHWUnitOk);
    EXPECT_EQ(unit->PasteHWUnitWithPartner(rack_, 2, false), kHWUnitNoUnitAtAddress);
    EXPECT_EQ(unit->PasteHWUnitWithPartner(rack_, 3, false), kHWUnitOk);
    EXPECT_EQ(unit->GetHWUnitBackupPosition(), 4);
}

TEST_F(HWTreeTest, NothingGoesBelowAUnitOfUndefinedType) {
    IHWUnit* lost = IHWUnit_Creator::CreateUndefHWUnit(0x0A1000FF, TestGuid(0xFF));
    ASSERT_EQ(lost->PasteHWUnit(rack_, 6, true), kHWUnitOk);
    EXPECT_TRUE(lost->HasUndefinedType());
    EXPECT_TRUE(rack_->HasDescendantWithUndefinedType());
    EXPECT_FALSE(top->HasAncestorWithUndefinedType());
    IHWUnit* below = IHWUnit_Creator::CopyHWUnit(rack_->FindChildAtPosition(6));
    below->SetParentUnit(nullptr);
    ASSERT_EQ(below->PasteHWUnit(lost, 0, true), kHWUnitOk);
    EXPECT_TRUE(below->HasAncestorWithUndefinedType());

    std::vector<std::string> lines = LogLinesOf([&] { EXPECT_FALSE(below->AddHWUnit(0, cardType, 0)); });
    EXPECT_TRUE(Contains(lines, "ErrorCode = 0x089B"));
    EXPECT_EQ(below->GetNumberOfChildUnits(), 0u);
    EXPECT_EQ(cardType->GetHWUnitReferences().size(), 0u);
    // Directly below the undefined unit the child's paste refuses.
    lines = LogLinesOf([&] { EXPECT_FALSE(lost->AddHWUnit(1, cardType, 1)); });
    EXPECT_TRUE(Contains(lines, "ErrorCode = 0x0002"));
    EXPECT_EQ(lost->GetNumberOfChildUnits(), 1u);
}

TEST_F(HWTreeTest, AutomaticSubUnitsComeFromTheLibraryOfTheirParent) {
    TypeSpec station;
    station.code = 0x0A100010;
    station.subUnits = {{0x0A100011, {}, {0}}, {0x0A100012, {}, {1}}, {0x0A100013, {}, {2}}};
    TypeSpec here;
    here.code = 0x0A100011;
    TypeSpec elsewhere;
    elsewhere.code = 0x0A100012;
    elsewhere.library = 1;
    TypeSpec elsewhereToo;
    elsewhereToo.code = 0x0A100013;
    elsewhereToo.library = 2;
    IHWTypeInfo* stationType = Type(station);
    Type(here);
    Type(elsewhere);
    Type(elsewhereToo);
    TypeSpec controller;
    controller.code = 0x0F400000;
    controller.subUnits = {{0x0A100010}};
    IHWUnit* root = Configuration(Type(controller))->GetTopHWUnit();

    std::vector<std::string> lines = LogLinesOf([&] { EXPECT_TRUE(root->AddHWUnit(1, stationType, 1)); });
    int notes = 0;
    for (const std::string& line : lines)
        notes +=
            line.find("NOTE! All AutoCreated subunits must be placed in the same hardware library as the "
                      "parent.") != std::string::npos;
    EXPECT_EQ(notes, 1);
    EXPECT_TRUE(Contains(
        lines, "CCO_HWUnit::CreateHWUnitRec(): Unable to AutoCreate the subunit with TypeID A100012."));
    EXPECT_TRUE(Contains(lines, "TypeID A100013."));
    IHWUnit* created = root->FindChildAtPosition(1);
    ASSERT_EQ(created->GetNumberOfChildUnits(), 1u);
    EXPECT_EQ(created->GetChildUnitAtIndex(0)->GetHWTypeIdentifier()->GetIntValue(), 0x0A100011u);
    EXPECT_TRUE(created->HasSubUnitCreationMode());
    EXPECT_FALSE(rack_->HasSubUnitCreationMode());
}

TEST_F(HWTreeTest, AddressesLeadFromTheTopUnitDownToTheUnit) {
    ASSERT_TRUE(rack_->AddHWUnit(3, cardType, 3));
    IHWUnit* card = rack_->FindChildAtPosition(3);
    CHWAddress address;
    EXPECT_EQ(card->GetHWAddress(address).ToString(), "1.3");
    EXPECT_TRUE(top->GetHWAddress(address).IsEmpty());
    EXPECT_EQ(card->GetUnitFileName(), "HW-1-3.hwu");
    EXPECT_EQ(top->GetUnitFileName(), "HW.hwu");
    EXPECT_EQ(top->FindHWUnitByAddress(CHWAddress("1.3")), card);
    EXPECT_EQ(card->FindHWUnitByAddress(CHWAddress("")), top);
    EXPECT_EQ(top->FindHWUnitByAddress(CHWAddress("2.3")), nullptr);
    EXPECT_EQ(top->FindHWUnitByAddress(CHWAddress("1.4")), nullptr);
    EXPECT_EQ(config->GetHWUnitByAddress(CHWAddress("1")), rack_);

    // Logical numbers come from the parent's position list.
    TypeSpec numbered;
    numbered.code = kNumbered;
    numbered.positionNumbers = {10, 20, 30};
    numbered.subUnits = {{kCard}};
    ASSERT_TRUE(rack_->AddHWUnit(4, Type(numbered), 4));
    IHWUnit* holder = rack_->FindChildAtPosition(4);
    ASSERT_TRUE(holder->AddHWUnit(2, cardType, 2));
    IHWUnit* inner = holder->FindChildAtPosition(2);
    uint32_t status = 99;
    EXPECT_EQ(inner->GetLogicalHWAddress(address, status).ToString(), "1.4.30");
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(top->FindHWUnitByLogicalAddress(CHWAddress("1.4.30")), inner);
    EXPECT_EQ(top->FindHWUnitByAddress(CHWAddress("1.4.2")), inner);
    inner->SetPosition(7); // not one of the holder's positions
    EXPECT_TRUE(inner->GetLogicalHWAddress(address, status).IsEmpty());
    EXPECT_EQ(status, 1004u);

    // A channel's address is the unit's followed by the channel number.
    TypeSpec analog;
    analog.code = 0x0A100021;
    analog.channels = {{7, kChannelRealIn}};
    IHWTypeInfo* analogType = Type(analog);
    IHWUnit* sensor = rack_->CreateChildUnit(analogType);
    sensor->SetPosition(6);
    CHWAddress channelAddress;
    sensor->GetChannelLogicalHWAddress(sensor->GetFirstChannel(), channelAddress);
    EXPECT_EQ(channelAddress.ToString(), "1.6.7");
    std::vector<std::string> lines =
        LogLinesOf([&] { sensor->GetChannelLogicalHWAddress(nullptr, channelAddress); });
    EXPECT_TRUE(channelAddress.IsEmpty());
    EXPECT_TRUE(Contains(lines, "Input parameter puHWChannelInfo is NULL. Returning empty ChannelHWAddress"));
    delete sensor;
}

TEST_F(HWTreeTest, PositionChecks) {
    ASSERT_TRUE(rack_->AddHWUnit(3, cardType, 3));
    IHWUnit* card = rack_->FindChildAtPosition(3);
    EXPECT_FALSE(card->IsPositionValid(3)); // the unit itself holds it
    EXPECT_TRUE(card->IsPositionValid(4));
    EXPECT_FALSE(card->IsPositionValid(8)); // the rack has eight positions
    EXPECT_TRUE(card->IsPositionAllowedByParent(7));
    EXPECT_TRUE(top->IsPositionAllowedByParent(99));
    EXPECT_FALSE(rack_->IsChildPositionValid(cardType, 3));
    EXPECT_TRUE(rack_->IsChildPositionValid(cardType, 4));
    EXPECT_FALSE(rack_->IsChildPositionValid(cardType, 8));
    EXPECT_TRUE(rack_->CanAddHWUnitOfType(cardType, 4));
    EXPECT_FALSE(rack_->CanAddHWUnitOfType(cardType, 3));
    EXPECT_FALSE(rack_->CanAddHWUnitOfType(nullptr, 4));
    EXPECT_FALSE(rack_->CanAddHWUnitOfType(rackType, 4)); // not a sub-unit type of the rack
    uint32_t status = 0;
    EXPECT_EQ(card->GetLogicalPosition(status), 3);
}

TEST_F(HWTreeTest, ATypeWithAnInstanceLimitFillsUp) {
    TypeSpec limited;
    limited.code = kLimited;
    limited.positions = 6;
    limited.subUnits = {{kCard, {}, {}, 2}};
    ASSERT_TRUE(rack_->AddHWUnit(5, Type(limited), 5));
    IHWUnit* holder = rack_->FindChildAtPosition(5);
    ASSERT_TRUE(holder->AddHWUnit(0, cardType, 0));
    EXPECT_TRUE(holder->CanAddHWUnitOfType(cardType, 1));
    ASSERT_TRUE(holder->AddHWUnit(1, cardType, 1));
    EXPECT_FALSE(holder->CanAddHWUnitOfType(cardType, 2));
    EXPECT_EQ(CCO_HWUnit::From(holder)->CheckPositionOccupancy(cardType, 2, false, 0, nullptr),
              kHWUnitPositionOccupied);
    // Leaving one of them out (a move) frees a place.
    EXPECT_EQ(CCO_HWUnit::From(holder)->CheckPositionOccupancy(cardType, 2, false, 0,
                                                               holder->GetChildUnitAtIndex(0)),
              kHWUnitOk);
}

TEST_F(HWTreeTest, WalksUpTheTreeStopAfterFiveLevels) {
    std::vector<CCO_HWUnit*> chain;
    for (int i = 0; i < 7; ++i) {
        chain.push_back(new CCO_HWUnit());
        if (i > 0)
            chain[i]->SetParentUnit(chain[i - 1]);
    }
    EXPECT_TRUE(chain[6]->IsSubUnitOf(chain[6]));
    EXPECT_TRUE(chain[6]->IsSubUnitOf(chain[1]));
    EXPECT_FALSE(chain[6]->IsSubUnitOf(chain[0]));
    EXPECT_FALSE(chain[6]->IsSubUnitOf(nullptr));
    EXPECT_FALSE(chain[1]->IsSubUnitOf(chain[2]));
    for (int i = 6; i >= 0; --i)
        delete chain[i];
}

TEST_F(HWTreeTest, CuttingTakesAUnitOutWithItsSubtree) {
    ASSERT_TRUE(rack_->AddHWUnit(2, cardType, 2));
    ASSERT_TRUE(rack_->AddHWUnit(3, cardType, 3));
    IHWUnit* first = rack_->FindChildAtPosition(2);
    IHWUnit* second = rack_->FindChildAtPosition(3);
    IHWUnit* next = nullptr;
    EXPECT_EQ(first->GetNextSiblingUnit(&next), kHWUnitOk);
    EXPECT_EQ(next, second);
    EXPECT_EQ(second->GetNextSiblingUnit(&next), kHWUnitOk);
    EXPECT_EQ(next, nullptr);
    EXPECT_EQ(top->GetNextSiblingUnit(&next), kHWUnitNoParent);

    first->SetHWStructureTS({5, 5});
    EXPECT_EQ(first->CutHWUnits(), kHWUnitOk);
    EXPECT_TRUE(first->GetHWStructureTS().IsLaterThan(ChangeStamp(5, 5, false)));
    EXPECT_EQ(rack_->GetNumberOfChildUnits(), 1u);
    IHWUnit* parent = rack_;
    EXPECT_EQ(first->GetParentUnit(&parent), kHWUnitNoParent);
    EXPECT_FALSE(rack_->RemoveChildUnit(first));
    EXPECT_EQ(first->GetPosition(), 0); // without parent
    delete first;

    // Cutting the top unit leaves the configuration without one.
    EXPECT_EQ(top->CutHWUnits(), kHWUnitOk);
    EXPECT_EQ(config->GetTopHWUnit(), nullptr);
    config->SetTopHWUnit(top);
}

TEST_F(HWTreeTest, ChildrenSortByPosition) {
    IHWUnit* a = rack_->CreateChildUnitAtPosition(6);
    IHWUnit* b = rack_->CreateChildUnitAtPosition(2);
    rack_->SortChildUnits();
    EXPECT_EQ(rack_->GetChildUnitAtIndex(0), b);
    EXPECT_EQ(rack_->GetChildUnitAtIndex(1), a);
    uint32_t index = 9;
    EXPECT_TRUE(rack_->GetChildIndex(a, index));
    EXPECT_EQ(index, 1u);
    EXPECT_FALSE(rack_->GetChildIndex(top, index));
}

TEST_F(HWTreeTest, IsFullCountsPairsAndPositionZeroTwice) {
    TypeSpec small;
    small.code = kSmall;
    small.positions = 3;
    small.subUnits = {{kCard}, {kPair}};
    ASSERT_TRUE(rack_->AddHWUnit(7, Type(small), 7));
    IHWUnit* holder = rack_->FindChildAtPosition(7);
    holder->SetUnitKind(1);
    EXPECT_FALSE(holder->IsFull());
    ASSERT_TRUE(holder->AddHWUnit(0, pairType, 1));
    EXPECT_FALSE(holder->IsFull());
    ASSERT_TRUE(holder->AddHWUnit(2, cardType, 2));
    EXPECT_TRUE(holder->IsFull());
    holder->SetUnitKind(0);
    EXPECT_TRUE(holder->IsFull()); // only units of kind 1 take children
}

} // namespace
