#include "source/ApplicationLayer/OpenInterface/Elements/Hardware/oi_hw_unit.h"

#include "platform/os/fuzz_test_util.h"
#include "platform/xml/xml.h"
#include "runtime/base/guid.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Hardware/oi_hw_test_util.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts_hardware.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/Lookups/oi_hardware_model.h"
#include "source/ApplicationLayer/OpenInterface/Lookups/oi_hw_lookups.h"
#include "source/ApplicationLayer/OpenInterface/Lookups/oi_model_hardware.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_parameters.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/cc_objects/Connections/ihw_control_sys_list.h"
#include "source/DataLayer/cc_objects/Connections/var_connection_operations.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_param_test_util.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using CC_Objects::IHWUnit;
using hw_model_testing::AddChannels;
using hw_model_testing::TypeSpec;
using hw_model_testing::WithParams;
using oihw::Body;
using oihw::MessageCount;
using oihw::MessageTexts;
using oitest::Text;

constexpr HWLimits Limits(int32_t min, int32_t max) {
    return {static_cast<uint32_t>(min), static_cast<uint32_t>(max), static_cast<uint32_t>(min),
            static_cast<uint32_t>(max)};
}

class OIHWUnitTest : public oihw::OIHardwareTest {
protected:
    // Controller C1 of a simulating family; at position 1 a module with one parameter of each kind the
    // settings tell apart, and below it at position 0 a sub-module.
    void SetUp() override {
        OIHardwareTest::SetUp();
        controller = NamedController("C1");
        TypeSpec top;
        top.code = 0x0F100000;
        top.description = "Controller";
        top.subUnits = {{0x0A000001}};
        CCO_HWConfiguration* configuration = Configuration(Type(top), controller);
        configuration->SetControllerTypeId(0x0F100000);
        top_ = configuration->GetTopHWUnit();
        TypeSpec sub;
        sub.code = 0x0A000002;
        sub.description = "Sub module";
        TypeSpec module;
        module.code = 0x0A000001;
        module.description = "Module";
        module.subUnits = {{0x0A000002}};
        module.extend = [](HWUnitInfo* record) {
            WithParams({
                {.name = "Gain", .value = 2, .limits = Limits(-5, 10)},
                {.name = "Enable", .dataType = kParamBool},
                {.name = "Mode", .dataType = kParamEnum, .entries = {{"Low", 10, {"Slow"}}, {"High", 20}}},
                {.name = "Tag", .dataType = kParamString, .text = "ab", .stringMax = 8},
                {.name = "Secret", .value = 1, .limits = Limits(0, 9), .flags = {}},
                {.name = "Fixed", .value = 4, .limits = Limits(0, 9), .flags = {.Constant = 1}},
            })(record);
            AddChannels(record,
                        {{.number = 1, .kind = 0, .name = "Start", .compatible = {"Run"}},
                         {.number = 2, .kind = 4, .name = "Level"},
                         {.number = 3, .kind = 1, .name = "Valve"},
                         {.number = 4, .kind = 2, .name = "Spare", .hidden = 1}},
                        true);
        };
        moduleType = Type(module);
        subType = Type(sub);
        ASSERT_TRUE(top_->AddHWUnit(1, moduleType, 1));
        module_ = top_->FindChildAtPosition(1);
        ASSERT_TRUE(module_->AddHWUnit(0, subType, 0));
        // The hidden parameter: the definition keeps it from the user.
        CHWDParameters::GetInstance()->FindParam(moduleType, "Secret")->Visibility = kParamHidden;
    }

    void TearDown() override {
        DropConnections(top_, "C1");
        DropConnections(other_, "C2");
        OIHardwareTest::TearDown();
    }
    // The connections live in the controllers' lists, which outlast the trees of a test.
    static void DropConnections(IHWUnit* top, const char* controllerName) {
        CC_Objects::IHWControlSysElement* element =
            CC_Objects::IHWControlSysList::getInstance()->GetHWControlSysElement(controllerName);
        if (top == nullptr || element == nullptr)
            return;
        top->GetHWConfiguration()->SetHWControlSysElement(element);
        CC_Objects::DeleteConnectionsOfUnit(top);
        top->GetHWConfiguration()->SetHWControlSysElement(nullptr);
    }

    std::string Get(const char* path, bool subUnits, OpenIF& on) {
        XMLTextWriter writer;
        writer.SetIndent(true);
        EXPECT_EQ(GetHardwareUnit(&on, path, subUnits, writer), S_OK) << on.GetMessage();
        return writer.GetText();
    }

    HRESULT Set(IHWUnit* unit, const std::string& content, std::u16string& messages, OpenIF& on) {
        return SetHardwareUnit(&on, unit, CString(content.c_str()), &messages);
    }

