#include "source/DataLayer/CtrlObjects/ModApplic/Controllers/control_system_element.h"

#include "runtime/system/xml/xml_text_writer.h"
#include "source/DataLayer/CtrlObjects/ModApplic/project_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class StubParts final : public IControlSystemElementParts {
public:
    StubParts() { SetControlSystemElementParts(this); }
    ~StubParts() override { SetControlSystemElementParts(nullptr); }
    const unsigned char* GetDistributionIdentifier(ControlSystem&) override { return identifier; }
    void WriteConfigurationRecord(XMLTextWriter& writer, ControlSystem&) override {
        writer.StartElement("ControllerConfiguration");
        writer.EndElement();
    }
    void WriteHardwareData(XMLTextWriter& writer, ControlSystem&) override {
        writer.StartElement("HwConfig");
        writer.EndElement();
    }
    void WriteVariableAccess(XMLTextWriter& writer, ControlSystem&) override {
        writer.StartElement("VarAccess");
        writer.EndElement();
    }
    void WriteTaskConfiguration(XMLTextWriter& writer, ControlSystem&) override {
        writer.StartElement("TaskConfiguration");
        writer.EndElement();
    }
    const unsigned char identifier[6] = {5, 'D', '1', '.', '0', '2'};
};

using ControlSystemElement = project_test::ProjectFixture;

TEST_F(ControlSystemElement, TheAttributesComeInTheirOrderBeforeThePartsOfTheController) {
    StubParts parts;
    struct Case {
        const char* runtimeVersion;
        const char* name;
        const char* attributes;
    };
    const Case cases[] = {
        {"", "PLC1", "RtVersion=\"\" DistrVersion=\"D1.02\" Name=\"PLC1\" DownLoadCommPri=\"1\""},
        {"R6.1", "A&B", "RtVersion=\"R6.1\" DistrVersion=\"D1.02\" Name=\"A&amp;B\" DownLoadCommPri=\"1\""},
    };
    for (const Case& c : cases) {
        ControlSystemDomainRecord record;
        record.controller = AddController(c.name);
        record.runtimeVersion[0] = static_cast<unsigned char>(std::strlen(c.runtimeVersion));
        std::memcpy(record.runtimeVersion + 1, c.runtimeVersion, std::strlen(c.runtimeVersion));
        XMLTextWriter writer;
        record.WriteControlSystemElement(writer);
        const std::string text = writer.GetText();
        EXPECT_EQ(
            text,
            std::string("<ControlSystem ") + c.attributes +
                "><ControllerConfiguration/><HwConfig/><VarAccess/><TaskConfiguration/></ControlSystem>")
            << text;
    }
}

} // namespace
