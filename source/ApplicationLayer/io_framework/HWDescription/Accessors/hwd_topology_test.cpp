#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_topology.h"

#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_accessor_status.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_accessor_test_support.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"
#include "source/DataLayer/cc_objects/Base/hw_type_identifier.h"

#include <vector>

namespace {

using namespace hwd_accessor_test;

// A position answer with its status.
struct Result {
    uint16_t value;
    uint32_t status;
    bool operator==(const Result&) const = default;
};

void PrintTo(const Result& r, std::ostream* os) {
    *os << r.value << " (" << r.status << ")";
}

class HWDTopologyTest : public AccessorTest {
protected:
    IHWDTopology* topology = CHWDTopology::GetInstance();

    // A unit with count positions, numbered by the list when one is given.
    static std::unique_ptr<CHWTypeInfo> Positions(uint16_t count, const HWPositionSet& numbers = {},
                                                  bool discrete = false) {
        HWUnitInfo* unit = NewUnit(1);
        unit->NrOfSubUnits = count;
        unit->puHWLogicalVal = NewHWLogicalVal(numbers);
        unit->DiscreteNumbering = discrete ? 1 : 0;
        return TypeOver(unit);
    }
    // A sub-unit type entry; the table takes the identifier over.
    static SubUnitType Entry(HWTypeIdentifier* id, HWPositionSet positions = {}, HWPositionSet defaults = {},
                             HWPositionSet fixed = {}, uint16_t instances = 0) {
        SubUnitType entry;
        entry.pHWUnitID = id;
        entry.Positions = std::move(positions);
        entry.DefaultPositions = std::move(defaults);
        entry.FixedPositions = std::move(fixed);
        entry.Instances = instances;
        return entry;
    }
    static void SetTable(CHWTypeInfo* type, std::vector<SubUnitType> entries) {
        type->GetHWUnitInfoReference()->pSubUnitTypes =
            NewSubUnitTypes(static_cast<uint32_t>(entries.size()), entries.data());
    }

