#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

#include "runtime/base/hw_address.h"
#include "runtime/base/string_edit.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"
#include "source/DataLayer/cc_objects/Base/hw_type_identifier.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_model_test_util.h"
#include "source/DataLayer/cc_objects/HWUnit/Parameters/hw_range.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit_result_codes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using namespace hw_model_testing;

class HWUnitTest : public HWModelTest {
protected:
    // A controller (type 0x0F500000) whose top unit holds a module at position 1 with a sub-module at 0.
    void BuildTree() {
        TypeSpec top;
        top.code = 0x0F500000;
        top.subUnits = {{0x0A000001}, {0x0A0000FF}};
        topType = Type(top);
        TypeSpec module;
        module.code = 0x0A000001;
        module.subUnits = {{0x0A000002}};
        module.channels = {{1, kChannelRealIn}, {2, kChannelBoolIn}, {3, kChannelRealOut}};
        module.parameters = {{"Gain", 2, 7, 0}, {"Mode", 4, 1, 0}};
        moduleType = Type(module);
        TypeSpec sub;
        sub.code = 0x0A000002;
        subType = Type(sub);
        configuration = Configuration(topType);
        top_ = configuration->GetTopHWUnit();
        ASSERT_TRUE(top_->AddHWUnit(1, moduleType, 1));
        module_ = top_->FindChildAtPosition(1);
        ASSERT_TRUE(module_->AddHWUnit(0, subType, 0));
        sub_ = module_->FindChildAtPosition(0);
    }

    IHWTypeInfo* topType = nullptr;
    IHWTypeInfo* moduleType = nullptr;
    IHWTypeInfo* subType = nullptr;
    CCO_HWConfiguration* configuration = nullptr;
    CC_Objects::IHWUnit* top_ = nullptr;
    CC_Objects::IHWUnit* module_ = nullptr;
    CC_Objects::IHWUnit* sub_ = nullptr;
};

TEST_F(HWUnitTest, RangeSettingsPerChannel) {
    CCO_HWRange range;
    range.SetRange(4, 1.0f, 2.0f, "V", 3, true);
    range.SetRange(4, -1.0f, 5.0f, "mA", 2, false);
    EXPECT_EQ(range.Count(), 1u);
    EXPECT_EQ(range.GetMax(4), 5.0f);
    EXPECT_EQ(range.GetMin(4), -1.0f);
    EXPECT_EQ(range.GetUnit(4), "mA");
    EXPECT_EQ(range.GetFraction(4), 2);
    EXPECT_FALSE(range.GetReversed(4));
    // A channel without setting reads as the default item.
    EXPECT_FALSE(range.Exists(9));
    EXPECT_EQ(range.GetMax(9), 0.0f);
    EXPECT_EQ(range.GetFraction(9), 0);

    CCO_HWRange other;
    other.SetRange(8, 0.0f, 1.0f, "", 0, false);
    other.CopyFrom(range);
    EXPECT_EQ(other.Count(), 2u);
    EXPECT_EQ(other.GetUnit(4), "mA");
    other.DeleteAll();
    other.DeleteAll();
    EXPECT_FALSE(other.Exists(4));
    EXPECT_EXIT(range.Delete(9), testing::ExitedWithCode(2), "");
}

