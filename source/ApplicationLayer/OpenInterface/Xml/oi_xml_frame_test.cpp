#include "source/ApplicationLayer/OpenInterface/Xml/oi_xml_frame.h"

#include "platform/os/fuzz_test_util.h"
#include "platform/xml/xml.h"
#include "runtime/base/cstring.h"
#include "runtime/system/xml/xml_schema_handler.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_project_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_storage_services.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_module.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_schema_set.h"
#include "source/ApplicationLayer/OpenInterface/oi_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

namespace px = platform::xml;

namespace {

using oitest::OITest;
using oitest::Text;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Golden(const char* name) {
    return ReadFile(std::string(TAVRIN_TESTDATA_DIR) + "/" + name);
}

int CountComments(const px::Node& node) {
    int count = node.Type() == px::NodeType::Comment ? 1 : 0;
    for (px::Node child = node.FirstChild(); child; child = child.NextSibling())
        count += CountComments(child);
    return count;
}

class OIXmlFrameTest : public OITest {};

TEST(OIXmlFrame, HeaderEscapingAndBatchObjectTexts) {
    EXPECT_STREQ(GetXmlHeader(), "<?xml version=\"1.0\" encoding=\"UTF-16\"?>");

    CString text = "a<b&c>d\"e'f&amp;";
    EXPECT_EQ(EscapeXmlText(text), "a&lt;b&amp;c&gt;d&quot;e&apos;f&amp;amp;");
    CString plain = "no entities";
    EXPECT_EQ(EscapeXmlText(plain), "no entities");

    const char* const names[] = {"",
                                 "Unit",
                                 "EquipmentModule2",
                                 "EquipmentModuleShared",
                                 "Phase",
                                 "CoreUnit",
                                 "CoreEquipmentModule2",
                                 "CoreEquipmentModuleShared",
                                 "CorePhase",
                                 "Parameter",
                                 "Attribute",
                                 ""};
    for (int kind = 0; kind <= 11; ++kind)
        EXPECT_STREQ(GetBatchObjectKindName(kind), names[kind]) << kind;
    EXPECT_STREQ(GetBatchObjectKindName(-1), "");
}

// The frame of every output document: header line, namespace on the root only, two blanks per level,
// CR LF, empty elements closed with "/>", attribute values escaped.
TEST_F(OIXmlFrameTest, OutputDocumentsHaveTheFrameOfTheGoldenDocument) {
    auto write = [](OpenIF* scope) {
        OIComponent component(scope);
        XMLTextWriter writer;
        writer.SetIndent(true);
        StartOIDocumentElement(writer, component, "Probe");
        writer.AddAttribute("Name", "<Tank & \"Pump\">");
        writer.StartElement("Item");
        writer.AddAttribute("Direction", "in");
        writer.StartElement("Item");
        writer.AddAttribute("Direction", "out");
        writer.EndElement();
        writer.EndElement();
        writer.StartElement("Item");
        writer.AddAttribute("Direction", "in_out");
        writer.WriteText("a<b");
        writer.EndElement();
        writer.EndElement();
        return writer.GetText();
    };
    EXPECT_EQ(write(nullptr), Golden("probe_document.xml"));

    OpenIF scope(false);
    EXPECT_EQ(write(&scope), Golden("probe_document.xml"));

    // Without document mode the element goes into the caller's text, without header and namespace.
    scope.SetDocumentMode(false);
    std::string embedded = write(&scope);
    EXPECT_EQ(embedded.find("<?xml"), std::string::npos);
    EXPECT_EQ(embedded.find("xmlns"), std::string::npos);
    EXPECT_EQ(embedded.rfind("<Probe Name=", 0), 0u);

    OpenIF storageScope(true);
    EXPECT_NE(write(&storageScope).find("<Probe xmlns=\"TavSourceCodeSchema3_0\" Name="), std::string::npos);
}

TEST_F(OIXmlFrameTest, AWrittenDocumentReadsBackValid) {
    OpenIF scope(false);
    OIComponent component(&scope);
    px::Node root = component.ParseOpenIFDocument(Golden("probe_document.xml"));
    ASSERT_TRUE(root) << component.GetMessage().GetString();
    std::string name;
    ASSERT_TRUE(root.GetAttribute("Name", name));
    EXPECT_EQ(name, "<Tank & \"Pump\">");
}

TEST_F(OIXmlFrameTest, InputDocumentsLoseTheirCommentsAndGainTheSchemaDefaults) {
    OpenIF scope(false);
    OIComponent component(&scope);
    px::Node root = component.ParseOpenIFDocument(
        "<!-- before --><Probe xmlns=\"TavOpenIFSchema3_0\" Name=\"P\"><!-- inside -->"
        "<Item Direction=\"in\"><!-- deeper --><Item Direction=\"out\">x<!-- in text -->y</Item></Item>"
        "<Item Direction=\"out\" AccessLevel=\"Read Only\"/></Probe><!-- after -->");
    ASSERT_TRUE(root) << component.GetMessage().GetString();
    EXPECT_EQ(component.GetResult(), S_OK);
    EXPECT_EQ(CountComments(root), 0);
    EXPECT_EQ(root.Name(), "Probe");

    px::Node first = root.FirstChild();
    std::string value;
    ASSERT_TRUE(first.GetAttribute("AccessLevel", value));
    EXPECT_EQ(value, "");
    EXPECT_FALSE(first.IsAttributeSpecified("AccessLevel"));
    ASSERT_TRUE(first.NextSibling().GetAttribute("AccessLevel", value));
    EXPECT_EQ(value, "Read Only");
    ASSERT_TRUE(root.GetAttribute("EncPassword", value));
    EXPECT_FALSE(root.IsAttributeSpecified("EncPassword"));

    // Readers select with the prefix tav bound to the component's namespace.
    EXPECT_EQ(root.SelectNodes("./tav:Item").Length(), 2);
    EXPECT_TRUE(root.SelectSingleNode("./tav:Item/tav:Item[@Direction='out']"));

    // A second document on the same component: the first document's nodes stay usable.
    px::Node again = component.ParseOpenIFDocument("<Probe xmlns=\"TavOpenIFSchema3_0\" Name=\"Q\"/>");
    ASSERT_TRUE(again);
    ASSERT_TRUE(again.GetAttribute("Name", value));
    EXPECT_EQ(value, "Q");
    ASSERT_TRUE(root.GetAttribute("Name", value));
    EXPECT_EQ(value, "P");
}

TEST_F(OIXmlFrameTest, BadInputDocumentsAreRefusedWithTheParsersReason) {
    struct Case {
        const char* what;
        const char* text;
        uint32_t message;
        const char* reasonPart; // a part of the parser's reason after the message, or null
    };
    const Case cases[] = {
        {"enumeration value outside the list",
         "<Probe xmlns=\"TavOpenIFSchema3_0\" Name=\"P\"><Item Direction=\"up\"/></Probe>", kOIMsgXmlLoad,
         "Direction"},
        {"required attribute missing", "<Probe xmlns=\"TavOpenIFSchema3_0\"/>", kOIMsgXmlLoad, "Name"},
        {"unknown element", "<Probe xmlns=\"TavOpenIFSchema3_0\" Name=\"P\"><Other/></Probe>", kOIMsgXmlLoad,
         "Other"},
        {"not well formed", "<Probe xmlns=\"TavOpenIFSchema3_0\" Name=\"P\">", kOIMsgXmlLoad, nullptr},
        {"empty text", "", kOIMsgXmlLoad, nullptr},
        {"no namespace", "<Probe Name=\"P\"/>", kOIMsgXmlNamespace, nullptr},
        {"the storage's namespace, valid there", "<Probe xmlns=\"TavSourceCodeSchema3_0\" Name=\"P\"/>",
         kOIMsgXmlNamespace, nullptr},
        {"a namespace of no schema", "<Probe xmlns=\"urn:other\" Name=\"P\"/>", kOIMsgXmlNamespace, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenIF scope(false);
        OIComponent component(&scope);
        EXPECT_FALSE(component.ParseOpenIFDocument(c.text));
        EXPECT_EQ(component.GetResult(), OI_E_XML);
        const CString& message = component.GetMessage();
        if (c.message == kOIMsgXmlLoad) {
            EXPECT_EQ(message.Left(Text(kOIMsgXmlLoad).GetLength()), Text(kOIMsgXmlLoad));
            EXPECT_GT(message.GetLength(), Text(kOIMsgXmlLoad).GetLength());
        } else {
            EXPECT_EQ(message, Text(c.message));
        }
        if (c.reasonPart != nullptr) {
            EXPECT_GE(message.Find(c.reasonPart), 0) << message.GetString();
        }
    }
}

TEST_F(OIXmlFrameTest, TheStoragesFormReadsItsOwnNamespace) {
    OpenIF scope(true);
    OIComponent component(&scope);
    px::Node root = component.ParseOpenIFDocument("<Probe xmlns=\"TavSourceCodeSchema3_0\" Name=\"P\">"
                                                  "<Item Direction=\"in\"/></Probe>");
    ASSERT_TRUE(root) << component.GetMessage().GetString();
    EXPECT_TRUE(root.SelectSingleNode("./tav:Item"));
    EXPECT_FALSE(component.ParseOpenIFDocument("<Probe xmlns=\"TavOpenIFSchema3_0\" Name=\"P\"/>"));
    EXPECT_EQ(component.GetMessage(), Text(kOIMsgXmlNamespace));
    // The storage's schema validates too.
    EXPECT_FALSE(component.ParseOpenIFDocument("<Probe xmlns=\"TavSourceCodeSchema3_0\"/>"));
    EXPECT_GE(component.GetMessage().Find("Name"), 0);
}

TEST_F(OIXmlFrameTest, TheCarriedSchemaCompilesAndIsRegisteredAtStartUp) {
    ASSERT_NE(kOISchemaTexts[0].text, nullptr);
    EXPECT_EQ(kOISchemaTexts[0].resourceId, kOpenIFSchemaResource);
    EXPECT_STREQ(kOISchemaTexts[0].namespaceUri, kOpenIFNamespace);
    EXPECT_EQ(kOISchemaTexts[0].text,
              ReadFile(std::string(TAVRIN_OI_SCHEMA_DIR) + "/TavOpenIFSchema3_0.xsd"));

    px::Document schema;
    ASSERT_TRUE(schema.LoadXml(kOISchemaTexts[0].text)) << schema.LastError().reason;
    px::SchemaCache cache;
    std::string error;
    EXPECT_TRUE(cache.Add(kOpenIFNamespace, schema, &error)) << error;

    SetOptimizeRefresh(true);
    InitXmlParserCheck();
    EXPECT_FALSE(IsOptimizeRefresh());
    auto schemas = XMLSchemaHandler::Instance().GetSchemaCache();
    ASSERT_NE(schemas, nullptr);
    EXPECT_TRUE(schemas->Has(kOpenIFNamespace));
    // The carried schema alone knows no test element.
    OpenIF scope(false);
    OIComponent component(&scope);
    EXPECT_FALSE(component.ParseOpenIFDocument("<Probe xmlns=\"TavOpenIFSchema3_0\" Name=\"P\"/>"));
    oitest::RegisterTestSchemas();
    // The real model and storage it registered are not for the tests that follow.
    SetOIProjectModel(nullptr);
    SetOIStorageServices(nullptr);
}

// Mutated input documents: each is refused with OI_E_XML or read, never more.
TEST_F(OIXmlFrameTest, FuzzedInputDocumentsAreReadOrRefused) {
    platform::os::testing::MutationFuzzer fuzzer(
        {Golden("probe_document.xml"),
         "<Probe xmlns=\"TavOpenIFSchema3_0\" Name=\"P\"><!--c--><Item Direction=\"in\" SafetyType=\"Force\">"
         "<Item Direction=\"out\">t&amp;x</Item></Item></Probe>"},
        {"<", ">", "/>", "\"", "&", "&amp;", "<!--", "-->", "<Item Direction=\"in\">", "</Item>",
         "xmlns=\"TavSourceCodeSchema3_0\"", "<![CDATA[", "]]>", "<?pi?>", "<!DOCTYPE x [<!ENTITY e \"v\">]>",
         "&e;", "Direction=\"up\""});
    OpenIF scope(false);
    size_t read = 0;
    size_t runs = fuzzer.MaxSize(64 * 1024).Budget(std::chrono::seconds(2)).Run([&](std::string_view input) {
        OIComponent component(&scope);
        px::Node root = component.ParseOpenIFDocument(CString(std::string(input)));
        if (root) {
            ++read;
            EXPECT_EQ(component.GetResult(), S_OK);
            EXPECT_EQ(CountComments(root), 0);
            EXPECT_EQ(root.NamespaceUri(), kOpenIFNamespace);
        } else {
            EXPECT_EQ(component.GetResult(), OI_E_XML);
            EXPECT_FALSE(component.GetMessage().IsEmpty());
        }
    });
    EXPECT_GT(runs, 2u);
    EXPECT_GT(read, 0u);
}

} // namespace