    static std::string Document(const std::string& settings, const char* instanceName = "",
                                const std::string& channels = "") {
        return std::string("<HWUnit xmlns=\"TavOpenIFSchema3_0\" InstanceName=\"") + instanceName +
               "\"><ParameterSettings>" + settings + "</ParameterSettings>" +
               (channels.empty() ? "" : "<HWChannels>" + channels + "</HWChannels>") + "</HWUnit>";
    }
    static std::string Channel(const char* address, const char* name, const char* variable,
                               const char* attributes = "") {
        return std::string("<HWChannel Address=\"") + address + "\" Name=\"" + name + "\" " + attributes +
               "><ConVariable>" + variable + "</ConVariable><IODescription>" + name +
               " wire</IODescription></HWChannel>";
    }
    static std::string Setting(const char* name, const char* value) {
        return std::string("<ParameterSetting Name=\"") + name + "\" Value=\"" + value + "\"/>";
    }

    OpenIF scope{false};
    ControlSystem* controller = nullptr;
    IHWUnit* top_ = nullptr;
    IHWUnit* other_ = nullptr;
    IHWUnit* module_ = nullptr;
    IHWTypeInfo* moduleType = nullptr;
    IHWTypeInfo* subType = nullptr;
};

// Model -> document -> fresh tree -> the same document, and the document is the golden one.
TEST_F(OIHWUnitTest, UnitDocumentRoundTrip) {
    std::u16string messages;
    ASSERT_EQ(Set(module_,
                  Document(Setting("Gain", "-3") + Setting("Enable", "TRUE") + Setting("Mode", " high") +
                               Setting("Tag", "Pump &amp; 1"),
                           "Pump_1",
                           Channel("IX1.1", "Run", "App1.StartCmd", "Reversed=\"1\"") +
                               Channel("IW1.2", "Level", "App1.Tank.Level",
                                       "Min=\"-10.0\" Max=\"90.5\" Unit=\"m\" Fraction=\"2\"") +
                               Channel("QX1.3", "Valve", "")),
                  messages, scope),
              S_OK)
        << scope.GetMessage();
    EXPECT_EQ(MessageCount(messages), 0) << MessageTexts(messages);
    const std::string golden = oitest::ReadTestData("hw_unit.xml");
    EXPECT_EQ(Get("C1.1", true, scope), golden);

    // The same document read into a second controller's tree writes the same (its path aside).
    ControlSystem* other = NamedController("C2");
    TypeSpec top;
    top.code = 0x0F100000;
    top.subUnits = {{0x0A000001}};
    CCO_HWConfiguration* configuration = Configuration(Type(top), other);
    configuration->SetControllerTypeId(0x0F100000);
    other_ = configuration->GetTopHWUnit();
    ASSERT_TRUE(configuration->GetTopHWUnit()->AddHWUnit(1, moduleType, 1));
    IHWUnit* fresh = configuration->GetTopHWUnit()->FindChildAtPosition(1);
    ASSERT_TRUE(fresh->AddHWUnit(0, subType, 0));
    ASSERT_EQ(Set(fresh, golden, messages, scope), S_OK) << scope.GetMessage();
    std::string expected = golden;
    for (size_t at = expected.find("\"C1."); at != std::string::npos; at = expected.find("\"C1.", at))
        expected.replace(at + 1, 2, "C2");
    EXPECT_EQ(Get("C2.1", true, scope), expected);
}

TEST_F(OIHWUnitTest, SubUnitsOnlyWhenAsked) {
    const std::string alone = Get("C1.1", false, scope);
    EXPECT_EQ(alone.find("<HWUnits>"), std::string::npos);
    const std::string tree = Get("C1.1", true, scope);
    EXPECT_NE(tree.find("Path=\"C1.1.0\""), std::string::npos);
    EXPECT_EQ(alone.find("Position="), std::string::npos) << "an open-interface document never has Position";
}

