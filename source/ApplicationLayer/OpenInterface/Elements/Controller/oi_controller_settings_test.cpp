#include "source/ApplicationLayer/OpenInterface/Elements/Controller/oi_controller_settings.h"

#include "platform/os/fuzz_test_util.h"
#include "platform/xml/xml.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Hardware/oi_hw_test_util.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_storage_translation.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts_hardware.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/refresh_model_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/write_model_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/object_xml_services.h"
#include "source/ApplicationLayer/io_framework/HWDescription/ControllerSettings/ccs_config.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using oitest::Text;

// Standard controller C1 and high-integrity controller C2, neither with settings yet.
class OIControllerSettingsTest : public oihw::OIHardwareTest {
protected:
    void SetUp() override {
        OIHardwareTest::SetUp();
        standard = NamedController("C1");
        safety = NamedController("C2");
        hw_model_testing::TypeSpec top;
        top.code = 0x0F500000;
        Configuration(Type(top), safety)->SetControllerTypeId(0x0F500000);
    }
    void TearDown() override {
        TavSourceCodeStorage::SetWriteModelServices(nullptr);
        TavSourceCodeStorage::SetObjectXmlServices(nullptr);
        TavSourceCodeStorage::SetRefreshModelServices(nullptr);
        OIHardwareTest::TearDown();
    }
    static CCSConfig* Settings(ControlSystem* controller) {
        return static_cast<CCSConfig*>(controller->GetControllerConfigItem());
    }
    static void DropSettings(ControlSystem* controller) {
        CCSConfig* settings = Settings(controller);
        controller->SetControllerConfigItem(nullptr);
        DisposeCCSConfig(&settings);
    }
    std::string Get(const char* name, OpenIF& on) {
        XMLTextWriter writer;
        writer.SetIndent(true);
        EXPECT_EQ(GetControllerSettings(&on, name, writer), S_OK) << on.GetMessage();
        return writer.GetText();
    }
    // The element read in the storage's scope, as the controller document's reader hands it over.
    HRESULT Import(ControlSystem* controller, const std::string& text) {
        platform::xml::Document document;
        EXPECT_TRUE(document.LoadXml(text)) << text;
        return ImportControllerSettings(&storage_, controller, document.DocumentElement());
    }

    OpenIF client{false};
    OpenIF storage_{true};
    ControlSystem* standard = nullptr;
    ControlSystem* safety = nullptr;
};

// Model -> document -> fresh controller -> the same document, and the document is the golden one.
TEST_F(OIControllerSettingsTest, SettingsDocumentRoundTrip) {
    const std::string golden = oitest::ReadTestData("controller_settings.xml");
    ASSERT_EQ(Import(standard, golden), S_OK) << storage_.GetMessage();
    ASSERT_NE(Settings(standard), nullptr);
    EXPECT_EQ(Settings(standard)->FatalOverrunLimit, 6);
    EXPECT_EQ(Get("C1", client), golden) << "the storage keeps the change time it read";

    // A client's change stamps the settings now.
    DropSettings(standard);
    ASSERT_EQ(SetControllerSettings(&client, standard, CString(golden.c_str())), S_OK) << client.GetMessage();
    EXPECT_EQ(client.GetUnitInWork(), standard) << "the controller is saved afterwards";
    EXPECT_NE(Get("C1", client), golden);
    EXPECT_GT(Settings(standard)->ChangeTime.GetChangeTime().Date, 15000);

    // Without settings a controller gives the defaults of its kind.
    const std::string defaults = Get("C2", client);
    EXPECT_NE(defaults.find("<Safety DemandMode=\"2\" FDRT=\"4000\" SafetyWatchdogTimeout=\"2000\" "
                            "SIL3AppStartValUpdInterval=\"86400\"/>"),
              std::string::npos)
        << defaults;
    EXPECT_EQ(Settings(safety), nullptr);
}

