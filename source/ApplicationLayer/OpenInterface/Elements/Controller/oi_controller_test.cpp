#include "source/ApplicationLayer/OpenInterface/Elements/Controller/oi_controller.h"

#include "platform/os/fuzz_test_util.h"
#include "runtime/base/guid.h"
#include "runtime/base/list.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Controller/oi_connected_applications.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Hardware/oi_hw_test_util.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts_hardware.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using hw_model_testing::TypeSpec;
using oihw::Body;
using oihw::MessageCount;
using oihw::MessageTexts;
using oitest::Text;

GUID GuidOf(const char* text) {
    GUID guid{};
    EXPECT_TRUE(GuidFromString(text, &guid));
    return guid;
}

TEST(OISystemIdentity, FourNumbersUpTo255AndAnOptionalFifth) {
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"10.0.0.1", true},
        {"10.0.0.1:1", true},
        {"255.255.255.255:255", true},
        {"10.0.0", false},
        {"10.0.0.256", false},
        {"10.0.0.x", false},
        {"10.0.0.1:", false},
        {"", false},
        {"10..0.1", false},
        {"10.0.0.1.2", false},
        {"10.0.0.1:1:2", false},
        {"10.0.0.1:256", false},
        {"1.2.3.0004", false},
        {" 1.2.3.4", false},
        {"1:2.3.4", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidSystemIdentity(c.text), c.valid) << c.text;
}

class OIControllerTest : public oihw::OIHardwareTest {
protected:
    void SetUp() override {
        OIHardwareTest::SetUp();
        previous = CurrentProject;
        project = new Project("Plant", "Plant");
        CurrentProject = project;
        controller = NamedController("C1");
    }
    void TearDown() override {
        OIHardwareTest::TearDown();
        CurrentProject = previous;
        delete project;
    }

    ApplicationUnit* AddApplication(const char* name, const char* guid) {
        auto* application = new ApplicationUnit(name, "Apps");
        application->SetIdentityGUID(GuidOf(guid));
        project->InsertApplication(application);
        return application;
    }

    // A hardware configuration whose controller type is the identity given.
    void GiveHardware(uint32_t typeId) {
        TypeSpec top;
        top.code = typeId;
        CCO_HWConfiguration* configuration = Configuration(Type(top), controller);
        configuration->SetControllerTypeId(typeId);
    }

    std::string Properties() {
        XMLTextWriter writer;
        writer.SetIndent(true);
        EXPECT_EQ(GetControllerProperties(&scope, "C1", writer), S_OK);
        return Body(writer);
    }

    std::string Connected(OpenIF& on) {
        XMLTextWriter writer;
        writer.SetIndent(true);
        EXPECT_EQ(GetConnectedApplications(&on, "C1", writer), S_OK);
        return writer.GetText();
    }

    OpenIF scope{false};
    Project* project = nullptr;
    Project* previous = nullptr;
    ControlSystem* controller = nullptr;
};

TEST_F(OIControllerTest, SimulationFollowsThePropertiesWhereTheHardwareCanSimulate) {
    GiveHardware(0x0F100000);
    EXPECT_EQ(Properties(), "<ControllerProperties xmlns=\"TavOpenIFSchema3_0\" HWSimulation=\"0\"/>\r\n");
    const HRESULT result = SetControllerProperties(
        &scope, controller, "<ControllerProperties xmlns=\"TavOpenIFSchema3_0\" HWSimulation=\"1\"/>");
    // The top unit may refuse to simulate; then the configuration's flag is back where it was.
    if (result == S_OK) {
        EXPECT_TRUE(controller->GetHWConfiguration()->GetSimulationFlag());
        EXPECT_EQ(Properties(),
                  "<ControllerProperties xmlns=\"TavOpenIFSchema3_0\" HWSimulation=\"1\"/>\r\n");
        EXPECT_EQ(SetControllerProperties(
                      &scope, controller,
                      "<ControllerProperties xmlns=\"TavOpenIFSchema3_0\" HWSimulation=\"yes\"/>"),
                  S_OK);
        EXPECT_FALSE(controller->GetHWConfiguration()->GetSimulationFlag()) << "yes is no boolean text";
    } else {
        EXPECT_EQ(result, OI_E_NOTSUPPORTED);
        EXPECT_EQ(scope.GetMessage(), Text(kOIMsgBadSettingValue));
        EXPECT_FALSE(controller->GetHWConfiguration()->GetSimulationFlag());
    }
    EXPECT_EQ(scope.GetUnitInWork(), controller);
}

TEST_F(OIControllerTest, OtherHardwareIgnoresTheSimulationSwitch) {
    GiveHardware(0x0A000001);
    EXPECT_EQ(
        SetControllerProperties(&scope, controller,
                                "<ControllerProperties xmlns=\"TavOpenIFSchema3_0\" HWSimulation=\"1\"/>"),
        S_OK);
    EXPECT_FALSE(controller->GetHWConfiguration()->GetSimulationFlag());
}

