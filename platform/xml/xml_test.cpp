#include "platform/xml/xml.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace px = platform::xml;

namespace {

constexpr uint32_t kCp1252 = 1252;
const std::string kPlantNs = "urn:tavrin:test:plant";

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string TestData(const char* name) {
    return ReadFile(std::string(TAVRIN_TESTDATA_DIR) + "/" + name);
}

std::filesystem::path TempDir() {
    auto dir = std::filesystem::temp_directory_path() /
               ("platform_xml_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

px::Document Load(std::string_view text, uint32_t codePage = kCp1252) {
    px::Document doc(codePage);
    EXPECT_TRUE(doc.LoadXml(text)) << doc.LastError().reason;
    return doc;
}

std::shared_ptr<px::SchemaCache> PlantSchemas() {
    auto cache = std::make_shared<px::SchemaCache>();
    px::Document schema = Load(TestData("plant.xsd"));
    std::string error;
    EXPECT_TRUE(cache->Add(kPlantNs, schema, &error)) << error;
    return cache;
}

} // namespace

TEST(XmlDocument, WalksElementsAttributesAndOtherNodes) {
    px::Document doc = Load("<?xml version=\"1.0\" encoding=\"UTF-16\"?>"
                            "<r xmlns=\"urn:x\" xmlns:q=\"urn:q\" a=\"1\" q:b=\"&lt;2&gt;\">"
                            "<!--note--><c>t&amp;u</c><![CDATA[<raw>]]><?pi data?></r>");
    px::Node root = doc.DocumentElement();
    ASSERT_TRUE(root);
    EXPECT_EQ(root.Name(), "r");
    EXPECT_EQ(root.Type(), px::NodeType::Element);
    EXPECT_EQ(root.Parent().Type(), px::NodeType::Document);
    EXPECT_EQ(doc.AsNode().LastChild(), root);

    std::vector<std::string> names;
    std::string name;
    for (int i = 0; root.AttributeName(i, name); ++i)
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"xmlns", "xmlns:q", "a", "q:b"}));
    EXPECT_EQ(root.AttributeCount(), 4);
    std::string value;
    EXPECT_TRUE(root.GetAttribute("q:b", value));
    EXPECT_EQ(value, "<2>");
    EXPECT_TRUE(root.GetAttribute("xmlns", value));
    EXPECT_EQ(value, "urn:x");
    EXPECT_FALSE(root.GetAttribute("missing", value));

    px::Node comment = root.FirstChild();
    EXPECT_EQ(comment.Type(), px::NodeType::Comment);
    EXPECT_EQ(comment.Name(), "#comment");
    EXPECT_EQ(comment.Value(), "note");
    px::Node c = comment.NextSibling();
    EXPECT_EQ(c.Name(), "c");
    EXPECT_EQ(c.Value(), "");
    EXPECT_EQ(c.Text(), "t&u");
    EXPECT_EQ(c.FirstChild().Name(), "#text");
    px::Node cdata = c.NextSibling();
    EXPECT_EQ(cdata.Type(), px::NodeType::CData);
    EXPECT_EQ(cdata.Value(), "<raw>");
    px::Node pi = root.LastChild();
    EXPECT_EQ(pi.Type(), px::NodeType::ProcessingInstruction);
    EXPECT_EQ(pi.Name(), "pi");
    EXPECT_EQ(pi.PreviousSibling(), cdata);
    EXPECT_FALSE(pi.NextSibling());
    EXPECT_FALSE(px::Node().FirstChild());
    EXPECT_EQ(px::Node().Name(), "");
}

TEST(XmlDocument, TextsStayInTheDocumentCodePage) {
    // 0x80 is the euro sign and 0xE9 e-acute in Windows-1252; the header's UTF-16 is not believed.
    const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-16\"?><P N=\"\x80\xE9\">\xE9&#x4E2D;</P>";
    px::Document doc = Load(text);
    px::Node root = doc.DocumentElement();
    std::string value;
    ASSERT_TRUE(root.GetAttribute("N", value));
    EXPECT_EQ(value, "\x80\xE9");
    // A character the code page lacks reads as "?" but is kept in the serialised text.
    EXPECT_EQ(root.Text(), "\xE9?");
    EXPECT_EQ(doc.Xml(), "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
                         "<P N=\"\x80\xE9\">\xE9&#20013;</P>\n");
    EXPECT_EQ(root.Xml(), "<P N=\"\x80\xE9\">\xE9&#20013;</P>");

    px::Document utf8 = Load("<P N=\"\xE2\x82\xAC\"/>", px::kCodePageUtf8);
    ASSERT_TRUE(utf8.DocumentElement().GetAttribute("N", value));
    EXPECT_EQ(value, "\xE2\x82\xAC");
}

