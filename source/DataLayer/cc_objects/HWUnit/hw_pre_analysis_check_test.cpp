#include "source/DataLayer/cc_objects/HWUnit/hw_pre_analysis_check.h"

#include "runtime/base/hw_address.h"
#include "runtime/base/pstring.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_message_services.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_model_test_util.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace CC_Objects;
using namespace hw_model_testing;

// Each message as "code@address:text", "#2" appended for the third bucket.
class RecordingMessages : public IHWMessageServices {
public:
    void AddMessageHW(MessageBucket& bucket, int32_t code, const CountedString* unitName,
                      const CHWAddress& address, uint16_t kind, int32_t a, int32_t b, int32_t c, int32_t d,
                      const CountedString* text1, const CountedString* text2,
                      const CountedString* text3) override {
        EXPECT_STREQ(StringTextPtr(unitName), "C1");
        EXPECT_EQ(kind, 1);
        EXPECT_EQ(a, 1);
        EXPECT_TRUE(b == -1 && c == -1 && d == -1);
        EXPECT_EQ(text3, nullptr);
        if (text1 != nullptr) {
            EXPECT_EQ(std::string(StringTextPtr(text1)), address.ToString());
        }
        std::string entry = std::to_string(code) + "@" + address.ToString();
        if (text2 != nullptr)
            entry += ":" + std::string(StringTextPtr(text2));
        if (&bucket == &controller->GetMessages(2))
            entry += "#2";
        messages.push_back(entry);
    }
    ControlSystem* controller = nullptr;
    std::vector<std::string> messages;
};

// An interface unit whose protocol handler is not asked for a facade.
class QuietInterfaceUnit : public CCO_HWUnit {
public:
    using CCO_HWUnit::CCO_HWUnit;
    uint32_t CreateFacade() override { return 0; }
};

constexpr uint32_t kModule = 601;
constexpr uint32_t kCPU = 602;
constexpr uint32_t kPairModule = 603;
constexpr uint32_t kStranger = 604;

class PreAnalysisCheckTest : public HWModelTest {
protected:
    void SetUp() override {
        HWModelTest::SetUp();
        SetHWMessageServices(&messages_);
        messages_.controller = Controller("C1");
    }
    void TearDown() override {
        SetHWMessageServices(nullptr);
        HWModelTest::TearDown();
    }

    // A rack with eight positions for modules (at most `instances`), the CPU at 0 and pair modules.
    IHWTypeInfo* Rack(uint16_t instances = 0, std::set<uint16_t> required = {}) {
        TypeSpec rack;
        rack.code = 600;
        rack.positions = 10;
        rack.subUnits = {SubUnitSpec(kModule, {1, 2, 3, 4, 5, 6, 7, 8}, {}, instances, std::move(required)),
                         SubUnitSpec(kCPU, {0}), SubUnitSpec(kPairModule, {1, 2, 3, 4, 5, 6, 7, 8})};
        return Type(rack);
    }
    IHWTypeInfo* Module(uint32_t code = kModule, uint32_t attributes = 0) {
        TypeSpec spec;
        spec.code = code;
        spec.attributes = attributes;
        return Type(spec);
    }
    IHWTypeInfo* PairModule() {
        TypeSpec spec;
        spec.code = kPairModule;
        spec.redundant = true;
        spec.redundancy.backupInPair = 1;
        return Type(spec);
    }
    template <class Unit = CCO_HWUnit> Unit* Add(IHWUnit* parent, IHWTypeInfo* type, uint16_t position) {
        auto* unit = new Unit(type, nullptr);
        unit->SetUnitKind(1);
        EXPECT_EQ(unit->InsertIntoParent(parent, position), 0u);
        return unit;
    }
    // A second unit at a taken position, as a damaged stored tree may hold it.
    CCO_HWUnit* AddAgain(IHWUnit* parent, IHWTypeInfo* type, uint16_t position) {
        CCO_HWUnit* unit = Add(parent, type, 99);
        unit->SetPosition(position);
        return unit;
    }
    CCO_HWUnit* AddPair(IHWUnit* parent, IHWTypeInfo* type, uint16_t position, uint16_t backup) {
        CCO_HWUnit* unit = Add(parent, type, position);
        unit->SetRedundancyState(2);
        unit->SetHWUnitBackupPosition(backup);
        return unit;
    }
    // The top unit of a new configuration of the controller, with its CPU at 0.
    IHWUnit* Top(IHWTypeInfo* rack, bool cpu = true) {
        IHWUnit* top = Configuration(rack, messages_.controller)->GetTopHWUnit();
        top->SetUnitKind(1);
        if (cpu)
            Add(top, Module(kCPU, 8), 0);
        return top;
    }
    std::vector<std::string> Check(IHWUnit* top) {
        messages_.messages.clear();
        PreAnalysisCheck check;
        LogLinesOf([&] { EXPECT_TRUE(top->Accept(check)); });
        return messages_.messages;
    }