// The storage's form: positions instead of paths, identities, the references to sub-units, the
// saved-as-entity mark; and what it writes reads back the same.
TEST_F(OIHWUnitTest, StoredUnitDocumentRoundTrip) {
    OpenIF storageScope(true);
    GUID guid{};
    ASSERT_TRUE(GuidFromString("0a0b0c0d-1111-2222-3333-444455556666", &guid));
    module_->SetHWUnitGuid(guid);
    module_->SetSavedAsEntity(true);
    module_->SetReservedByFunction("Loop check");
    XMLTextWriter writer;
    writer.SetIndent(true);
    ASSERT_EQ(GetHardwareUnit(&storageScope, controller, module_, true, writer), S_OK);
    const std::string stored = writer.GetText();
    EXPECT_NE(stored.find("xmlns=\"TavSourceCodeSchema3_0\" Position=\"1\""), std::string::npos) << stored;
    EXPECT_NE(stored.find("Guid=\"0A0B0C0D-1111-2222-3333-444455556666\""), std::string::npos);
    EXPECT_NE(stored.find("SavedAsEntity=\"1\""), std::string::npos);
    EXPECT_NE(stored.find("<HWUnitRef Position=\"0\""), std::string::npos);
    EXPECT_EQ(stored.find("ReservationState"), std::string::npos);

    XMLTextWriter topWriter;
    ASSERT_EQ(GetHardwareUnit(&storageScope, controller, top_, false, topWriter), S_OK);
    EXPECT_NE(topWriter.GetText().find("Position=\"\""), std::string::npos) << "the top unit has no position";

    module_->SetSavedAsEntity(false);
    module_->SetReservedByFunction("");
    module_->SetHWUnitGuid(GUID{});
    std::u16string messages;
    ASSERT_EQ(Set(module_, stored, messages, storageScope), S_OK) << storageScope.GetMessage();
    XMLTextWriter again;
    again.SetIndent(true);
    ASSERT_EQ(GetHardwareUnit(&storageScope, controller, module_, true, again), S_OK);
    EXPECT_EQ(again.GetText(), stored);
}