TEST_F(OIControllerSettingsTest, TheSafetyElementMustMatchTheControllersKind) {
    const std::string golden = oitest::ReadTestData("controller_settings.xml");
    std::string withSafety = golden;
    const std::string balancing = "<LoadBalancing OverLoadCompensation=\"0\"/>";
    withSafety.replace(withSafety.find(balancing), balancing.size(),
                       "<Safety DemandMode=\"1\" FDRT=\"3000\" SafetyWatchdogTimeout=\"1500\" "
                       "SIL3AppStartValUpdInterval=\"7200\"/>");
    // A high-integrity controller's error types carry the alarm output too.
    for (size_t at = withSafety.find("<Reset "); at != std::string::npos; at = withSafety.find("<Reset ", at + 1))
        withSafety.insert(withSafety.find("/>", at) + 2, "<SystemAlarmOutput High=\"1\"/>");

    EXPECT_EQ(Import(standard, golden), S_OK);
    EXPECT_EQ(Import(standard, withSafety), OI_E_TYPE) << "refused in the storage's form too";
    EXPECT_EQ(storage_.GetMessage(), Text(kOIMsgSafetyKindMismatch));
    EXPECT_EQ(SetControllerSettings(&client, standard, CString(withSafety.c_str())), OI_E_TYPE);
    EXPECT_EQ(Settings(standard)->LoadBalancing, 0) << "the settings stay";

    EXPECT_EQ(Import(safety, withSafety), S_OK) << storage_.GetMessage();
    EXPECT_EQ(Settings(safety)->SIL3AppStartValUpdInterval, 2);
    EXPECT_EQ(SetControllerSettings(&client, safety, CString(golden.c_str())), OI_E_TYPE)
        << "a client must give a high-integrity controller its safety values";
    EXPECT_EQ(Import(safety, golden), OI_E_NOTSUPPORTED)
        << "the storage lets it pass the kind check; the element still has to parse";
}

TEST_F(OIControllerSettingsTest, SettingsAreRefusedWithTheirCodes) {
    const std::string golden = oitest::ReadTestData("controller_settings.xml");
    XMLTextWriter writer;
    EXPECT_EQ(GetControllerSettings(&client, "C9", writer), OI_E_DOESNTEXIST);
    EXPECT_EQ(client.GetMessage(), Text(kOIMsgNoController));
    EXPECT_EQ(SetControllerSettings(&client, nullptr, CString(golden.c_str())), OI_E_DOESNTEXIST);
    EXPECT_EQ(Import(standard, "<Settings OLUStopTime=\"3000\"/>"), OI_E_XML);
    EXPECT_EQ(storage_.GetMessage(), Text(kOIMsgXmlRoot));
    EXPECT_LT(SetControllerSettings(&client, standard, "<CommonControllerSettings/>"), 0)
        << "the schema wants the children";
}

// The storage's controller document carries the element through the registered services.
TEST_F(OIControllerSettingsTest, TheStorageWritesAndReadsTheElement) {
    RegisterOIStorageTranslation();
    TavSourceCodeStorage::ObjectXmlServices& services = TavSourceCodeStorage::GetObjectXmlServices();
    ASSERT_EQ(Import(standard, oitest::ReadTestData("controller_settings.xml")), S_OK);
    XMLTextWriter writer;
    writer.StartDocument();
    writer.StartElement("Controller");
    CString error;
    ASSERT_EQ(services.GetControllerSettings(*standard, writer, error), S_OK) << error.GetString();
    writer.EndElement();
    const std::string text = writer.GetText();
    EXPECT_NE(text.find("<Controller><CommonControllerSettings ChangeTime="), std::string::npos) << text;

    platform::xml::Document document;
    ASSERT_TRUE(document.LoadXml(text));
    DropSettings(standard);
    EXPECT_EQ(services.SetControllerSettings(*standard, XMLNode(), error), S_OK)
        << "no element, nothing read";
    EXPECT_EQ(Settings(standard), nullptr);
    ASSERT_EQ(services.SetControllerSettings(*standard, document.DocumentElement().FirstChild(), error), S_OK)
        << error.GetString();
    ASSERT_NE(Settings(standard), nullptr);
    EXPECT_EQ(Settings(standard)->FatalOverrunLimit, 6);
}

TEST_F(OIControllerSettingsTest, FuzzedSettingsDocumentsAreReadOrRefused) {
    const std::string golden = oitest::ReadTestData("controller_settings.xml");
    ASSERT_EQ(Import(standard, golden), S_OK);
    platform::os::testing::MutationFuzzer fuzzer({golden}, {"Safety", "LoadBalancing", "SystemAlarmOutput",
                                                            "ErrorHandler", "\"true\"", "\"99999999999\""});
    fuzzer.MaxSize(8192).Budget(std::chrono::milliseconds(1200));
    fuzzer.Run([&](std::string_view input) {
        const CCSConfig before = *Settings(standard);
        const HRESULT result = SetControllerSettings(&client, standard, CString(std::string(input).c_str()));
        if (FAILED(result)) {
            EXPECT_EQ(Settings(standard)->FatalOverrunLimit, before.FatalOverrunLimit);
            EXPECT_EQ(Settings(standard)->Items.size(), before.Items.size());
        }
    });
}

} // namespace
