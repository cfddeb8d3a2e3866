#include "runtime/system/xml/xml_utility.h"

#include "runtime/system/files/file_test_util.h"
#include "runtime/system/xml/xml_schema_handler.h"
#include "runtime/system/xml/xml_text_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using system_test::TestData;

// The default folder holds "crccheck.txt"; each test starts without one (checks on).
class XMLUtilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ =
            fs::temp_directory_path() / ("xml_utility_test_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        setenv("BL_DEF_DIR", folder_.c_str(), 1);
        setenv("ProjectFolder", folder_.c_str(), 1);
    }
    void TearDown() override {
        fs::remove_all(folder_);
        unsetenv("BL_DEF_DIR");
        unsetenv("ProjectFolder");
    }
    void SwitchFile(const std::string& content) {
        std::ofstream(folder_ / "crccheck.txt", std::ios::binary) << content;
    }

    fs::path folder_;
};

const std::string kPlantNs = "urn:tavrin:test:plant";
const char kPlantSchema[] = R"(<?xml version="1.0"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns="urn:tavrin:test:plant"
           targetNamespace="urn:tavrin:test:plant" elementFormDefault="qualified">
  <xs:element name="Plant"><xs:complexType><xs:sequence>
    <xs:element name="Unit" maxOccurs="unbounded"><xs:complexType>
      <xs:attribute name="Name" type="xs:string" use="required"/>
    </xs:complexType></xs:element>
  </xs:sequence></xs:complexType></xs:element>
</xs:schema>)";
const char kBrokenSchema[] = "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"";

} // namespace