TEST_F(OIControllerTest, PropertiesAreRefusedWithTheirCodes) {
    GiveHardware(0x0F100000);
    EXPECT_EQ(
        SetControllerProperties(&scope, nullptr, "<ControllerProperties xmlns=\"TavOpenIFSchema3_0\"/>"),
        OI_E_DOESNTEXIST);
    EXPECT_EQ(scope.GetMessage(), Text(kOIMsgNoController));
    EXPECT_EQ(
        SetControllerProperties(&scope, controller, "<ConnectedApplications xmlns=\"TavOpenIFSchema3_0\"/>"),
        OI_E_XML);
    EXPECT_EQ(scope.GetMessage(), Text(kOIMsgXmlRoot));
    EXPECT_EQ(SetControllerProperties(&scope, controller, "<ControllerProperties"), OI_E_XML);
    storage.states[controller] = OIReservationState::ReservedByOther;
    EXPECT_EQ(
        SetControllerProperties(&scope, controller, "<ControllerProperties xmlns=\"TavOpenIFSchema3_0\"/>"),
        OI_E_RESERVATION);
    EXPECT_EQ(scope.GetMessage(), Text(kOIMsgNotReserved));
    storage.states[controller] = OIReservationState::NotReserved;
    EXPECT_EQ(
        SetControllerProperties(&scope, controller, "<ControllerProperties xmlns=\"TavOpenIFSchema3_0\"/>"),
        S_OK);
    model.readOnlyIfNotReserved = true;
    EXPECT_EQ(
        SetControllerProperties(&scope, controller, "<ControllerProperties xmlns=\"TavOpenIFSchema3_0\"/>"),
        OI_E_RESERVATION);

    XMLTextWriter writer;
    EXPECT_EQ(GetControllerProperties(&scope, "Nobody", writer), OI_E_DOESNTEXIST);
    EXPECT_EQ(scope.GetMessage(), Text(kOIMsgNoController));
}

TEST_F(OIControllerTest, SystemIdentityIsCheckedAndStored) {
    GiveHardware(0x0F100000);
    EXPECT_EQ(SetSystemIdentity(&scope, controller, "10.0.0.1:1"), S_OK);
    EXPECT_EQ(controller->GetSystemIdentity(), "10.0.0.1:1");
    EXPECT_EQ(SetSystemIdentity(&scope, controller, "10.0.0.256"), E_FAIL);
    EXPECT_EQ(scope.GetMessage(), Text(kOIMsgBadSystemIdentity));
    EXPECT_EQ(controller->GetSystemIdentity(), "10.0.0.1:1");
    EXPECT_EQ(SetSystemIdentity(&scope, nullptr, "10.0.0.2"), OI_E_DOESNTEXIST);

    controller->GetHWConfiguration()->SetControllerTypeId(0x0F800000);
    EXPECT_EQ(SetSystemIdentity(&scope, controller, "10.0.0.2"), OI_E_NOTSUPPORTED);
    EXPECT_EQ(scope.GetMessage(), Text(kOIMsgLoopCheckIdentity));
    EXPECT_EQ(controller->GetSystemIdentity(), "10.0.0.1:1");
}

TEST_F(OIControllerTest, ControllerVersionIsNotOffered) {
    EXPECT_EQ(SetControllerVersion(&scope, "C1", 2, 0, 0), E_NOTIMPL);
    EXPECT_EQ(scope.GetMessage(), Text(kOIMsgNoError));
}

const char kConnectDocument[] =
    "<ConnectedApplications xmlns=\"TavOpenIFSchema3_0\">"
    "<ConnectedApplication Name=\"App1\" MajorVersion=\"7\"/>"
    "<ConnectedApplication Name=\"APP1\"/>"
    "<ConnectedApplication Name=\"Bad Name\"/>"
    "<ConnectedApplication Name=\"COM1\"/>"
    "<ConnectedApplication Name=\"ANameOfTwentyOneChars\"/>"
    "<ConnectedApplication Name=\"Missing\" Guid=\"0a0b0c0d-1111-2222-3333-444455556666\"/>"
    "</ConnectedApplications>";

// Model -> document -> fresh controller -> the same document; the golden document shows the
// connection to an application the project lacks, unresolved with its GUID.
TEST_F(OIControllerTest, ConnectedApplicationsRoundTrip) {
    AddApplication("App1", "11111111-2222-3333-4444-555555555555");
    AddApplication("Other", "66666666-2222-3333-4444-555555555555");
    controller->ConnectApplication(project->GetApplication("Other"));
    scope.SetUseGuids(true);

    std::u16string messages;
    ASSERT_EQ(SetConnectedApplications(&scope, controller, kConnectDocument, &messages), S_OK)
        << scope.GetMessage();
    EXPECT_EQ(MessageTexts(messages),
              "APP1 is not a unique Application name and version, name is discarded|"
              "Bad Name is not a valid Application name or version, name is discarded|"
              "COM1 is not a valid Application name or version, name is discarded|"
              "ANameOfTwentyOneChars is not a valid Application name or version, name is discarded");
    EXPECT_EQ(project->GetApplication("Other")->FindTargetSystemRef("C1", controller->GetVersion()), nullptr)
        << "the old connection went with its back reference";

    const std::string golden = oitest::ReadTestData("connected_applications.xml");
    EXPECT_EQ(Connected(scope), golden);

    ControlSystem* fresh = NamedController("C2");
    ASSERT_EQ(SetConnectedApplications(&scope, fresh, CString(golden.c_str()), &messages), S_OK);
    EXPECT_EQ(MessageCount(messages), 0);
    model.realControllers["C1"] = fresh;
    EXPECT_EQ(Connected(scope), golden);
    FOURef* missing = fresh->FindApplicationRefByName("Missing");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->GetTarget(), nullptr);
    EXPECT_EQ(missing->GetVersion(), CVersion(1, 0, 0));
}

