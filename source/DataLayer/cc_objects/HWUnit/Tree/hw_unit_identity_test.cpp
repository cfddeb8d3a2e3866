#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/external_config_store.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_model_test_util.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit_result_codes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using namespace hw_model_testing;

class HWUnitIdentityTest : public HWModelTest {
protected:
    void TearDown() override {
        SetExternalConfigDataStore(nullptr);
        HWModelTest::TearDown();
    }
    CC_Objects::IHWUnit* Top(const char* description = "Unit") {
        TypeSpec top;
        top.code = 0x0F500000;
        top.description = description;
        top.subUnits = {{0x0A000301}};
        return Configuration(Type(top))->GetTopHWUnit();
    }
};

TEST_F(HWUnitIdentityTest, InstanceNames) {
    CC_Objects::IHWUnit* unit = Top();
    struct Case {
        std::string name;
        bool valid;
    };
    for (const Case& c : {Case{"", true}, Case{"   ", true}, Case{"AI_1.2-B", true}, Case{" AI_1 ", true},
                          Case{".5", true}, Case{"7up", true}, Case{"\xC4nderung", true}, Case{"-A", false},
                          Case{"A-", false}, Case{"A B", false}, Case{"A/B", false}, Case{"A\xD7", false},
                          Case{std::string(240, 'x'), true}, Case{std::string(241, 'x'), false}})
        EXPECT_EQ(unit->IsValidInstanceName(c.name.c_str()), c.valid) << c.name;
}

TEST_F(HWUnitIdentityTest, ANewInstanceNameMovesTheStructureStamp) {
    CC_Objects::IHWUnit* unit = Top();
    unit->SetInstanceName("Pump");
    for (const auto& [name, moves] :
         {std::pair<const char*, bool>{"Pump", false}, {"PUMP", true}, {"Fan", true}}) {
        unit->SetHWStructureTS({1, 1});
        unit->SetInstanceName(name);
        EXPECT_EQ(unit->GetHWStructureTS().IsLaterThan(ChangeStamp(1, 1, false)), moves) << name;
        EXPECT_EQ(unit->GetInstanceName(), name);
    }
}

int gStored = 0;
int32_t gStoreAnswer = 0;
int32_t Store(CC_Objects::IHWUnit*, void*) {
    ++gStored;
    return gStoreAnswer;
}

TEST_F(HWUnitIdentityTest, ExternalConfigurationDataGoesToTheStorage) {
    const GUID aspect = TestGuid(0xA5, 0x01);
    int data = 0;
    CC_Objects::IHWUnit* unit = Top();
    unit->SetHWUnitGuid(TestGuid(0x1D));
    gStored = 0;
    const auto lines =
        LogLinesOf([&] { EXPECT_EQ(unit->SetExternalConfigData(nullptr, aspect), kHWUnitOk); });
    EXPECT_TRUE(Contains(lines,
                         "CCO_HWUnit::SetExternalConfigData called for {0000001D-0000-0000-0000000000000000} "
                         "with AspectID {000000A5-0000-0000-0000000000000001}"));
    LogLinesOf([&] {
        EXPECT_EQ(unit->SetExternalConfigData(&data, aspect), 2u) << "no storage to keep the data";
        SetExternalConfigDataStore(Store);
        gStoreAnswer = 0;
        EXPECT_EQ(unit->SetExternalConfigData(&data, aspect), kHWUnitOk);
        gStoreAnswer = -1;
        EXPECT_EQ(unit->SetExternalConfigData(&data, aspect), 2u);
    });
    EXPECT_EQ(gStored, 2);
}

TEST_F(HWUnitIdentityTest, ThePrintShowsEachUnitOfTheSubtree) {
    CC_Objects::IHWUnit* top = Top("100% sure");
    TypeSpec module;
    module.code = 0x0A000301;
    ASSERT_TRUE(top->AddHWUnit(2, Type(module), 2));
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    top->Print(file);
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;)
        text += static_cast<char>(c);
    std::fclose(file);
    EXPECT_NE(text.find(" HWAddress : \n  TypeID   : "), std::string::npos) << text;
    EXPECT_NE(text.find("  HWDesc   : 100% sure Ref: "), std::string::npos) << text;
    EXPECT_NE(text.find("  NoSubUnts: 1\n  NoSiblings: -1\n  UserData : 0\n----------\n HWAddress : 2\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("  NoSubUnts: 0\n  NoSiblings: 1\n"), std::string::npos) << text;
    top->Print(nullptr); // nothing to write to, nothing written
}

} // namespace