TEST_F(XMLUtilityTest, VerifiesTheWritersCheckSum) {
    XMLUtility reader;
    EXPECT_FALSE(XMLUtility::CheckSumsOff());
    const std::string good = TestData("writer_checksum.xml");
    int32_t stored = -1;
    EXPECT_TRUE(VerifyCheckSum(std::string_view(good), &stored));
    EXPECT_EQ(stored, 12310);

    auto changed = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    struct Case {
        const char* name;
        std::string text;
        bool passes;
    };
    const Case cases[] = {
        {"a character before the element", changed("x&lt;y", "x&lt;z"), false},
        {"an indentation blank", changed("  <Note>", " <Note>"), false},
        {"a line end", changed("<Doc BuildVersion=\"1.0\">\r\n", "<Doc BuildVersion=\"1.0\">\n"), false},
        {"the stored digits", changed("12310", "12311"), false},
        {"a leading zero", changed("12310", "012310"), false},
        {"text after the element", changed("</Doc>", "</Dox>"), true},
        {"the UTF-16 form", good, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(VerifyCheckSum(std::string_view(c.text), nullptr), c.passes);
        std::string log = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(log.find("CRC check failed when reading source") != std::string::npos, !c.passes) << log;
    }
    XMLTextWriter copy(std::u16string(good.begin(), good.end()));
    EXPECT_TRUE(VerifyCheckSum(copy.GetBSTR(), nullptr));
}

TEST_F(XMLUtilityTest, DocumentsBeforeCheckSumsAndWithoutOne) {
    XMLUtility reader;
    EXPECT_TRUE(VerifyCheckSum(std::string_view("<Doc A=\"1\"/>"), nullptr));
    EXPECT_TRUE(VerifyCheckSum(std::string_view(""), nullptr));
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(VerifyCheckSum(std::string_view("<Doc BuildVersion=\"2\"/>"), nullptr));
    EXPECT_FALSE(VerifyCheckSum(std::string_view("<Doc BuildVersion=\"2\"><CheckSum"), nullptr));
    // A mismatch of a document that records its code page tells both code pages.
    int32_t stored = 0;
    EXPECT_FALSE(VerifyCheckSum(
        std::string_view("<D BuildVersion=\"2\" CodePage=\"1250\"><CheckSum Value=\"7\"/></D>"), &stored));
    std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(stored, 7);
    EXPECT_NE(log.find("\nXML code page: 1250\nSystem code page: 1252\n"), std::string::npos) << log;
}

// The switch is process-wide and only ever turns the checks on, so the scenario runs in a freshly
// started copy of this executable: earlier tests here have already switched them on.
TEST_F(XMLUtilityTest, TheSwitchFileTurnsChecksOffUntilTheyAreOn) {
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto scenario = [this]() -> int {
        const std::string bad = "<Doc BuildVersion=\"1\"><CheckSum Value=\"1\"/></Doc>";
        SwitchFile("false");
        XMLUtility first;
        if (!XMLUtility::CheckSumsOff() || !VerifyCheckSum(std::string_view(bad), nullptr))
            return 1;

        SwitchFile("true\r\n"); // not exactly "true": still off, and read again by every construction
        XMLUtility second;
        if (!XMLUtility::CheckSumsOff())
            return 2;

        SwitchFile("true");
        XMLUtility third;
        if (XMLUtility::CheckSumsOff() || VerifyCheckSum(std::string_view(bad), nullptr))
            return 3;

        SwitchFile("false"); // once on, the checks stay on
        XMLUtility fourth;
        return XMLUtility::CheckSumsOff() ? 4 : 0;
    };
    EXPECT_EXIT(std::_Exit(scenario()), ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

TEST_F(XMLUtilityTest, VerificationWithoutAReaderStillReadsTheSwitch) {
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(
        VerifyCheckSum(std::string_view("<Doc BuildVersion=\"1\"><CheckSum Value=\"1\"/></Doc>"), nullptr));
    ::testing::internal::GetCapturedStdout();
}

TEST_F(XMLUtilityTest, LoadsWithoutCommentsAndReportsBadText) {
    XMLUtility reader;
    EXPECT_EQ(reader.GetErrorCode(), S_OK);
    XMLNode root = reader.LoadXML(std::u16string(u"<R><!--a--><B x=\"1\"><!--b--><C/></B><!--c--></R>"));
    ASSERT_TRUE(root);
    EXPECT_EQ(root.Xml(), "<R><B x=\"1\"><C/></B></R>");

    XMLNode none = reader.LoadXML(std::string_view("<R><B></R>"));
    EXPECT_FALSE(none);
    EXPECT_EQ(reader.GetErrorCode(), kXmlUtilityError);
    EXPECT_EQ(reader.GetErrorText().Find("The XML document could not be loaded: "), 0);
    EXPECT_GT(reader.GetErrorText().GetLength(), 40);
}

TEST_F(XMLUtilityTest, NamespaceReadersValidateAgainstRegisteredSchemas) {
    XMLUtility unbound(kPlantNs);
    EXPECT_EQ(unbound.GetErrorCode(), kXmlUtilityError);
    EXPECT_EQ(unbound.GetDocument(), nullptr);
    EXPECT_FALSE(unbound.LoadXML(std::string_view("<Plant/>")));

    RegisterResourceData("XML_SCHEMA", 701, kPlantSchema, sizeof kPlantSchema - 1);
    RegisterResourceData("XML_SCHEMA", 702, kBrokenSchema, sizeof kBrokenSchema - 1);
    ::testing::internal::CaptureStdout();
    XMLSchemaHandler::Instance().AddSchema(kPlantNs, 701);
    XMLSchemaHandler::Instance().AddSchema("urn:none", 999);
    XMLSchemaHandler::Instance().AddSchema("urn:broken", 702);
    XMLSchemaHandler::Instance().AddSchema("urn:other", 701);
    std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Failed to load resource 999 while creating XML Schema 'urn:none'."),
              std::string::npos);
    EXPECT_NE(log.find("Failed to load XML Schema while creating XML Schema 'urn:broken'. Error message: "),
              std::string::npos);
    EXPECT_NE(log.find("Failed to add XML Schema 'urn:other' to XML Schema collection. Error code: 80004005"),
              std::string::npos)
        << log;

    XMLUtility reader(kPlantNs);
    ASSERT_EQ(reader.GetErrorCode(), S_OK);
    XMLNode root =
        reader.LoadXML(std::string_view("<Plant xmlns=\"urn:tavrin:test:plant\"><Unit Name=\"P1\"/>"
                                        "<Unit Name=\"P2\"/></Plant>"));
    ASSERT_TRUE(root);
    XMLNode second = root.SelectSingleNode("./tav:Unit[2]");
    EXPECT_EQ(XMLUtility::GetAttributeValue(second, "Name"), CString("P2"));

    EXPECT_FALSE(reader.LoadXML(std::string_view("<Plant xmlns=\"urn:tavrin:test:plant\"><Unit/></Plant>")));
    EXPECT_NE(reader.GetErrorText().Find("Name"), -1);
    XMLUtility unknown("urn:none");
    EXPECT_EQ(unknown.GetErrorCode(), kXmlUtilityError);
}

TEST_F(XMLUtilityTest, AttributeHelpers) {
    XMLUtility reader;
    XMLNode root = reader.LoadXML(
        std::string_view("<R g=\"{0123ABCD-4567-89ef-abcd-ef0123456789}\" bad=\"x\" n=\"\"/>"));
    ASSERT_TRUE(root);
    CString text;
    EXPECT_TRUE(XMLUtility::TryGetAttribute(root, "n", text));
    EXPECT_EQ(text, CString());
    EXPECT_FALSE(XMLUtility::TryGetAttribute(root, "missing", text));
    EXPECT_FALSE(XMLUtility::TryGetAttribute(XMLNode(), "n", text));
    EXPECT_EQ(XMLUtility::GetAttributeValue(root, "missing"), CString());
    GUID guid{};
    EXPECT_TRUE(XMLUtility::TryGetAttributeGuid(root, "g", guid));
    EXPECT_EQ(XMLUtility::GuidToUpperString(guid), CString("0123ABCD-4567-89EF-ABCD-EF0123456789"));
    EXPECT_FALSE(XMLUtility::TryGetAttributeGuid(root, "bad", guid));
    EXPECT_EQ(guid, GUID_NULL);
    EXPECT_EQ(XMLUtility::GetAttributeGuid(root, "missing"), GUID_NULL);
    EXPECT_EQ(XMLUtility::GetNodeName(root), CString("R"));
    EXPECT_EQ(XMLUtility::GetNodeName(XMLNode()), CString());
    EXPECT_TRUE(XMLUtility::GetAttributeName(root, 1, text));
    EXPECT_EQ(text, CString("bad"));
    EXPECT_FALSE(XMLUtility::GetAttributeName(root, 3, text));
}

TEST(XMLUtilityConversions, TextsToValues) {
    bool flag = true;
    EXPECT_TRUE(XMLUtility::StringToBool("0", flag));
    EXPECT_FALSE(flag);
    EXPECT_TRUE(XMLUtility::StringToBool("true", flag));
    EXPECT_TRUE(flag);
    flag = false;
    EXPECT_FALSE(XMLUtility::StringToBool("TRUE", flag));
    EXPECT_FALSE(flag);

    struct IntCase {
        const char* text;
        bool ok;
        int32_t value;
    };
    const IntCase ints[] = {{"12", true, 12},         {"", true, 0},
                            {"12a", false, 0},        {" -7", true, -7},
                            {"2147483648", false, 0}, {"-2147483648", true, INT32_MIN},
                            {"1 ", false, 0}};
    for (const IntCase& c : ints) {
        int32_t value = 0;
        EXPECT_EQ(XMLUtility::StringToInt(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    uint32_t u = 0;
    EXPECT_TRUE(XMLUtility::StringToUInt("4294967295", u));
    EXPECT_EQ(u, 4294967295u);
    EXPECT_FALSE(XMLUtility::StringToUInt("4294967296", u));

    GUID guid{};
    EXPECT_TRUE(XMLUtility::TryStringToGuid(" {0123abcd-4567-89ef-abcd-ef0123456789}\r\n", guid));
    EXPECT_EQ(guid.Data1, 0x0123abcdu);
    EXPECT_TRUE(XMLUtility::TryStringToGuid("", guid));
    EXPECT_EQ(guid, GUID_NULL);
    EXPECT_FALSE(XMLUtility::TryStringToGuid("no guid", guid));
    EXPECT_EQ(XMLUtility::StringToGuid("no guid"), GUID_NULL);
    EXPECT_EQ(XMLUtility::IntToCString(-3), CString("-3"));
    EXPECT_EQ(XMLUtility::UIntToCString(4000000000u), CString("4000000000"));
}

TEST(XMLUtilityConversions, RealsInTheProgramsSyntax) {
    struct RealCase {
        const char* text;
        bool ok;
        double value;
    };
    const RealCase reals[] = {
        {"1.5E3", true, 1500.0}, {"-2.25", true, -2.25}, {"1_000.5", true, 1000.5}, {"2", true, 2.0},
        {"1.5E", false, 0},      {"12a", false, 0},      {"1.0 ", false, 0},        {"1E37", false, 0},
        {"", false, 0},          {"abc", false, 0},
    };
    for (const RealCase& c : reals) {
        double value = -99.0;
        EXPECT_EQ(XMLUtility::StringToDouble(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : -99.0) << c.text; // untouched on failure
    }
    // Longer than any counted string: refused, not cut to a number.
    double value = 0;
    EXPECT_FALSE(XMLUtility::StringToDouble(CString(std::string(70000, '1')), value));

    EXPECT_EQ(XMLUtility::RealToCString(123.456), CString("123.456"));
    EXPECT_EQ(XMLUtility::RealToCString(0.0), CString("0.0"));
    EXPECT_EQ(XMLUtility::RealToCString(1234567.0), CString("1.23457E+06"));
    for (double x : {0.001234, -7.5, 1e-5, 3.25e12}) {
        double back = 0;
        ASSERT_TRUE(XMLUtility::StringToDouble(XMLUtility::RealToCString(x), back)) << x;
        EXPECT_NEAR(back, x, std::fabs(x) * 1e-5) << x;
    }
}

TEST_F(XMLUtilityTest, CheckSumOfADocumentModel) {
    platform::xml::Document document(1252);
    ASSERT_TRUE(document.LoadXml("<CV CodePage=\"1252\"><A x=\"\xe9\"/></CV>"));
    uint32_t value = 0;
    WriteDocumentCheckSum(document, &value);
    EXPECT_EQ(value, 40487u);
    EXPECT_EQ(document.Xml(), TestData("document_checksum.xml"));

    platform::xml::Document stored(1252);
    ASSERT_TRUE(stored.LoadXml(TestData("document_checksum.xml")));
    ReadDocumentCheckSum(stored, &value);
    EXPECT_EQ(value, 40487u);
    stored.DocumentElement().FirstChild().SetAttribute("x", "changed");
    ReadDocumentCheckSum(stored, &value);
    EXPECT_EQ(value, 0u);
    // Still one CheckSum element: the existing last child was used.
    EXPECT_EQ(stored.DocumentElement().SelectNodes("CheckSum").Length(), 1);
}

TEST(XMLUtilityResources, RegisteredBytesAreFoundByTypeAndNumber) {
    static const char bytes[] = "<x/>";
    uint32_t size = 99;
    EXPECT_EQ(LoadResourceData("XSLT", 131, &size), nullptr);
    EXPECT_EQ(size, 0u);
    RegisterResourceData("XSLT", 131, bytes, 4);
    EXPECT_EQ(LoadResourceData("XSLT", 131, &size), bytes);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(LoadResourceData("XML_SCHEMA", 131, &size), nullptr);
}