TEST_F(OIControllerTest, ConnectedApplicationsWithoutGuidsAndAnEmptyList) {
    AddApplication("App1", "11111111-2222-3333-4444-555555555555");
    std::u16string messages;
    ASSERT_EQ(SetConnectedApplications(&scope, controller, kConnectDocument, &messages), S_OK);
    const std::string written = Connected(scope);
    EXPECT_EQ(written.find("Guid"), std::string::npos);
    EXPECT_NE(written.find("Name=\"App1\" MajorVersion=\"1\""), std::string::npos)
        << "the version is the application's, not the document's";
    EXPECT_NE(written.find("Name=\"Missing\""), std::string::npos);

    ASSERT_EQ(SetConnectedApplications(&scope, controller,
                                       "<ConnectedApplications xmlns=\"TavOpenIFSchema3_0\"/>", &messages),
              S_OK);
    EXPECT_EQ(controller->FirstApplicationRef(), nullptr);
}

TEST_F(OIControllerTest, TheListStampIsReadOnlyWithSaveDates) {
    std::u16string messages;
    const std::string document = "<ConnectedApplications xmlns=\"TavOpenIFSchema3_0\" "
                                 "ApplicationListTS=\"2020-01-02-03:04:05.006\"/>";
    ASSERT_EQ(SetConnectedApplications(&scope, controller, CString(document.c_str()), &messages), S_OK);
    EXPECT_NE(controller->GetStoredApplicationListStamp().Time, 3 * 3600000 + 4 * 60000 + 5006);
    OpenIF storageScope(true);
    std::string stored = document;
    stored.replace(stored.find("TavOpenIF"), 18, "TavSourceCodeSchema3_0");
    ASSERT_EQ(SetConnectedApplications(&storageScope, controller, CString(stored.c_str()), &messages), S_OK)
        << storageScope.GetMessage();
    EXPECT_EQ(controller->GetStoredApplicationListStamp().Time, 3 * 3600000 + 4 * 60000 + 5006);
    const std::string written = Connected(storageScope);
    EXPECT_NE(written.find("ApplicationListTS=\"2020-01-02-03:04:05.006\""), std::string::npos) << written;
}

TEST_F(OIControllerTest, ConnectedApplicationsAreRefusedWithTheirCodes) {
    std::u16string messages;
    EXPECT_EQ(SetConnectedApplications(&scope, controller, kConnectDocument, nullptr), E_INVALIDARG);
    EXPECT_EQ(scope.GetMessage(), Text(kOIMsgNoMessagesArgument));
    EXPECT_EQ(SetConnectedApplications(&scope, nullptr, kConnectDocument, &messages), OI_E_DOESNTEXIST);
    EXPECT_EQ(SetConnectedApplications(&scope, controller,
                                       "<ControllerProperties xmlns=\"TavOpenIFSchema3_0\"/>", &messages),
              OI_E_XML);
    EXPECT_EQ(SetConnectedApplications(&scope, controller, "<ConnectedApplications>", &messages), OI_E_XML);
    XMLTextWriter writer;
    EXPECT_EQ(GetConnectedApplications(&scope, "Nobody", writer), OI_E_DOESNTEXIST);
}

// Mutated documents are read or refused, never more; what was read writes again.
TEST_F(OIControllerTest, FuzzedConnectedApplicationsAreReadOrRefused) {
    AddApplication("App1", "11111111-2222-3333-4444-555555555555");
    scope.SetUseGuids(true);
    platform::os::testing::MutationFuzzer fuzzer(
        {kConnectDocument}, {"<", ">", "/>", "\"", "&amp;", "<ConnectedApplication Name=\"App2\"/>",
                             "Guid=\"\"", "ApplicationListTS=\"2020-01-02-03:04:05.006\"", "Name=\"\""});
    size_t read = 0;
    fuzzer.MaxSize(16 * 1024).Budget(std::chrono::seconds(2)).Run([&](std::string_view input) {
        std::u16string messages;
        if (SetConnectedApplications(&scope, controller, CString(std::string(input).c_str()), &messages) ==
            S_OK) {
            ++read;
            EXPECT_FALSE(Connected(scope).empty());
        } else {
            EXPECT_FALSE(scope.GetMessage().IsEmpty());
        }
    });
    EXPECT_GT(read, 0u);
}

} // namespace
