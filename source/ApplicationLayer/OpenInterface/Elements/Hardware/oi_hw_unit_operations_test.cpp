#include "source/ApplicationLayer/OpenInterface/Elements/Hardware/oi_hw_unit_operations.h"

#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Hardware/oi_hw_test_util.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Hardware/oi_hw_unit.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts_hardware.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/Lookups/oi_hardware_model.h"
#include "source/ApplicationLayer/OpenInterface/Lookups/oi_model_hardware.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/control_system.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_param_test_util.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"
#include "source/DataLayer/cc_objects/HWUnit/ihw_unit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using CC_Objects::IHWUnit;
using hw_model_testing::TypeSpec;
using oihw::MessageCount;
using oitest::Text;

OIHWTypeArgument TypeText(const char* text) {
    OIHWTypeArgument argument;
    argument.text = text;
    return argument;
}

OIHWTypeArgument TypeNumber(uint32_t number, uint16_t variantType = OIHWTypeArgument::kInt32) {
    OIHWTypeArgument argument;
    argument.variantType = variantType;
    argument.number = number;
    return argument;
}

class OIHWUnitOperationsTest : public oihw::OIHardwareTest {
protected:
    // Controller C1 whose positions 0 to 3 take the module type 0x0A000001 ("Module").
    void SetUp() override {
        OIHardwareTest::SetUp();
        controller = NamedController("C1");
        TypeSpec module;
        module.code = 0x0A000001;
        module.description = "Module";
        module.extend = hw_model_testing::WithParams({{.name = "Gain", .value = 2, .limits = {0, 9, 0, 9}}});
        moduleType = Type(module);
        TypeSpec top;
        top.code = 0x0F100000;
        top.description = "Controller";
        top.subUnits = {{0x0A000001, {0, 1, 2, 3}}};
        CCO_HWConfiguration* configuration = Configuration(Type(top), controller);
        top_ = configuration->GetTopHWUnit();
    }

    HRESULT New(const char* path, const OIHWTypeArgument& type, const std::string& content = "",
                const char* qualifier = "") {
        return NewHardwareUnit(&scope, path, type, qualifier, CString(content.c_str()), "", &messages);
    }

    OpenIF scope{false};
    std::u16string messages;
    ControlSystem* controller = nullptr;
    IHWUnit* top_ = nullptr;
    IHWTypeInfo* moduleType = nullptr;
};

TEST_F(OIHWUnitOperationsTest, TypesResolveByNumberNameOrNothing) {
    IHWTypeInfo* type = nullptr;
    EXPECT_EQ(ResolveHardwareType(top_, "", 0x0A000001, "", type), 0);
    EXPECT_EQ(type, moduleType);
    EXPECT_EQ(ResolveHardwareType(top_, "MODULE", 0, "", type), 0) << "names match without regard to case";
    EXPECT_EQ(type, moduleType);
    EXPECT_EQ(ResolveHardwareType(top_, "167772161", 0, "", type), 2003)
        << "a number given as text is a type name";
    EXPECT_EQ(type, nullptr);
    EXPECT_EQ(ResolveHardwareType(top_, "Module", 0, "Lib 9.0-0", type), 2003) << "another library";
    EXPECT_EQ(ResolveHardwareType(top_, "", 0x0A000009, "", type), 2003);
}

TEST_F(OIHWUnitOperationsTest, NewUnitsTakeTheirContent) {
    ASSERT_EQ(New("C1.2", TypeText("Module"),
                  "<HWUnit xmlns=\"TavOpenIFSchema3_0\" InstanceName=\"Pump\"><ParameterSettings>"
                  "<ParameterSetting Name=\"Gain\" Value=\"5\"/><ParameterSetting Name=\"Nope\" Value=\"5\"/>"
                  "</ParameterSettings></HWUnit>"),
              S_OK)
        << scope.GetMessage();
    EXPECT_EQ(MessageCount(messages), 1);
    IHWUnit* unit = top_->FindChildAtPosition(2);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->GetInstanceName(), "Pump");
    EXPECT_EQ(scope.GetHWUnitInWork(), CCO_HWUnit::From(top_)) << "the parent is saved afterwards";

    ASSERT_EQ(New("C1.3", TypeNumber(0x0A000001, OIHWTypeArgument::kUInt32)), S_OK);
    EXPECT_EQ(MessageCount(messages), 0) << "an empty content gives an empty messages document";
    EXPECT_FALSE(messages.empty());
}

