#include "source/ApplicationLayer/OpenInterface/xml_parser_check.h"

#include "platform/xml/xml.h"
#include "runtime/system/logs/message_box.h"
#include "runtime/system/xml/xml_schema_handler.h"
#include "runtime/system/xml/xml_utility.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A stand-in for the open-interface schema, which the object XML translation will ship.
const char kSchema[] = "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                       "targetNamespace=\"TavOpenIFSchema3_0\" elementFormDefault=\"qualified\">"
                       "<xs:element name=\"Project\"/></xs:schema>";

std::string gShown;

TEST(XmlParserCheckTest, AWorkingParserRegistersTheOpenInterfaceSchema) {
    // Without the schema in the program nothing is registered, and nothing is reported.
    testing::internal::CaptureStdout();
    InitXmlParserCheck();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(XMLSchemaHandler::Instance().GetSchemaCache(), nullptr);

    RegisterResourceData("XML_SCHEMA", 700, kSchema, sizeof kSchema - 1);
    gShown.clear();
    SetSystemMessageBox([](const char* text, const char*, MessageBoxIcon, bool) { gShown += text; });
    InitXmlParserCheck();
    SetSystemMessageBox(nullptr);
    EXPECT_EQ(gShown, "");
    auto schemas = XMLSchemaHandler::Instance().GetSchemaCache();
    ASSERT_NE(schemas, nullptr);
    EXPECT_TRUE(schemas->Has("TavOpenIFSchema3_0"));
}

TEST(XmlParserCheckTest, WithoutAParserTheWarningIsShownAndStartUpGoesOn) {
    gShown.clear();
    SetSystemMessageBox([](const char* text, const char*, MessageBoxIcon icon, bool) {
        gShown += text;
        gShown += icon == MessageBoxIcon::Warning ? " (warning)" : " (other)";
    });
    xml_parser_check_detail::SetParserProbe([] { return false; });
    InitXmlParserCheck(); // returns: start-up goes on
    xml_parser_check_detail::SetParserProbe(nullptr);
    SetSystemMessageBox(nullptr);
    EXPECT_EQ(gShown, "MSXML6 is not properly installed (warning)");
}

} // namespace