    RecordingMessages messages_;
};

using Messages = std::vector<std::string>;

TEST_F(PreAnalysisCheckTest, ASoundTreeGivesNoMessage) {
    IHWUnit* top = Top(Rack());
    Add(top, Module(), 1);
    EXPECT_EQ(Check(top), Messages{});
}

TEST_F(PreAnalysisCheckTest, UnitsOfAnotherKindOrUndefinedTypeAreNotCheckedBelow) {
    IHWUnit* top = Top(Rack());
    IHWTypeInfo* module = Module();
    CCO_HWUnit* other = Add(top, module, 1);
    Add(other, module, 3);
    AddAgain(other, module, 3);
    other->SetUnitKind(2);
    CCO_HWUnit* undefined = Add(top, Undefined(), 2);
    Add(undefined, module, 4);
    AddAgain(undefined, module, 4);
    EXPECT_EQ(Check(top), (Messages{"9401@1", "9402@2"}));
}

TEST_F(PreAnalysisCheckTest, PositionsUsedTwiceAndRefusedTypes) {
    IHWUnit* top = Top(Rack());
    IHWTypeInfo* module = Module();
    Add(top, module, 3);
    AddAgain(top, module, 3);
    AddPair(top, PairModule(), 5, 5);
    Add(top, Module(kStranger), 9);
    EXPECT_EQ(Check(top), (Messages{"9416@3", "9405@5", "9406@5:6", "9403@9"}));
}

TEST_F(PreAnalysisCheckTest, BackupPositionsOfPairs) {
    IHWUnit* top = Top(Rack());
    IHWTypeInfo* pair = PairModule();
    AddPair(top, pair, 2, 3);
    AddPair(top, pair, 5, 6);
    AddPair(top, pair, 7, 4);
    EXPECT_EQ(Check(top), (Messages{"9407@2:3", "9406@7:8"}));
}

// A rack whose places are numbered 20 to 29 keeps its units at positions 0 to 9: a backup position is
// checked as a position, not as a number.
TEST_F(PreAnalysisCheckTest, BackupPositionsUnderARackWithNumberedPlaces) {
    TypeSpec rack;
    rack.code = 600;
    rack.positionNumbers = {20, 21, 22, 23, 24, 25, 26, 27, 28, 29};
    rack.subUnits = {SubUnitSpec(kCPU, {0}), SubUnitSpec(kPairModule, {1, 2, 3, 4, 5, 6, 7, 8, 9})};
    IHWUnit* top = Top(Type(rack));
    IHWTypeInfo* pair = PairModule();
    AddPair(top, pair, 5, 6);
    AddPair(top, pair, 9, 10);
    EXPECT_EQ(Check(top), (Messages{"9407@9:10"}));
}

TEST_F(PreAnalysisCheckTest, InstanceLimitsRequiredSubUnitsAndNames) {
    IHWUnit* top = Top(Rack(2, {8}));
    IHWTypeInfo* module = Module();
    std::vector<CCO_HWUnit*> units;
    for (uint16_t position = 1; position <= 4; ++position)
        units.push_back(Add(top, module, position));
    units[0]->SetInstanceName("Tank1");
    units[1]->SetInstanceName("tank1");
    units[3]->SetInstanceName("Tank1");
    EXPECT_EQ(Check(top), (Messages{"9408@:8", "9410@3:2", "9410@4:2", "9414@4:1#2"}));
}

TEST_F(PreAnalysisCheckTest, ATopUnitNeedsACPUAtPositionZero) {
    EXPECT_EQ(Check(Top(Rack(), false)), Messages{"9009@"});
    IHWUnit* top = Top(Rack(), false);
    Add(top, Module(kCPU, 0), 0);
    EXPECT_EQ(Check(top), Messages{"9009@"});
    IHWUnit* other = Top(Rack(), false);
    Add(other, Module(kCPU, 0), 0)->SetUnitKind(2);
    EXPECT_EQ(Check(other), Messages{"9401@0"});
}

TEST_F(PreAnalysisCheckTest, NestedIOSystemsAreReported) {
    TypeSpec io;
    io.code = kModule;
    io.ioSystemType = 4;
    io.positions = 4;
    io.subUnits = {SubUnitSpec(kModule, {1, 2})};
    IHWTypeInfo* ioType = Type(io);
    IHWUnit* top = Top(Rack());
    auto* outer = Add<QuietInterfaceUnit>(top, ioType, 1);
    Add<QuietInterfaceUnit>(outer, ioType, 2);
    EXPECT_EQ(Check(top), Messages{"9413@1.2:1"});
}

} // namespace