TEST_F(OIHWUnitOperationsTest, NewUnitsAreRefusedWithTheirCodes) {
    ASSERT_EQ(New("C1.1", TypeText("Module")), S_OK);
    struct Case {
        const char* path;
        OIHWTypeArgument type;
        HRESULT code;
        uint32_t message;
    };
    const Case cases[] = {
        {"C1.1", TypeText("Module"), OI_E_ALREADYEXIST, kOIMsgHWUnitExists},
        {"C1.2", TypeText("Nothing"), OI_E_TYPE, kOIMsgBadHWType},
        {"C1.2", TypeNumber(7, 5), OI_E_TYPE, kOIMsgBadHWType},
        {"C1.9", TypeText("Module"), E_FAIL, kOIMsgPositionRefused},
        {"C1.1.1.1", TypeText("Module"), OI_E_PATH, kOIMsgBadPath},
        {"C1", TypeText("Module"), OI_E_PATH, kOIMsgBadPath},
        {"C9.1", TypeText("Module"), OI_E_DOESNTEXIST, kOIMsgNoController},
    };
    for (const Case& c : cases) {
        messages = u"untouched";
        EXPECT_EQ(New(c.path, c.type), c.code) << c.path;
        EXPECT_EQ(scope.GetMessage(), Text(c.message)) << c.path;
        EXPECT_TRUE(messages.empty()) << c.path;
    }
    EXPECT_EQ(NewHardwareUnit(&scope, "C1.2", TypeText("Module"), "", "", "", nullptr), E_INVALIDARG);
}

TEST_F(OIHWUnitOperationsTest, ValidPositionsAreThoseThatTakeTheType) {
    ASSERT_EQ(New("C1.1", TypeText("Module")), S_OK);
    XMLTextWriter writer;
    ASSERT_EQ(GetValidHardwarePositions(&scope, top_, TypeNumber(0x0A000001), "", writer), S_OK);
    const std::string text = writer.GetText();
    EXPECT_NE(text.find("<HWPosition Value=\"2\"/>"), std::string::npos) << text;
    EXPECT_EQ(text.find("<HWPosition Value=\"1\"/>"), std::string::npos) << "position 1 is taken";
    EXPECT_NE(text.find("<HWPosition Value=\"3\"/>"), std::string::npos);

    XMLTextWriter refused;
    EXPECT_EQ(GetValidHardwarePositions(&scope, top_, TypeNumber(1, 5), "", refused), OI_E_TYPE);
    EXPECT_EQ(GetValidHardwarePositions(&scope, top_, TypeNumber(0), "", refused), OI_E_TYPE);
    EXPECT_EQ(GetValidHardwarePositions(&scope, nullptr, TypeNumber(0x0A000001), "", refused), OI_E_PATH);
}

TEST_F(OIHWUnitOperationsTest, UnitsMoveUnderTheirParent) {
    RegisterOIModelHardware();
    ASSERT_EQ(New("C1.1", TypeText("Module")), S_OK);
    ASSERT_EQ(New("C1.2", TypeText("Module")), S_OK);
    IHWUnit* first = top_->FindChildAtPosition(1);
    IHWUnit* second = top_->FindChildAtPosition(2);
    first->SetInstanceName("First");

    EXPECT_EQ(MoveHardwareUnitTo(&scope, "C1.1", "C1.3", false), S_OK) << scope.GetMessage();
    EXPECT_EQ(top_->FindChildAtPosition(3), first);
    EXPECT_EQ(MoveHardwareUnitTo(&scope, "C1.3", "C1.2", false), E_FAIL);
    EXPECT_EQ(scope.GetMessage(), Text(kOIMsgPositionRefused));
    EXPECT_EQ(MoveHardwareUnitTo(&scope, "C1.3", "C1.3", false), E_FAIL) << "its own position is taken";
    EXPECT_EQ(MoveHardwareUnitTo(&scope, "C1.3", "C1.2", true), S_OK) << scope.GetMessage();
    EXPECT_EQ(top_->FindChildAtPosition(2), first);
    EXPECT_EQ(top_->FindChildAtPosition(3), second);

    EXPECT_EQ(MoveHardwareUnitTo(&scope, "C1.2", "C2.1", false), OI_E_PATH);
    EXPECT_EQ(MoveHardwareUnitTo(&scope, "C1.2", "C1.3.0", false), OI_E_PATH) << "another parent";
    EXPECT_EQ(MoveHardwareUnitTo(&scope, "C1.7", "C1.1", false), OI_E_DOESNTEXIST);
    EXPECT_EQ(MoveHardwareUnitTo(&scope, "C1.2", "C1.9", false), E_FAIL) << "a position the parent lacks";
    EXPECT_EQ(top_->FindChildAtPosition(2), first);
    SetOIHardwareModel(nullptr);
}

} // namespace
