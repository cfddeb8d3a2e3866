// The sub-type and position queries of a hardware type and its auto-attach tests.

#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info.h"

#include "runtime/system/logs/system_variables.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_accessor_test_support.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info_handler.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"
#include "source/DataLayer/cc_objects/Base/hw_type_identifier.h"

#include <vector>

namespace {

using namespace hwd_accessor_test;

constexpr uint32_t kClassicType = 0x02400810;
constexpr uint32_t kNeverOffered = 0x02430851;

void SetSetting(const char* name, bool value) {
    int32_t status = 0;
    SetSysVarBool(name, value, &status);
    ASSERT_EQ(status, kSysVarOk);
}

class HWTypeInfoQueriesTest : public AccessorTest {
protected:
    void SetUp() override {
        registry = HWTypeInfoHandler::GetInstance();
        io = model.AddLibrary("IO", MakeGuid(0xA));
        ioOld = model.AddLibrary("io", MakeGuid(0xB));
        other = model.AddLibrary("Other", MakeGuid(0xC));
    }
    void TearDown() override {
        while (!registry->HWTypeInfos().empty()) {
            IHWTypeInfo* type = registry->HWTypeInfos().front();
            registry->RemoveHWTypeInfo(type);
        }
        SetSetting("AllowAddClassicHWTypes", false);
        SetSetting("AllowAddHWTypesFromAllLibraries", false);
    }

    CHWTypeInfo* Register(HWUnitInfo* record, FakeLibrary* library) {
        CHWTypeInfo* type = nullptr;
        registry->CreateHWTypeInfo(record, AsLibrary(library), type);
        registry->AddHWTypeInfo(type);
        return type;
    }
    // A unit with count positions and sub-unit types of the numbers, each allowed at the positions given.
    static HWUnitInfo* Parent(uint16_t count,
                              const std::vector<std::pair<uint32_t, HWPositionSet>>& subTypes) {
        HWUnitInfo* record = NewUnit(0x10, "Parent");
        record->NrOfSubUnits = count;
        std::vector<SubUnitType> entries;
        for (const auto& [number, positions] : subTypes) {
            SubUnitType entry;
            entry.pHWUnitID = new HWTypeIdentifier(number);
            entry.Positions = positions;
            entries.push_back(entry);
        }
        record->pSubUnitTypes = NewSubUnitTypes(static_cast<uint32_t>(entries.size()), entries.data());
        return record;
    }
    static HWUnitInfo* Redundant(uint32_t number, uint16_t offset, uint8_t inPair) {
        HWUnitInfo* record = NewUnit(number);
        record->puHWRedundancyInfo = NewHWRedundancyInfo(38, 0, 0, 0, offset, inPair, nullptr, 0, 0, 0, 0, 0);
        return record;
    }