TEST_F(OIHWUnitTest, ParameterTextsAreConvertedByTheirType) {
    const struct {
        const char* name;
        const char* value;
        bool applied;
    } cases[] = {
        {"Gain", "7", true},       {"Gain", " 7 ", true},    {"Gain", "7x", false},
        {"Gain", "11", false},     {"Enable", "TRUE", true}, {"Enable", "0", true},
        {"Enable", "yes", false},  {"Mode", " high", true},  {"Mode", "slow", true},
        {"Mode", "Medium", false}, {"Tag", "", true},        {"Nothing", "1", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ApplyHWParameterSetting(*module_, c.name, c.value, false, false, false), c.applied)
            << c.name << "=" << c.value;
    EXPECT_TRUE(ApplyHWParameterSetting(*module_, "Secret", "99", false, false, false))
        << "a hidden parameter is skipped as done";
    EXPECT_TRUE(ApplyHWParameterSetting(*module_, "Fixed", "99", false, false, false))
        << "a constant parameter is skipped as done";
    EXPECT_FALSE(ApplyHWParameterSetting(*module_, "Secret", "99", false, false, true))
        << "allowed, the hidden parameter is checked like any other";
    EXPECT_TRUE(ApplyHWParameterSetting(*module_, "Secret", "99", true, false, true))
        << "the storage never sets a hidden parameter";
}

TEST_F(OIHWUnitTest, FailedParametersAreReportedOnceAfterTheSecondPass) {
    std::u16string messages;
    ASSERT_EQ(Set(module_, Document(Setting("Unknown", "1") + Setting("Gain", "99") + Setting("Gain", "3")),
                  messages, scope),
              S_OK);
    EXPECT_EQ(MessageTexts(messages), "Parameter name Unknown is unknown or has invalid data|"
                                      "Parameter name Gain is unknown or has invalid data");
    EXPECT_NE(Get("C1.1", false, scope).find("Name=\"Gain\" Value=\"3\""), std::string::npos);
}

TEST_F(OIHWUnitTest, UnitDocumentsAreRefusedWithTheirCodes) {
    std::u16string messages = u"untouched";
    EXPECT_EQ(SetHardwareUnit(&scope, module_, CString(Document("").c_str()), nullptr), E_INVALIDARG);
    EXPECT_EQ(scope.GetMessage(), Text(kOIMsgNoMessagesArgument));
    struct Case {
        IHWUnit* unit;
        std::string content;
        HRESULT code;
        uint32_t message;
    };
    const Case cases[] = {
        {nullptr, Document(""), OI_E_DOESNTEXIST, kOIMsgNoHWUnit},
        {module_, "<ControllerProperties xmlns=\"TavOpenIFSchema3_0\"/>", OI_E_XML, kOIMsgXmlRoot},
        {module_, Document("", "-Pump"), OI_E_NAME, kOIMsgBadName},
        {module_, Document("", "Pump-"), OI_E_NAME, kOIMsgBadName},
    };
    for (const Case& c : cases) {
        messages = u"untouched";
        EXPECT_EQ(Set(c.unit, c.content, messages, scope), c.code) << c.content;
        EXPECT_EQ(scope.GetMessage(), Text(c.message)) << c.content;
        EXPECT_TRUE(messages.empty()) << c.content;
    }
    EXPECT_EQ(Set(module_, "<HWUnit", messages, scope), OI_E_XML);

    model.accessControl = true;
    model.userAllowed = false;
    EXPECT_EQ(Set(module_, Document(""), messages, scope), E_ACCESSDENIED);
}

TEST_F(OIHWUnitTest, UnitLookupsAreRefusedWithTheirCodes) {
    XMLTextWriter writer;
    EXPECT_EQ(GetHardwareUnit(&scope, "C1.x", false, writer), OI_E_PATH);
    EXPECT_EQ(scope.GetMessage(), Text(kOIMsgBadPath));
    EXPECT_EQ(GetHardwareUnit(&scope, "C9.1", false, writer), OI_E_DOESNTEXIST);
    EXPECT_EQ(scope.GetMessage(), Text(kOIMsgNoController));
    EXPECT_EQ(GetHardwareUnit(&scope, "C1.5", false, writer), OI_E_DOESNTEXIST);
    EXPECT_EQ(scope.GetMessage(), Text(kOIMsgNoHWUnit));
    module_->SetUnitKind(2);
    EXPECT_EQ(GetHardwareUnit(&scope, "C1.1", false, writer), E_ACCESSDENIED);
    CString expected;
    AppendMessageTexts(kOIMsgHWUnitNoAccess, "C1.1", kOIMsgHWUnitNoAccessAfter, expected);
    EXPECT_EQ(scope.GetMessage(), expected);
    EXPECT_TRUE(writer.GetText().empty());
}

TEST_F(OIHWUnitTest, TypeIdIsTheNumberOrElseTheGuid) {
    EXPECT_EQ(GetHWTypeIdText(*module_), "167772161");
    TypeSpec byGuid;
    GUID guid{};
    ASSERT_TRUE(GuidFromString("0a0b0c0d-1111-2222-3333-444455556666", &guid));
    byGuid.guidIdentifier = guid;
    IHWUnit* unit = Configuration(Type(byGuid))->GetTopHWUnit();
    EXPECT_EQ(GetHWTypeIdText(*unit), "0A0B0C0D-1111-2222-3333-444455556666");
}

// The hardware questions of the older look-ups answered by the model: a swap moves the units and
// their connections.
TEST_F(OIHWUnitTest, TheModelAnswersTheHardwareLookups) {
    RegisterOIModelHardware();
    OIHardwareModel& hardware = GetOIHardwareModel();
    ASSERT_TRUE(top_->AddHWUnit(2, moduleType, 2));
    IHWUnit* second = top_->FindChildAtPosition(2);
    second->SetInstanceName("Second");
    EXPECT_EQ(hardware.FindHWUnitByPath("C1.2"), CCO_HWUnit::From(second));
    EXPECT_EQ(ResolveHWPathNamesToPositions("C1.Second.0"), "C1.2.0");
    std::u16string messages;
    ASSERT_EQ(Set(module_, Document("", "", Channel("IX1.1", "Start", "App1.StartCmd")), messages, scope),
              S_OK);
    // The controller's entry of the connection lists, as the model links it when a controller loads.
    controller->GetHWConfiguration()->SetHWControlSysElement(
        CC_Objects::IHWControlSysList::getInstance()->GetHWControlSysElement("C1"));
    ASSERT_EQ(SwapHardwareUnits(top_, CCO_HWUnit::From(module_), CCO_HWUnit::From(second)), 0);
    EXPECT_EQ(module_->GetPosition(), 2);
    EXPECT_EQ(second->GetPosition(), 1);
    EXPECT_NE(Get("C1.2", false, scope).find("App1.StartCmd"), std::string::npos);
    EXPECT_EQ(Get("C1.1", false, scope).find("App1.StartCmd"), std::string::npos);
    SetOIHardwareModel(nullptr);
}

// Mutated unit documents are read or refused, never more; the unit still writes.
TEST_F(OIHWUnitTest, FuzzedUnitDocumentsAreReadOrRefused) {
    platform::os::testing::MutationFuzzer fuzzer(
        {oitest::ReadTestData("hw_unit.xml"), Document(Setting("Gain", "1"))},
        {"<", ">", "/>", "\"", "&amp;", Setting("Mode", "Low"), Setting("Gain", "-99"), "InstanceName=\"\"",
         "<HWChannels/>", "Value=\"\""});
    size_t read = 0;
    fuzzer.MaxSize(16 * 1024).Budget(std::chrono::seconds(2)).Run([&](std::string_view input) {
        std::u16string messages;
        if (SetHardwareUnit(&scope, module_, CString(std::string(input).c_str()), &messages) == S_OK)
            ++read;
        else
            EXPECT_FALSE(scope.GetMessage().IsEmpty());
        XMLTextWriter writer;
        EXPECT_EQ(GetHardwareUnit(&scope, controller, module_, true, writer), S_OK);
    });
    EXPECT_GT(read, 0u);
}

} // namespace