TEST(XmlDocument, BadTextIsRefusedWithReasonAndPlace) {
    struct Case {
        const char* name;
        std::string text;
        int line;
    };
    const Case cases[] = {
        {"truncated", "<a>\n  <b x=\"1\">\n    <c/>\n", 4},
        {"mismatched end tag", "<a>\n<b></c>\n</a>", 2},
        {"empty", "", 1},
        {"two document elements", "<a/>\n<b/>", 2},
        {"unquoted attribute", "<a x=1/>", 1},
        {"undefined entity", "<a>&nope;</a>", 1},
        {"control character", std::string("<a>\x01</a>"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        px::Document doc(kCp1252);
        ASSERT_TRUE(doc.LoadXml("<old/>"));
        px::Node old = doc.DocumentElement();
        EXPECT_FALSE(doc.LoadXml(c.text));
        EXPECT_FALSE(doc.LastError().reason.empty());
        EXPECT_EQ(doc.LastError().line, c.line);
        EXPECT_FALSE(doc.DocumentElement());
        // A node of the earlier tree is still good.
        EXPECT_EQ(old.Name(), "old");
    }
    px::Document doc(kCp1252);
    EXPECT_FALSE(doc.LoadXml("<a>\n<b></c>\n</a>"));
    EXPECT_EQ(doc.LastError().sourceText, "<b></c>");
    EXPECT_GT(doc.LastError().linePosition, 0);
}

TEST(XmlDocument, InvalidBytesInUtf8TextAreRefused) {
    px::Document doc(px::kCodePageUtf8);
    EXPECT_FALSE(doc.LoadXml("<a>\xC3</a>"));
    EXPECT_FALSE(doc.LastError().reason.empty());
}

TEST(XmlDocument, ExternalEntitiesAreNeverRead) {
    auto dir = TempDir();
    std::ofstream(dir / "secret.txt") << "SECRET";
    std::string text =
        "<!DOCTYPE a [<!ENTITY x SYSTEM \"file://" + (dir / "secret.txt").string() + "\">]><a>&x;</a>";
    px::Document doc(kCp1252);
    ASSERT_TRUE(doc.LoadXml(text)) << doc.LastError().reason;
    EXPECT_EQ(doc.DocumentElement().Text().find("SECRET"), std::string::npos);
    EXPECT_EQ(doc.Xml().find("SECRET"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(XmlDocument, WhiteSpaceBetweenElementsIsDroppedUnlessPreserved) {
    const char* text = "<a>\n  <b/>\n  <c> x </c>\n</a>";
    px::Document dropped = Load(text);
    EXPECT_EQ(dropped.DocumentElement().FirstChild().Name(), "b");
    EXPECT_EQ(dropped.DocumentElement().LastChild().Text(), " x ");

    px::Document kept(kCp1252);
    kept.SetPreserveWhiteSpace(true);
    ASSERT_TRUE(kept.LoadXml(text));
    EXPECT_EQ(kept.DocumentElement().FirstChild().Name(), "#text");
}

TEST(XmlSelection, PrefixAddressesTheDocumentNamespace) {
    px::Document doc(kCp1252);
    doc.AddSelectionNamespace("tav", "urn:src");
    ASSERT_TRUE(doc.LoadXml("<R xmlns=\"urn:src\"><Blocks><Tasks n=\"1\"/><Tasks n=\"2\"/></Blocks>"
                            "<Other/></R>"));
    px::Node root = doc.DocumentElement();
    px::Node tasks = root.SelectSingleNode("./tav:Blocks/tav:Tasks");
    ASSERT_TRUE(tasks);
    std::string n;
    EXPECT_TRUE(tasks.GetAttribute("n", n));
    EXPECT_EQ(n, "1");
    // Without the prefix a name means no namespace, as XPath 1.0 has it.
    EXPECT_FALSE(root.SelectSingleNode("./Blocks"));

    px::NodeList all = root.SelectNodes("tav:Blocks/tav:Tasks");
    ASSERT_EQ(all.Length(), 2);
    EXPECT_TRUE(all.Item(1).GetAttribute("n", n));
    EXPECT_EQ(n, "2");
    EXPECT_FALSE(all.Item(2));
    EXPECT_FALSE(all.Item(-1));

    px::NodeList attrs = root.SelectNodes("//@n");
    ASSERT_EQ(attrs.Length(), 2);
    EXPECT_EQ(attrs.Item(0).Type(), px::NodeType::Attribute);
    EXPECT_EQ(attrs.Item(0).Value(), "1");
    EXPECT_EQ(attrs.Item(0).Xml(), "n=\"1\"");

    // A prefix bound after loading works as well; namespace nodes are not handed out.
    doc.AddSelectionNamespace("s", "urn:src");
    EXPECT_TRUE(root.SelectSingleNode("s:Other"));
    EXPECT_EQ(root.SelectNodes("namespace::*").Length(), 0);
}

TEST(XmlSelection, BadExpressionsThrow) {
    px::Document doc = Load("<a><b/></a>");
    px::Node root = doc.DocumentElement();
    EXPECT_THROW(root.SelectSingleNode("./["), px::Error);
    EXPECT_THROW(root.SelectNodes("count(b)"), px::Error);
    EXPECT_THROW(root.SelectSingleNode("x:b"), px::Error); // unbound prefix
    EXPECT_THROW(px::Node().SelectSingleNode("b"), px::Error);
}

TEST(XmlEditing, BuildsRemovesAndMovesNodes) {
    px::Document doc = Load("<R><A/><!--c--><B/></R>");
    px::Node root = doc.DocumentElement();
    px::Node removed = root.RemoveChild(root.FirstChild().NextSibling());
    EXPECT_EQ(removed.Name(), "#comment");
    EXPECT_FALSE(removed.Parent());
    px::Node check = doc.CreateElement("CheckSum");
    root.AppendChild(check);
    check.SetAttribute("Value", "12 & <3>");
    EXPECT_EQ(doc.Xml(), "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
                         "<R><A/><B/><CheckSum Value=\"12 &amp; &lt;3&gt;\"/></R>\n");
    // Appending moves a node; the removed comment can come back.
    root.AppendChild(root.FirstChild());
    root.AppendChild(removed);
    EXPECT_EQ(root.Xml(), "<R><B/><CheckSum Value=\"12 &amp; &lt;3&gt;\"/><A/><!--c--></R>");

    EXPECT_THROW(root.FirstChild().AppendChild(root), px::Error);
    EXPECT_THROW(root.RemoveChild(root), px::Error);
    EXPECT_THROW(doc.CreateElement("1bad"), px::Error);
    px::Document other = Load("<X/>");
    EXPECT_THROW(root.AppendChild(other.DocumentElement()), px::Error);

    // Text nodes appended next to each other stay two nodes, so both handles stay good.
    px::Document texts = Load("<T>a</T>");
    px::Node t = texts.DocumentElement();
    px::Node moved = t.RemoveChild(t.FirstChild());
    t.AppendChild(moved);
    EXPECT_EQ(t.Text(), "a");
}

TEST(XmlEditing, NewElementsTakeTheirNamespaceFromWhereTheyArePlaced) {
    px::Document doc(kCp1252);
    doc.AddSelectionNamespace("tav", "urn:src");
    ASSERT_TRUE(doc.LoadXml("<R xmlns=\"urn:src\"><p:Admin xmlns:p=\"urn:src\"/><Other/></R>"));
    px::Node root = doc.DocumentElement();
    px::Node admin = root.SelectSingleNode("tav:Admin");
    ASSERT_TRUE(admin);
    px::Node settings = admin.AppendNewElement("Settings", "urn:src");
    EXPECT_EQ(settings.Parent(), admin);
    EXPECT_EQ(root.SelectSingleNode("tav:Admin/tav:Settings"), settings);
    // An in-scope prefix is reused; a namespace not in scope is declared on the new element.
    EXPECT_EQ(settings.Name(), "p:Settings");
    px::Node foreign = root.SelectSingleNode("tav:Other").AppendNewElement("X", "urn:other");
    EXPECT_EQ(foreign.NamespaceUri(), "urn:other");
    EXPECT_EQ(root.SelectSingleNode("tav:Other").Xml(), "<Other><X xmlns=\"urn:other\"/></Other>");
    px::Node plain = root.AppendNewElement("Plain", "");
    EXPECT_EQ(plain.NamespaceUri(), "");

    EXPECT_THROW(root.AppendNewElement("1bad", "urn:src"), px::Error);
    EXPECT_THROW(root.AppendNewElement("a:b", "urn:src"), px::Error);
    EXPECT_THROW(doc.AsNode().AppendNewElement("Second", ""), px::Error);
    EXPECT_THROW(px::Node().AppendNewElement("X", ""), px::Error);
}

TEST(XmlEditing, NodesOutliveTheirDocument) {
    px::Node kept;
    {
        px::Document doc = Load("<a><b x=\"7\"/></a>");
        kept = doc.DocumentElement().FirstChild();
        doc.CreateElement("never_placed");
        ASSERT_TRUE(doc.LoadXml("<other/>"));
    }
    std::string x;
    EXPECT_TRUE(kept.GetAttribute("x", x));
    EXPECT_EQ(x, "7");
    EXPECT_EQ(kept.Parent().Name(), "a");
}

TEST(XmlSchema, ValidatesDocumentsOfItsNamespace) {
    auto cache = PlantSchemas();
    EXPECT_TRUE(cache->Has(kPlantNs));
    EXPECT_EQ(cache->Count(), 1);

    auto load = [&](const std::string& text, bool validate = true) {
        px::Document doc(kCp1252);
        doc.SetSchemas(cache);
        doc.SetValidateOnParse(validate);
        bool ok = doc.LoadXml(text);
        return std::make_pair(ok, doc.LastError());
    };
    const std::string head = "<Plant xmlns=\"" + kPlantNs + "\">\n";
    EXPECT_TRUE(load(head + "<Unit Name=\"P1\" Order=\"2\"/></Plant>").first);

    auto [ok, error] = load(head + "<Unit Name=\"P1\" Order=\"two\"/></Plant>");
    EXPECT_FALSE(ok);
    EXPECT_NE(error.reason.find("Order"), std::string::npos) << error.reason;
    EXPECT_EQ(error.line, 2);
    EXPECT_EQ(error.sourceText, "<Unit Name=\"P1\" Order=\"two\"/></Plant>");

    EXPECT_FALSE(load(head + "<Unit Order=\"1\"/></Plant>").first);
    EXPECT_FALSE(load(head + "</Plant>").first);
    // Validation off, or a namespace without a schema: only well-formedness counts.
    EXPECT_TRUE(load(head + "</Plant>", false).first);
    EXPECT_TRUE(load("<Plant xmlns=\"urn:other\"/>").first);
}

TEST(XmlSchema, DefaultsOfTheSchemaAreAddedAndKnownAsSuch) {
    auto cache = PlantSchemas();
    auto load = [&](bool defaults) {
        px::Document doc(kCp1252);
        doc.SetSchemas(cache);
        doc.SetSchemaDefaults(defaults);
        EXPECT_TRUE(doc.LoadXml("<Plant xmlns=\"" + kPlantNs + "\"><Unit Name=\"P1\" Order=\"1\"/>" +
                                "<Unit Name=\"P2\" Order=\"2\" State=\"Stopped\"/></Plant>"))
            << doc.LastError().reason;
        return doc;
    };
    px::Document doc = load(true);
    px::Node first = doc.DocumentElement().FirstChild();
    px::Node second = first.NextSibling();
    std::string value;
    ASSERT_TRUE(first.GetAttribute("State", value));
    EXPECT_EQ(value, "Running");
    EXPECT_FALSE(first.IsAttributeSpecified("State"));
    EXPECT_TRUE(first.IsAttributeSpecified("Name"));
    ASSERT_TRUE(second.GetAttribute("State", value));
    EXPECT_EQ(value, "Stopped");
    EXPECT_TRUE(second.IsAttributeSpecified("State"));
    EXPECT_FALSE(second.IsAttributeSpecified("Missing"));
    // A value set afterwards is the caller's own, not the schema's.
    first.SetAttribute("State", "Idle");
    EXPECT_TRUE(first.IsAttributeSpecified("State"));
    EXPECT_EQ(first.NamespaceUri(), kPlantNs);
    EXPECT_EQ(doc.AsNode().NamespaceUri(), "");

    px::Document plain = load(false);
    EXPECT_FALSE(plain.DocumentElement().FirstChild().GetAttribute("State", value));
}

TEST(XmlSchema, RefusesSchemasThatDoNotFit) {
    px::SchemaCache cache;
    px::Document schema = Load(TestData("plant.xsd"));
    std::string error;
    EXPECT_FALSE(cache.Add("urn:wrong", schema, &error));
    EXPECT_NE(error.find("urn:wrong"), std::string::npos);

    px::Document broken =
        Load("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"urn:b\">"
             "<xs:element name=\"E\" type=\"xs:nosuchtype\"/></xs:schema>");
    error.clear();
    EXPECT_FALSE(cache.Add("urn:b", broken, &error));
    EXPECT_FALSE(error.empty());

    px::Document importing =
        Load("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"urn:c\">"
             "<xs:include schemaLocation=\"/etc/hostname\"/></xs:schema>");
    EXPECT_FALSE(cache.Add("urn:c", importing, &error));
    EXPECT_FALSE(cache.Add("urn:x", px::Document(kCp1252), &error));
    EXPECT_EQ(cache.Count(), 0);
}

TEST(XmlStylesheet, TransformsIntoTextOfTheDocumentCodePage) {
    px::Document sheetDoc = Load(TestData("sort_units.xsl"));
    px::Stylesheet sheet;
    std::string error;
    ASSERT_TRUE(sheet.Load(sheetDoc, &error)) << error;
    px::Document plant = Load("<Plant xmlns=\"" + kPlantNs +
                              "\"><Unit Name=\"B\xE9\" Order=\"10\"/><Unit Name=\"A\" Order=\"9\"/></Plant>");
    EXPECT_EQ(sheet.Transform(plant), "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
                                      "<Sorted><U n=\"A\"/><U n=\"B\xE9\"/></Sorted>");
}

TEST(XmlStylesheet, RefusesBadSheetsAndFileAccess) {
    px::Stylesheet sheet;
    std::string error;
    EXPECT_THROW(sheet.Transform(px::Document()), px::Error);
    EXPECT_FALSE(sheet.Load(Load("<notxslt/>"), &error));
    EXPECT_FALSE(error.empty());

    px::Document reader = Load(TestData("read_file.xsl"));
    ASSERT_TRUE(sheet.Load(reader, &error)) << error;
    std::string out;
    try {
        out = sheet.Transform(Load("<x/>"));
    } catch (const px::Error&) {
    }
    EXPECT_EQ(out.find(ReadFile("/etc/hostname").substr(0, 3)), std::string::npos);
}

TEST(XmlFile, SaveRecordsTheCodePageAndLeavesNoPartialFile) {
    auto dir = TempDir();
    px::Document doc = Load("<a n=\"\xE9\"><b>\x80</b></a>");
    std::string path = (dir / "doc.xml").string();
    ASSERT_TRUE(doc.Save(path));
    EXPECT_EQ(ReadFile(path), "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
                              "<a n=\"\xE9\">\n  <b>\x80</b>\n</a>\n");

    px::Document back(px::kCodePageUtf8);
    ASSERT_TRUE(back.LoadFile(path));
    std::string n;
    EXPECT_TRUE(back.DocumentElement().GetAttribute("n", n));
    EXPECT_EQ(n, "\xC3\xA9");

    EXPECT_FALSE(doc.Save((dir / "missing" / "doc.xml").string()));
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
    px::Document none(kCp1252);
    EXPECT_FALSE(none.LoadFile((dir / "none.xml").string()));
    EXPECT_FALSE(none.LastError().reason.empty());
    std::filesystem::remove_all(dir);
}

TEST(XmlEncoding, NamesOfCodePages) {
    EXPECT_EQ(px::EncodingName(1252), "windows-1252");
    EXPECT_EQ(px::EncodingName(65001), "UTF-8");
    EXPECT_EQ(px::EncodingName(28592), "ISO-8859-2");
    EXPECT_EQ(px::EncodingName(932), "CP932");
}