    FakeModel model;
    HWTypeInfoHandler* registry = nullptr;
    FakeLibrary* io = nullptr;
    FakeLibrary* ioOld = nullptr;
    FakeLibrary* other = nullptr;
};

TEST_F(HWTypeInfoQueriesTest, SubTypesComeFromTheOwnLibraryOfASharedNameOrFromOtherLibraries) {
    CHWTypeInfo* parent =
        Register(Parent(4, {{0x100, {}}, {kNeverOffered, {}}, {kClassicType, {}}, {0x200, {}}}), io);
    CHWTypeInfo* own = Register(NewUnit(0x100), io);
    Register(NewUnit(0x100), ioOld);
    CHWTypeInfo* foreign = Register(NewUnit(0x100), other);
    Register(NewUnit(kNeverOffered), io);
    CHWTypeInfo* classic = Register(NewUnit(kClassicType), io);
    CHWTypeInfo* second = Register(NewUnit(0x200), io);

    HWTypeInfoList subTypes{parent};
    parent->GetPossibleSubTypes(subTypes);
    EXPECT_EQ(subTypes, (HWTypeInfoList{parent, own, foreign, second}))
        << "appended in table and registry order";

    SetSetting("AllowAddClassicHWTypes", true);
    subTypes.clear();
    parent->GetPossibleSubTypes(subTypes);
    EXPECT_EQ(subTypes, (HWTypeInfoList{own, foreign, classic, second}));

    SetSetting("AllowAddHWTypesFromAllLibraries", true);
    subTypes.clear();
    parent->GetPossibleSubTypes(subTypes);
    EXPECT_EQ(subTypes.size(), 5u) << "the other version of the library too";
}

TEST_F(HWTypeInfoQueriesTest, SubTypesAtAPositionFollowTheTablesPositions) {
    CHWTypeInfo* parent = Register(Parent(4, {{0x100, {1, 2}}, {0x200, {}}, {0x100, {1, 2}}}), io);
    CHWTypeInfo* restricted = Register(NewUnit(0x100), io);
    CHWTypeInfo* anywhere = Register(NewUnit(0x200), io);
    HWTypeInfoList all;
    parent->GetPossibleSubTypes(all);
    EXPECT_EQ(all, (HWTypeInfoList{restricted, anywhere, restricted}))
        << "an identifier listed twice counts twice";

    HWTypeInfoList atOne;
    parent->GetPossibleSubTypesAtPosition(atOne, 1);
    EXPECT_EQ(atOne, (HWTypeInfoList{restricted, anywhere, restricted}));
    HWTypeInfoList atThree;
    parent->GetPossibleSubTypesAtPosition(atThree, 3);
    EXPECT_EQ(atThree, (HWTypeInfoList{anywhere}));
}

TEST_F(HWTypeInfoQueriesTest, AutoAttachedSubTypesAtTheirPositions) {
    HWUnitInfo* parentRecord = Parent(4, {});
    parentRecord->pAutoAttachInfo =
        NewAutoAttachInfo({{MakeGuid(0xA1), {}}, {MakeGuid(0xA2), {2}}}, GUID_NULL);
    CHWTypeInfo* parent = Register(parentRecord, io);
    HWUnitInfo* freeRecord = NewUnit(0x300);
    freeRecord->pAutoAttachInfo = NewAutoAttachInfo({}, MakeGuid(0xA1));
    CHWTypeInfo* free = Register(freeRecord, other);
    HWUnitInfo* boundRecord = NewUnit(0x301);
    boundRecord->pAutoAttachInfo = NewAutoAttachInfo({}, MakeGuid(0xA2));
    CHWTypeInfo* bound = Register(boundRecord, other);
    CHWTypeInfo* stranger = Register(NewUnit(0x302), other);
    registry->ResolveAutoAttachedSubTypes();

    HWTypeInfoList all;
    parent->GetPossibleSubTypes(all);
    EXPECT_EQ(all.size(), 2u);
    EXPECT_EQ(std::count(all.begin(), all.end(), free) + std::count(all.begin(), all.end(), bound), 2);

    for (uint16_t position = 0; position < 6; ++position) {
        HWTypeInfoList at;
        parent->GetPossibleSubTypesAtPosition(at, position);
        const bool freeOffered = std::count(at.begin(), at.end(), free) == 1;
        const bool boundOffered = std::count(at.begin(), at.end(), bound) == 1;
        EXPECT_EQ(freeOffered, position < 4) << "every position the topology allows: " << position;
        EXPECT_EQ(boundOffered, position == 2) << position;
        EXPECT_EQ(at.size(), (freeOffered ? 1u : 0u) + (boundOffered ? 1u : 0u)) << position;
    }

    const uint16_t two = 2;
    const uint16_t five = 5;
    EXPECT_TRUE(parent->IsAutoAttachedSubTypeAt(free, nullptr));
    EXPECT_TRUE(parent->IsAutoAttachedSubTypeAt(bound, &two));
    EXPECT_FALSE(parent->IsAutoAttachedSubTypeAt(bound, &five));
    EXPECT_FALSE(parent->IsAutoAttachedSubTypeAt(stranger, nullptr));
    EXPECT_FALSE(parent->IsAutoAttachedSubTypeAt(nullptr, nullptr));
    EXPECT_FALSE(parent->IsAutoAttachPositionAllowed(free, &five));

    // Clones answer from their source, as parent and as sub-type.
    std::unique_ptr<CHWTypeInfo> parentClone(CHWTypeInfo::CreateSimulationClone(parent));
    std::unique_ptr<CHWTypeInfo> boundClone(CHWTypeInfo::CreateSimulationClone(bound));
    EXPECT_TRUE(parentClone->IsAutoAttachedSubTypeAt(boundClone.get(), &two));
    EXPECT_FALSE(parentClone->IsAutoAttachedSubTypeAt(boundClone.get(), &five));
    HWTypeInfoList collected{bound};
    parentClone->CollectAutoAttachedSubTypes(collected, &two);
    EXPECT_EQ(collected, (HWTypeInfoList{bound, free}))
        << "a sub-type in the list already is not added again";
}

TEST_F(HWTypeInfoQueriesTest, PositionsUnderAParentThatAreFreeAndAccepted) {
    CHWTypeInfo* parentType = Register(Parent(5, {}), io);
    CHWTypeInfo* child = Register(NewUnit(0x100), io);
    CHWTypeInfo* classic = Register(NewUnit(kClassicType), io);
    FakeUnit* parent = model.AddUnit(parentType);
    parent->taken = {1};
    parent->refused = {3};
    HWPositionList positions{99};
    child->GetPossiblePositions(AsUnit(parent), positions);
    EXPECT_EQ(positions, (HWPositionList{0, 2, 4}));
    classic->GetPossiblePositions(AsUnit(parent), positions);
    EXPECT_TRUE(positions.empty()) << "a type that is not insertable goes nowhere";

    HWUnitInfo* numberedRecord = Parent(3, {});
    numberedRecord->puHWLogicalVal = NewHWLogicalVal({10, 20, 30});
    FakeUnit* numbered = model.AddUnit(Register(numberedRecord, other));
    child->GetPossiblePositions(AsUnit(numbered), positions);
    EXPECT_EQ(positions, (HWPositionList{10, 20, 30})) << "positions go by their numbers";
}

TEST_F(HWTypeInfoQueriesTest, RedundantPartnerPositions) {
    FakeUnit* parent = model.AddUnit(Register(Parent(6, {}), io));
    CHWTypeInfo* inPair = Register(Redundant(0x100, 0, 1), io);
    CHWTypeInfo* byOffset = Register(Redundant(0x101, 2, 0), io);
    CHWTypeInfo* anywhere = Register(Redundant(0x102, 0, 0), io);
    CHWTypeInfo* single = Register(NewUnit(0x103), io);
    struct Case {
        const char* what;
        CHWTypeInfo* type;
        uint16_t position;
        std::set<uint16_t> taken;
        HWPositionList partners;
    };
    const Case cases[] = {
        {"pair of an odd position", inPair, 3, {}, {4}},
        {"pair of an even position", inPair, 4, {}, {}},
        {"pair partner taken", inPair, 3, {4}, {}},
        {"by offset", byOffset, 1, {}, {3}},
        {"by offset, partner taken", byOffset, 1, {3}, {}},
        {"any other free position", anywhere, 1, {5}, {0, 2, 3, 4}},
        {"position itself taken", inPair, 3, {3}, {}},
        {"without redundancy information", single, 3, {}, {}},
    };
    for (const Case& c : cases) {
        parent->taken = c.taken;
        HWPositionList partners{99};
        c.type->GetRedundantPartnerPositions(AsUnit(parent), c.position, partners);
        EXPECT_EQ(partners, c.partners) << c.what;
    }
}

using HWTypeInfoQueriesDeathTest = HWTypeInfoQueriesTest;

TEST_F(HWTypeInfoQueriesDeathTest, PositionTestOfASubTypeThatIsNotAutoAttached) {
    EXPECT_EXIT(
        {
            LogToStderr();
            CHWTypeInfo* parent = Register(Parent(1, {}), io);
            CHWTypeInfo* sub = Register(NewUnit(0x100), io);
            parent->IsAutoAttachPositionAllowed(sub, nullptr);
        },
        testing::ExitedWithCode(2), "pSubType is not AutoAttached to this type");
}

} // namespace