TEST_F(HWUnitTest, UserValuesOwnTheirStrings) {
    pString text = __CreateString(0, "abc");
    uint32_t word = StringToWord(text);
    CCO_HWUserDataValue value(kUserValueString, &word);
    DeleteString(&text);
    ASSERT_NE(value.GetStringValue(), nullptr);
    EXPECT_STREQ(StringTextPtr(value.GetStringValue()), "abc");
    CCO_HWUserDataValue copy(value);
    EXPECT_NE(copy.GetStringValue(), value.GetStringValue());
    EXPECT_FALSE(copy.Differs(value));
    copy = copy;
    EXPECT_FALSE(copy.Differs(value));

    const uint32_t one = 1, two = 2;
    const uint32_t realOne = FloatToWord(1.0f), nan = FloatToWord(std::numeric_limits<float>::quiet_NaN());
    const struct {
        CCO_HWUserDataValue a, b;
        bool differs;
    } cases[] = {
        {{kUserValueInt, &one}, {kUserValueInt, &one}, false},
        {{kUserValueInt, &one}, {kUserValueInt, &two}, true},
        {{kUserValueInt, &one}, {kUserValueEnum, &one}, true},
        {{kUserValueReal, &realOne}, {kUserValueReal, &realOne}, false},
        {{kUserValueReal, &nan}, {kUserValueReal, &nan}, true},
        {{kUserValueEnumControl, &two}, {kUserValueEnumControl, &two}, false},
        {{kUserValueString, nullptr}, {kUserValueString, nullptr}, false},
        {{kUserValueString, nullptr}, value, true},
        {{}, {}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.a.Differs(c.b), c.differs);
}

TEST_F(HWUnitTest, ANewUnitTakesItsTypeAndSeedsItsValues) {
    BuildTree();
    auto* module = CCO_HWUnit::From(module_);
    EXPECT_EQ(ElemType(module), vCCO_IHWUnit);
    EXPECT_EQ(module->GetHWTypeInfo(), moduleType);
    EXPECT_EQ(module->GetHWTypeIdentifier()->GetIntValue(), 0x0A000001u);
    GUID typeGuid;
    moduleType->GetHWTypeGUID(typeGuid);
    EXPECT_EQ(module->GetHWTypeGuid(), typeGuid);
    EXPECT_NE(module->GetHWUnitGuid(), GUID_NULL);
    EXPECT_NE(module->GetHWUnitGuid(), sub_->GetHWUnitGuid());
    const HWUnitReferenceList& users = moduleType->GetHWUnitReferences();
    EXPECT_NE(std::find(users.begin(), users.end(), module_), users.end());

    // Ranges for the two analogue channels only, no inverted channels.
    float max = 0, min = 0;
    CString unit;
    int32_t fraction = 0;
    bool reversed = true;
    EXPECT_TRUE(module->GetRangeValues(1, max, min, unit, fraction, reversed));
    EXPECT_EQ(max, 100.0f);
    EXPECT_EQ(min, 0.0f);
    EXPECT_EQ(fraction, 1);
    EXPECT_FALSE(reversed);
    EXPECT_TRUE(module->GetRangeValues(3, max, min, unit, fraction, reversed));
    EXPECT_FALSE(module->GetRangeValues(2, max, min, unit, fraction, reversed));
    EXPECT_TRUE(module->GetInvertedChannels().empty());
    ASSERT_EQ(module->GetNumberOfUserDataValues(), 2u);
    EXPECT_EQ(module->GetUserDataValue(0)->GetIntValue(), 7);
    EXPECT_EQ(module->GetUserDataValue(1)->GetType(), kUserValueEnum);
    EXPECT_EQ(module->GetUserDataValue(2), nullptr);
    // Filled values stay.
    *module->GetUserDataValue(0)->GetValuePtr() = 9;
    module->InitializeUserDataValues();
    EXPECT_EQ(module->GetUserDataValue(0)->GetIntValue(), 9);

    EXPECT_EQ(module->GetHWUnitBackupPosition(), -1);
    EXPECT_EQ(module->GetRedundancyState(), 0u);
}

TEST_F(HWUnitTest, ACopyIsTheWholeSubtreeWithNewIdentities) {
    BuildTree();
    auto* module = CCO_HWUnit::From(module_);
    module->SetInstanceName("AI_1");
    *module->GetUserDataValue(0)->GetValuePtr() = 42;
    module->SetSaveDateNow();
    auto* copy = new CCO_HWUnit(*module);
    ASSERT_EQ(copy->GetNumberOfChildUnits(), 1u);
    CC_Objects::IHWUnit* copiedSub = copy->GetChildUnitAtIndex(0);
    EXPECT_NE(copy->GetHWUnitGuid(), module->GetHWUnitGuid());
    EXPECT_NE(copiedSub->GetHWUnitGuid(), sub_->GetHWUnitGuid());
    EXPECT_EQ(copy->GetHWTypeGuid(), module->GetHWTypeGuid());
    EXPECT_EQ(copy->GetPosition(), 1);
    EXPECT_EQ(copiedSub->GetPosition(), 0);
    EXPECT_EQ(copy->GetUserDataValue(0)->GetIntValue(), 42);
    EXPECT_EQ(copy->GetInstanceName(), "AI_1");
    EXPECT_EQ(copy->GetSaveDate(), TimeValue());
    EXPECT_EQ(copy->GetHWStructureTS(), ChangeStamp());
    EXPECT_EQ(copy->GetConfigurationFacade(), nullptr);
    EXPECT_EQ(copiedSub->GetTopHWUnit(), top_);

    // The copy points at the source's parent but is not its child; deleting it changes nothing there.
    CC_Objects::IHWUnit* parent = nullptr;
    EXPECT_EQ(copy->GetParentUnit(&parent), kHWUnitOk);
    EXPECT_EQ(parent, top_);
    EXPECT_EQ(top_->GetNumberOfChildUnits(), 1u);
    delete copy;
    EXPECT_EQ(top_->GetNumberOfChildUnits(), 1u);
    EXPECT_EQ(top_->GetChildUnitAtIndex(0), module_);
    EXPECT_EQ(moduleType->GetHWUnitReferences().size(), 1u);
}

TEST_F(HWUnitTest, DeletingAUnitTakesItsSubtreeAndKeepsTheSiblingsInOrder) {
    BuildTree();
    ASSERT_TRUE(top_->AddHWUnit(2, moduleType, 2));
    ASSERT_TRUE(top_->AddHWUnit(3, moduleType, 3));
    CC_Objects::IHWUnit* third = top_->FindChildAtPosition(3);
    delete top_->FindChildAtPosition(2);
    ASSERT_EQ(top_->GetNumberOfChildUnits(), 2u);
    EXPECT_EQ(top_->GetChildUnitAtIndex(0), module_);
    EXPECT_EQ(top_->GetChildUnitAtIndex(1), third);
    delete module_;
    EXPECT_EQ(top_->GetChildUnitAtIndex(0), third);
    EXPECT_FALSE(subType->HasHWUnitReferences());
    EXPECT_EQ(moduleType->GetHWUnitReferences().size(), 1u);
}

TEST_F(HWUnitTest, ATopUnitHasNoPositionAndNoParent) {
    BuildTree();
    top_->SetPosition(5);
    EXPECT_EQ(top_->GetPosition(), 0);
    CC_Objects::IHWUnit* parent = module_;
    EXPECT_EQ(top_->GetParentUnit(&parent), kHWUnitNoParent);
    EXPECT_EQ(parent, nullptr);
    EXPECT_EQ(top_->GetParentUnit(nullptr), kHWUnitInvalidArgument);
    EXPECT_TRUE(top_->IsTopHWUnit());
    EXPECT_FALSE(module_->IsTopHWUnit());
    module_->SetPosition(3);
    EXPECT_EQ(module_->GetPosition(), 3);
}

TEST_F(HWUnitTest, TheBackupPositionCountsOnlyForARedundantPair) {
    BuildTree();
    auto* module = CCO_HWUnit::From(module_);
    EXPECT_EQ(module->SetHWUnitBackupPosition(2), kHWUnitOk);
    module->SetRedundancyState(1);
    EXPECT_EQ(module->GetHWUnitBackupPosition(), -1);
    module->SetRedundancyState(2);
    EXPECT_EQ(module->GetHWUnitBackupPosition(), 2);
    EXPECT_EQ(module->SetHWUnitBackupPosition(-1), kHWUnitOk);
    EXPECT_EQ(module->GetStoredBackupPosition(), 0xFFFF);
    EXPECT_EQ(module->SetHWUnitBackupPosition(65534), kHWUnitOk);
    EXPECT_EQ(module->GetStoredBackupPosition(), 65534);
    EXPECT_EQ(top_->SetHWUnitBackupPosition(1), kHWUnitNoParentForBackup);
    EXPECT_EXIT(module->SetHWUnitBackupPosition(65535), testing::ExitedWithCode(2), "");
}

TEST_F(HWUnitTest, AUnitWithoutTypeTrapsWhereItsTypeIsNeeded) {
    BuildTree();
    std::vector<std::string> lines = LogLinesOf([&] { CCO_HWUnit::From(module_)->CheckHWTypeInfo("X"); });
    EXPECT_TRUE(lines.empty());
    auto* bare = new CCO_HWUnit();
    EXPECT_EQ(bare->GetHWTypeIdentifier(), nullptr);
    EXPECT_NE(bare->GetHWUnitGuid(), GUID_NULL);
    EXPECT_EXIT(
        {
            LogToStderr();
            bare->GetHWTypeInfo();
        },
        testing::ExitedWithCode(2), "without HWTypeInfo. No TypeId either");
    delete bare;
}

TEST_F(HWUnitTest, IdentityAndNameTexts) {
    BuildTree();
    pString text = __NewString(0, 60);
    EXPECT_EQ(module_->GetHWUnitGuidString(text), kHWUnitOk);
    const std::string guidText = StringTextPtr(text);
    EXPECT_EQ(guidText.size(), 36u);
    EXPECT_EQ(guidText, [&] {
        std::string upper = GuidToString(module_->GetHWUnitGuid());
        std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
        return upper;
    }());
    DeleteString(&text);

    module_->SetInstanceName("AI\t1\x7f");
    EXPECT_EQ(module_->GetPrintableInstanceName(), "AI_1_");
    module_->SetInstanceName(CString('x', 300));
    EXPECT_EQ(module_->GetPrintableInstanceName().GetLength(), 240);
    module_->SetInstanceName("");
    EXPECT_EQ(module_->GetPrintableInstanceName(), "");
    // The braced form of the log lines has no hyphen inside the last group.
    EXPECT_EQ(FormatGuidBraced(TestGuid(0xAB, 0x0C)), "{000000AB-0000-0000-000000000000000C}");
}

TEST_F(HWUnitTest, ALongDescriptionIsCutTo150Characters) {
    BuildTree();
    TypeSpec spec;
    spec.code = 0x0A0000FF;
    spec.description = std::string(200, 'd');
    IHWTypeInfo* wordy = Type(spec);
    top_->AddHWUnit(3, wordy, 3);
    CString description;
    EXPECT_EQ(top_->FindChildAtPosition(3)->GetHWTypeDescription(description), kHWUnitTextCut);
    EXPECT_EQ(description.GetLength(), 150);
    EXPECT_EQ(module_->GetHWTypeDescription(description), kHWUnitOk);
    EXPECT_EQ(description, "Unit");
}

TEST_F(HWUnitTest, SettingsChangesMoveTheStructureStampOnlyBelowPositionZero) {
    TypeSpec top;
    top.code = 0x0F500000;
    top.subUnits = {{0x0A000011}};
    TypeSpec safety;
    safety.code = 0x0A000010;
    safety.channels = {{1, kChannelBoolIn, 2}};
    CCO_HWConfiguration* config = Configuration(Type(top));
    IHWTypeInfo* safetyType = Type(safety);
    TypeSpec holder;
    holder.code = 0x0A000011;
    holder.subUnits = {{0x0A000010}};
    IHWTypeInfo* holderType = Type(holder);
    CC_Objects::IHWUnit* root = config->GetTopHWUnit();
    ASSERT_TRUE(root->AddHWUnit(0, holderType, 0));
    ASSERT_TRUE(root->AddHWUnit(1, holderType, 1));
    ASSERT_TRUE(root->FindChildAtPosition(0)->AddHWUnit(3, safetyType, 3));
    ASSERT_TRUE(root->FindChildAtPosition(1)->AddHWUnit(3, safetyType, 3));
    CC_Objects::IHWUnit* below0 = root->FindChildAtPosition(0)->FindChildAtPosition(3);
    CC_Objects::IHWUnit* below1 = root->FindChildAtPosition(1)->FindChildAtPosition(3);
    for (CC_Objects::IHWUnit* unit : {below0, below1}) {
        unit->SetHWStructureTS({1, 1});
        unit->SetHWSettingsTS({1, 1});
        unit->MarkSettingsChanged();
        EXPECT_TRUE(unit->GetHWSettingsTS().IsLaterThan(ChangeStamp(1, 1, false)));
    }
    EXPECT_TRUE(below0->GetHWStructureTS().IsLaterThan(ChangeStamp(1, 1, false)));
    EXPECT_FALSE(below1->GetHWStructureTS().IsLaterThan(ChangeStamp(1, 1, false)));
}

TEST_F(HWUnitTest, TheKindOfATypeNumber) {
    BuildTree();
    const struct {
        uint32_t code;
        uint32_t kind;
    } cases[] = {{0x00100000, 0}, {0x00800000, 0}, {0x00900000, 2}, {0x00A00000, 3}, {0x00B00000, 2}};
    for (const auto& c : cases) {
        module_->SetHWTypeIdentifier(HWTypeIdentifier(c.code));
        EXPECT_EQ(module_->GetHWTypeIdentifierKind(), c.kind) << std::hex << c.code;
    }
    module_->SetHWTypeIdentifier(HWTypeIdentifier(TestGuid(5)));
    EXPECT_EQ(module_->GetHWTypeIdentifierKind(), 1u);
}

TEST_F(HWUnitTest, ARedundantUnitReportsItsBackupPositionByLogicalNumber) {
    TypeSpec top;
    top.code = 0x0F500000;
    top.subUnits = {{0x0A000021}};
    top.positionNumbers = {10, 20, 30, 40};
    TypeSpec pair;
    pair.code = 0x0A000021;
    pair.redundant = true;
    pair.redundancy.supportSwitchover = 1;
    CCO_HWConfiguration* config = Configuration(Type(top));
    IHWTypeInfo* pairType = Type(pair);
    CC_Objects::IHWUnit* root = config->GetTopHWUnit();
    ASSERT_TRUE(root->AddHWUnit(1, pairType, 2));
    CC_Objects::IHWUnit* unit = root->FindChildAtPosition(1);
    uint32_t state = 0;
    int32_t logical = 0;
    uint8_t kind = 0;
    EXPECT_EQ(unit->GetRedundancyInfo(state, logical, kind), kHWUnitOk);
    EXPECT_EQ(state, 2u);
    EXPECT_EQ(logical, 30);
    EXPECT_EQ(kind, 1);
    unit->SetHWUnitBackupPosition(7);
    EXPECT_EQ(unit->GetRedundancyInfo(state, logical, kind), kHWUnitPositionRefused);
    EXPECT_EQ(logical, -1);
    ASSERT_TRUE(root->AddHWUnit(0, pairType, 0));
    EXPECT_EQ(root->FindChildAtPosition(0)->GetRedundancyInfo(state, logical, kind), kHWUnitOk);
    EXPECT_EQ(state, 1u);
    EXPECT_EQ(logical, -1);
}

} // namespace