    template <class Operation> static Result Call(Operation operation) {
        Result result{0, 99};
        result.value = operation(result.status);
        return result;
    }
};

TEST_F(HWDTopologyTest, PositionsWithoutNumberList) {
    auto type = Positions(4);
    IHWTypeInfo* t = type.get();
    EXPECT_EQ(Call([&](uint32_t& s) { return topology->GetPositionIndex(t, 3, s); }), (Result{3, kHWDOk}));
    EXPECT_EQ(Call([&](uint32_t& s) { return topology->GetPositionIndex(t, 4, s); }),
              (Result{0, kHWDNoSuchPosition}));
    EXPECT_EQ(Call([&](uint32_t& s) { return topology->GetPositionNumber(t, 2, s); }), (Result{2, kHWDOk}));
    EXPECT_EQ(Call([&](uint32_t& s) { return topology->GetPositionNumber(t, 4, s); }),
              (Result{0, kHWDNoSuchPosition}));
    EXPECT_EQ(Call([&](uint32_t& s) { return topology->GetNextPosition(t, 2, s); }), (Result{3, kHWDOk}));
    EXPECT_EQ(Call([&](uint32_t& s) { return topology->GetNextPosition(t, 3, s); }),
              (Result{0, kHWDNoSuchPosition}));
    EXPECT_EQ(Call([&](uint32_t& s) { return topology->GetPreviousPosition(t, 1, s); }), (Result{0, kHWDOk}));
    EXPECT_EQ(Call([&](uint32_t& s) { return topology->GetPreviousPosition(t, 0, s); }),
              (Result{0, kHWDNoSuchPosition}));
    EXPECT_EQ(topology->GetFirstPosition(t), 0);
    EXPECT_EQ(topology->GetLastPosition(t), 3);
    EXPECT_EQ(topology->GetNrOfSubUnits(t), 4);
    EXPECT_TRUE(topology->IsValidPosition(t, 0));
    EXPECT_FALSE(topology->IsValidPosition(t, 4));
    EXPECT_EQ(topology->GetLastPosition(Positions(0).get()), kNoPosition);
}

TEST_F(HWDTopologyTest, PositionsNumberedByList) {
    auto type = Positions(3, {10, 20, 30});
    IHWTypeInfo* t = type.get();
    EXPECT_EQ(topology->IsDiscreteNumbering(t), 0);
    EXPECT_EQ(Call([&](uint32_t& s) { return topology->GetPositionIndex(t, 20, s); }), (Result{1, kHWDOk}));
    EXPECT_EQ(Call([&](uint32_t& s) { return topology->GetPositionIndex(t, 25, s); }),
              (Result{0, kHWDNoSuchPosition}));
    EXPECT_EQ(Call([&](uint32_t& s) { return topology->GetPositionNumber(t, 2, s); }), (Result{30, kHWDOk}));
    EXPECT_EQ(Call([&](uint32_t& s) { return topology->GetPositionNumber(t, 3, s); }),
              (Result{0, kHWDNoSuchPosition}));
    EXPECT_EQ(Call([&](uint32_t& s) { return topology->GetNextPosition(t, 20, s); }), (Result{30, kHWDOk}));
    EXPECT_EQ(Call([&](uint32_t& s) { return topology->GetNextPosition(t, 30, s); }),
              (Result{0, kHWDNoSuchPosition}));
    EXPECT_EQ(Call([&](uint32_t& s) { return topology->GetPreviousPosition(t, 20, s); }),
              (Result{10, kHWDOk}));
    EXPECT_EQ(Call([&](uint32_t& s) { return topology->GetPreviousPosition(t, 10, s); }),
              (Result{0, kHWDNoSuchPosition}));
    EXPECT_EQ(Call([&](uint32_t& s) { return topology->GetNextPosition(t, 15, s); }),
              (Result{0, kHWDNoSuchPosition}));
    EXPECT_EQ(topology->GetFirstPosition(t), 10);
    EXPECT_EQ(topology->GetLastPosition(t), 30);

    // Only the first NrOfSubUnits numbers of the list count.
    type->GetHWUnitInfoReference()->NrOfSubUnits = 2;
    EXPECT_EQ(topology->GetLastPosition(t), 20);
    EXPECT_FALSE(topology->IsValidPosition(t, 30));
    type->GetHWUnitInfoReference()->NrOfSubUnits = 0;
    EXPECT_EQ(topology->GetLastPosition(t), kNoPosition);
    EXPECT_EQ(topology->GetFirstPosition(t), kNoPosition);
}

TEST_F(HWDTopologyTest, DiscreteNumbersAreTheirOwnPositions) {
    auto type = Positions(3, {1, 5, 9}, true);
    IHWTypeInfo* t = type.get();
    EXPECT_EQ(topology->IsDiscreteNumbering(t), 1);
    EXPECT_EQ(Call([&](uint32_t& s) { return topology->GetPositionIndex(t, 5, s); }), (Result{5, kHWDOk}));
    EXPECT_EQ(Call([&](uint32_t& s) { return topology->GetPositionIndex(t, 4, s); }),
              (Result{4, kHWDNoSuchPosition}));
    EXPECT_EQ(Call([&](uint32_t& s) { return topology->GetPositionNumber(t, 9, s); }), (Result{9, kHWDOk}));
    EXPECT_EQ(Call([&](uint32_t& s) { return topology->GetPositionNumber(t, 2, s); }),
              (Result{2, kHWDNoSuchPosition}));
    EXPECT_EQ(Call([&](uint32_t& s) { return topology->GetNextPosition(t, 5, s); }), (Result{9, kHWDOk}));
}

TEST_F(HWDTopologyTest, UndefinedTypeTakesEveryValue) {
    auto type = TypeOver(CreateUndefinedHWUnitInfo());
    IHWTypeInfo* t = type.get();
    for (uint16_t value : {0, 7, 0xFFFF}) {
        EXPECT_EQ(Call([&](uint32_t& s) { return topology->GetPositionIndex(t, value, s); }),
                  (Result{value, kHWDOk}));
        EXPECT_EQ(Call([&](uint32_t& s) { return topology->GetPositionNumber(t, value, s); }),
                  (Result{value, kHWDOk}));
        EXPECT_TRUE(topology->IsValidPosition(t, value));
    }
}

// A stored position is the place's index in a number list, while a position number is the number
// itself; with discrete numbering, and without a list, the two are the same.
TEST_F(HWDTopologyTest, StoredPositionsAndPositionNumbersAreCheckedEachInItsOwnTerms) {
    struct Case {
        const char* what;
        std::unique_ptr<CHWTypeInfo> type;
        std::vector<uint16_t> positions;
        std::vector<uint16_t> notPositions;
        std::vector<uint16_t> numbers;
        std::vector<uint16_t> notNumbers;
    };
    Case cases[] = {
        {"without list", Positions(4), {0, 3}, {4, 0xFFFF}, {0, 3}, {4}},
        {"numbered by list", Positions(3, {10, 20, 30}), {0, 2}, {3, 10, 30}, {10, 30}, {0, 2, 25}},
        {"discrete numbers", Positions(3, {1, 5, 9}, true), {1, 9}, {0, 2, 10}, {1, 9}, {0, 2, 10}},
        {"undefined type", TypeOver(CreateUndefinedHWUnitInfo()), {0, 7, 0xFFFF}, {}, {0, 0xFFFF}, {}},
    };
    for (const Case& c : cases) {
        for (uint16_t p : c.positions)
            EXPECT_TRUE(topology->IsPositionValid(c.type.get(), p)) << c.what << " " << p;
        for (uint16_t p : c.notPositions)
            EXPECT_FALSE(topology->IsPositionValid(c.type.get(), p)) << c.what << " " << p;
        for (uint16_t n : c.numbers)
            EXPECT_TRUE(topology->IsValidPosition(c.type.get(), n)) << c.what << " " << n;
        for (uint16_t n : c.notNumbers)
            EXPECT_FALSE(topology->IsValidPosition(c.type.get(), n)) << c.what << " " << n;
    }
}

TEST_F(HWDTopologyTest, AllowedSiblingPositions) {
    auto free = Positions(0);
    EXPECT_FALSE(topology->HasAllowedSiblingPositions(free.get()));
    EXPECT_EQ(topology->GetNrOfAllowedSiblingPositions(free.get()), kAnySiblingPosition);
    for (uint16_t p : {0, 3, 0xFFFF})
        EXPECT_TRUE(topology->IsAllowedSiblingPosition(free.get(), p));

    auto bound = Positions(0);
    bound->GetHWUnitInfoReference()->puAllowedSiblingPositions = NewHWPositions({1, 3, 4});
    IHWTypeInfo* t = bound.get();
    EXPECT_TRUE(topology->HasAllowedSiblingPositions(t));
    EXPECT_EQ(topology->GetNrOfAllowedSiblingPositions(t), 3u);
    EXPECT_EQ(topology->GetFirstSiblingPosition(t), 1);
    std::vector<uint16_t> walked;
    for (uint16_t p = topology->GetFirstSiblingPosition(t); p != kNoPosition;
         p = topology->GetNextSiblingPosition(t, p))
        walked.push_back(p);
    EXPECT_EQ(walked, (std::vector<uint16_t>{1, 3, 4}));
    EXPECT_EQ(topology->GetNextSiblingPosition(t, 2), kNoPosition) << "not in the list";
    EXPECT_TRUE(topology->IsAllowedSiblingPosition(t, 3));
    EXPECT_FALSE(topology->IsAllowedSiblingPosition(t, 2));

    auto empty = Positions(0);
    empty->GetHWUnitInfoReference()->puAllowedSiblingPositions = NewHWPositions({});
    EXPECT_EQ(topology->GetNrOfAllowedSiblingPositions(empty.get()), 0u);
    EXPECT_EQ(topology->GetFirstSiblingPosition(empty.get()), kNoPosition);
    EXPECT_FALSE(topology->IsAllowedSiblingPosition(empty.get(), 0));
}

TEST_F(HWDTopologyTest, SubUnitTypeTable) {
    auto type = Positions(6);
    const GUID guid = MakeGuid(0xC0DE);
    SetTable(type.get(), {Entry(new HWTypeIdentifier(0x100u), {1, 2}, {1}, {1}, 2),
                          Entry(new HWTypeIdentifier(guid), {}, {1, 4}),
                          Entry(new HWTypeIdentifier(0x100u), {5}, {}, {}, 7)});
    IHWTypeInfo* t = type.get();
    const HWTypeIdentifier numbered(0x100u);
    const HWTypeIdentifier byGuid(guid);
    const HWTypeIdentifier unknown(0x200u);

    EXPECT_EQ(topology->GetNrOfSubUnitTypes(t), 3u);
    EXPECT_EQ(*topology->GetSubUnitType(t, 1), byGuid);
    EXPECT_EQ(topology->GetSubUnitType(t, 3), nullptr);
    EXPECT_EQ(topology->GetSubUnitType(nullptr, 0), nullptr);
    EXPECT_EQ(topology->GetNrOfSubUnitTypes(nullptr), 0u);
    EXPECT_EQ(topology->GetNrOfSubUnitTypes(Positions(1).get()), 0u);

    HWPositionSet positions = {9};
    EXPECT_TRUE(topology->GetSubUnitTypePositions(t, numbered, positions));
    EXPECT_EQ(positions, (HWPositionSet{1, 2})) << "the first entry of an identifier counts";
    EXPECT_FALSE(topology->GetSubUnitTypePositions(t, byGuid, positions));
    EXPECT_TRUE(positions.empty());
    EXPECT_FALSE(topology->GetSubUnitTypePositions(t, unknown, positions));

    HWDefaultSubUnitMap defaults;
    EXPECT_TRUE(topology->GetDefaultSubUnits(t, defaults));
    ASSERT_EQ(defaults.size(), 2u);
    EXPECT_EQ(*defaults.at(1), numbered) << "the first entry that names a position keeps it";
    EXPECT_EQ(*defaults.at(4), byGuid);
    defaults[9] = nullptr;
    EXPECT_FALSE(topology->GetDefaultSubUnits(Positions(1).get(), defaults));
    EXPECT_TRUE(defaults.empty());

    EXPECT_TRUE(topology->IsFixedPosition(t, numbered, 1));
    EXPECT_FALSE(topology->IsFixedPosition(t, numbered, 2));
    EXPECT_FALSE(topology->IsFixedPosition(t, byGuid, 1));

    uint16_t instances = 99;
    EXPECT_TRUE(topology->GetSubUnitTypeInstances(t, numbered, instances));
    EXPECT_EQ(instances, 2);
    instances = 99;
    EXPECT_FALSE(topology->GetSubUnitTypeInstances(t, byGuid, instances));
    EXPECT_FALSE(topology->GetSubUnitTypeInstances(t, unknown, instances));
    EXPECT_EQ(instances, 99);

    auto* withMember = static_cast<CHWDTopology*>(topology);
    EXPECT_TRUE(withMember->IsSubUnitTypeAllowedAtPosition(t, numbered, 2));
    EXPECT_FALSE(withMember->IsSubUnitTypeAllowedAtPosition(t, numbered, 5));
    EXPECT_TRUE(withMember->IsSubUnitTypeAllowedAtPosition(t, byGuid, 999)) << "listed without positions";
    EXPECT_FALSE(withMember->IsSubUnitTypeAllowedAtPosition(t, unknown, 1));
}

TEST_F(HWDTopologyTest, SubUnitsAllowedByTableOrTopology) {
    auto parent = Positions(4);
    SetTable(parent.get(),
             {Entry(new HWTypeIdentifier(0x100u), {1, 2}), Entry(new HWTypeIdentifier(0x101u))});
    auto restricted = TypeOver(NewUnit(0x100));
    auto anywhere = TypeOver(NewUnit(0x101));
    auto stranger = TypeOver(NewUnit(0x102));
    for (uint16_t p = 0; p < 6; ++p) {
        EXPECT_EQ(topology->IsSubUnitAllowed(parent.get(), restricted.get(), &p), p == 1 || p == 2) << p;
        EXPECT_EQ(topology->IsSubUnitAllowed(parent.get(), anywhere.get(), &p),
                  topology->IsValidPosition(parent.get(), p))
            << p;
        EXPECT_FALSE(topology->IsSubUnitAllowed(parent.get(), stranger.get(), &p))
            << "not auto-attached either";
    }
    EXPECT_TRUE(topology->IsSubUnitAllowed(parent.get(), restricted.get(), nullptr));
    EXPECT_FALSE(topology->IsSubUnitAllowed(parent.get(), stranger.get(), nullptr));
    EXPECT_FALSE(topology->IsSubUnitAllowed(nullptr, restricted.get(), nullptr));
    EXPECT_FALSE(topology->IsSubUnitAllowed(parent.get(), nullptr, nullptr));
}

} // namespace
