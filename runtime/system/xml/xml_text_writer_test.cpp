#include "runtime/system/xml/xml_text_writer.h"

#include "runtime/base/clock_values.h"
#include "runtime/base/guid.h"
#include "runtime/base/pstring.h"
#include "runtime/system/files/file_test_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

using system_test::TestData;

} // namespace

TEST(XMLTextWriter, IndentedDocumentWithCheckSumMatchesFixture) {
    // The fixture's CheckSum value was computed apart from this code, over the text up to and
    // including "<CheckSum".
    XMLTextWriter w;
    w.SetIndent(true);
    w.EnableCheckSum();
    w.StartDocument();
    w.StartElement("Doc");
    w.AddAttribute("BuildVersion", "1.0");
    w.StartElement("Item");
    w.AddAttribute("Name", "a&b");
    w.EndElement();
    w.WriteTextElement("Note", "x<y");
    w.EndElement();
    EXPECT_EQ(w.GetText(), TestData("writer_checksum.xml"));

    // The writer can be used again for a second document with the same result.
    w.StartDocument();
    w.StartElement("Doc");
    w.AddAttribute("BuildVersion", "1.0");
    w.StartElement("Item");
    w.AddAttribute("Name", "a&b");
    w.EndElement();
    w.WriteTextElement("Note", "x<y");
    w.EndElement();
    EXPECT_EQ(w.GetText(), TestData("writer_checksum.xml"));
}

TEST(XMLTextWriter, WritesElementsAttributesAndTextExactly) {
    const GUID guid{0x0123abcd, 0x4567, 0x89ef, {0xab, 0xcd, 0xef, 0x01, 0x23, 0x45, 0x67, 0x89}};
    struct Case {
        const char* name;
        std::function<void(XMLTextWriter&)> write;
        std::string expected;
    };
    const Case cases[] = {
        {"empty element",
         [](XMLTextWriter& w) {
             w.StartElement("A");
             w.EndElement();
         },
         "<A/>"},
        {"attributes before the empty end",
         [](XMLTextWriter& w) {
             w.StartElement("A");
             w.AddAttribute("x", "1");
             w.AddAttributeInt("n", -5);
             w.AddAttributeBool("t", true);
             w.AddAttributeBool("f", false);
             w.EndElement();
         },
         "<A x=\"1\" n=\"-5\" t=\"1\" f=\"0\"/>"},
        {"unsigned numbers past the signed range",
         [](XMLTextWriter& w) {
             w.StartElement("A");
             w.AddAttributeUInt("u", 4294967295u);
             w.AddAttributeUInt("h", 2147483648u);
             w.AddAttributeUInt("b", true);
             w.EndElement();
         },
         "<A u=\"4294967295\" h=\"2147483648\" b=\"1\"/>"},
        {"attribute escaping",
         [](XMLTextWriter& w) {
             w.StartElement("A");
             w.AddAttribute("v", "a&<>\"'b");
             w.AddAttributeRaw("r", "&<");
             w.AddAttributeSz("s", "\"");
             w.EndElement();
         },
         "<A v=\"a&amp;&lt;&gt;&quot;&apos;b\" r=\"&<\" s=\"&quot;\"/>"},
        {"attribute tabs and line ends survive a reader's normalisation",
         [](XMLTextWriter& w) {
             w.StartElement("A");
             w.AddAttribute("v", "a\tb\r\nc");
             w.EndElement();
         },
         "<A v=\"a&#9;b&#13;&#10;c\"/>"},
        {"character data keeps quotes",
         [](XMLTextWriter& w) {
             w.StartElement("A");
             w.WriteText("a&<>\"'b");
             w.EndElement();
         },
         "<A>a&amp;&lt;&gt;\"'b</A>"},
        {"nested elements and a given end name",
         [](XMLTextWriter& w) {
             w.StartElement("A");
             w.StartElement("B");
             w.EndElement();
             w.WriteTextElement("C", "1&2");
             w.EndElement("Z");
         },
         "<A><B/><C>1&amp;2</C></Z>"},
        {"default namespace on the next start tag only",
         [](XMLTextWriter& w) {
             w.StartDocument(); // a reset drops a pending namespace, so it follows the start
             w.SetDefaultNamespace("urn:x");
             w.StartElement("R");
             w.StartElement("C");
             w.EndElement();
             w.EndElement();
         },
         std::string(XMLTextWriter::kHeader) + "<R xmlns=\"urn:x\"><C/></R>"},
        {"document element with namespace after the header",
         [](XMLTextWriter& w) {
             w.StartDocument();
             w.StartElementNS("R", "urn:y");
             w.EndElement();
         },
         std::string(XMLTextWriter::kHeader) + "<R xmlns=\"urn:y\"/>"},
        {"closing the start tag for raw text",
         [](XMLTextWriter& w) {
             w.StartElement("A");
             w.CloseStartTag();
             w.AppendString("<raw/>");
             w.EndElement();
         },
         "<A><raw/></A>"},
        {"GUID in upper case without braces",
         [&](XMLTextWriter& w) {
             w.StartElement("A");
             w.AddAttributeGuid("g", guid);
             w.EndElement();
         },
         "<A g=\"0123ABCD-4567-89EF-ABCD-EF0123456789\"/>"},
        {"reals in the program's real-number text",
         [](XMLTextWriter& w) {
             w.StartElement("A");
             w.AddAttributeReal("a", 123.456);
             w.AddAttributeReal("b", 2.0);
             w.AddAttributeReal("c", 0.0);
             w.AddAttributeReal("d", -1234567.0);
             w.AddAttributeReal("e", 1e-5);
             w.EndElement();
         },
         "<A a=\"123.456\" b=\"2.0\" c=\"0.0\" d=\"-1.23457E+06\" e=\"1.0E-05\"/>"},
        {"times in the fixed form; an invalid time gives an empty value",
         [](XMLTextWriter& w) {
             w.StartElement("A");
             w.AddAttributeTime("t", TimeValue{60, 45296789});
             w.AddAttributeTime("z", TimeValue{1, 0});
             w.AddAttributeTime("bad", TimeValue{1, kMsPerDay});
             w.EndElement();
         },
         "<A t=\"1980-02-29-12:34:56.789\" z=\"1980-01-01-00:00:00.000\" bad=\"\"/>"},
        {"a save date carries the millisecond of the day in its high word",
         [](XMLTextWriter& w) {
             w.StartElement("A");
             w.AddAttributeDateTime("d", uint64_t{45296789} << 32 | 60);
             w.AddAttributeDateTime("bad", uint64_t{kMsPerDay} << 32 | 1);
             w.EndElement();
         },
         "<A d=\"1980-02-29-12:34:56.789\" bad=\"\"/>"},
        {"UTF-16 names in the code page",
         [](XMLTextWriter& w) {
             w.StartElementW(u"N\u00e4");
             w.AddAttributeW(u"\u00e9", "v");
             w.AddAttributeIntW(u"i", 7);
             w.AddAttributeBoolW(u"b", true);
             w.EndElement();
         },
         "<N\xe4 \xe9=\"v\" i=\"7\" b=\"1\"/>"},
        {"identifier, counted and short strings",
         [](XMLTextWriter& w) {
             char id[32];
             std::memset(id, ' ', sizeof id);
             std::memcpy(id, "Pump_1", 6);
             const unsigned char shortString[] = {3, 'a', '<', 'c', 'x'};
             pStringHolder counted("p&q");
             w.StartElement("A");
             w.AddAttributeIdent("i", id);
             w.AddAttributeString("s", counted);
             w.AddAttributeShortStringW(u"h", shortString);
             w.AddAttributeString("nil", nullptr);
             w.WriteTextElementIdent("I", id);
             w.WriteTextElementString("S", counted);
             w.EndElement();
         },
         "<A i=\"Pump_1\" s=\"p&amp;q\" h=\"a&lt;c\" nil=\"\"><I>Pump_1</I><S>p&amp;q</S></A>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XMLTextWriter w;
        c.write(w);
        EXPECT_EQ(w.GetText(), c.expected);
    }
}

TEST(XMLTextWriter, IndentationAndCharacterData) {
    XMLTextWriter w;
    w.SetIndent(true);
    w.StartElement("A");
    w.StartElement("B");
    w.StartElement("C");
    w.EndElement();
    w.WriteText("t");
    w.EndElement();
    w.StartElement("D");
    w.WriteText("u");
    w.EndElement();
    w.EndElement();
    // A child on its own line, two blanks per open ancestor; an end tag after text on the same line.
    EXPECT_EQ(w.GetText(), "<A>\r\n"
                           "  <B>\r\n"
                           "    <C/>\r\n"
                           "t</B>\r\n"
                           "  <D>u</D>\r\n"
                           "</A>\r\n");
}

TEST(XMLTextWriter, CheckSumCoversOnlyTheTextBeforeItsAttribute) {
    auto write = [](const char* text) {
        XMLTextWriter w;
        w.EnableCheckSum();
        w.StartDocument();
        w.StartElement("R");
        w.WriteTextElement("T", text);
        w.EndElement();
        return w.GetText();
    };
    std::string a = write("a");
    std::string b = write("b");
    EXPECT_NE(a, b);
    // The check sum element is the last child, and nested elements do not repeat it.
    EXPECT_EQ(a.find("<CheckSum"), a.rfind("<CheckSum"));
    EXPECT_EQ(a.substr(a.size() - 4), "</R>");
    EXPECT_EQ(a.compare(a.size() - 6, 2, "/>"), 0);

    XMLTextWriter off;
    off.StartDocument();
    off.StartElement("R");
    off.EndElement();
    EXPECT_EQ(off.GetText().find("CheckSum"), std::string::npos);
}

TEST(XMLTextWriter, HandingOverStartsAFreshDocument) {
    XMLTextWriter w(500);
    EXPECT_TRUE(w.IsEmpty());
    w.StartDocument();
    w.StartElement("A");
    w.AddAttribute("e", "\xe9");
    w.EndElement();
    std::u16string text = w.GetBSTR();
    EXPECT_EQ(text, u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><A e=\"\u00e9\"/>");
    w.StartElement("X");
    EXPECT_EQ(w.GetText(), "<X");

    // Continuing after a given text.
    XMLTextWriter more(u"<A>");
    EXPECT_FALSE(more.IsEmpty());
    more.StartElement("B");
    more.EndElement();
    more.AppendString("</A>");
    EXPECT_EQ(more.GetText(), "<A><B/></A>");

    XMLTextWriter appended;
    appended.AppendString("<P>");
    appended.AppendWriter(more);
    EXPECT_EQ(appended.GetText(), "<P><A><B/></A>");
}

TEST(XMLTextWriter, CopiesCarryTheOpenElements) {
    XMLTextWriter w;
    w.StartElement("Outer");
    w.StartElement("Inner");
    w.WriteText("x");
    XMLTextWriter copy(w);
    copy.EndElement();
    copy.EndElement();
    EXPECT_EQ(copy.GetText(), "<Outer><Inner>x</Inner></Outer>");
    EXPECT_EQ(w.GetText(), "<Outer><Inner>x");
}

// A growth step is taken only above 1000; a reset allocates one step, and a write past the end grows
// the buffer by a step (or by what the write needs, when that is more).
TEST(XMLTextWriter, GrowthStepRule) {
    XMLTextWriter w(100);
    w.SetGrowth(1000);
    w.StartDocument();
    EXPECT_EQ(w.Capacity(), 100);
    w.SetGrowth(1001);
    w.StartDocument();
    EXPECT_EQ(w.Capacity(), 1001);
    w.AppendString(std::string(1001 - XMLTextWriter::kHeader.size(), 'a'));
    EXPECT_EQ(w.Capacity(), 1001);
    w.AppendString("b");
    EXPECT_EQ(w.Capacity(), 2002);
    w.AppendString(std::string(5000, 'c'));
    EXPECT_EQ(w.Capacity(), 1002 + 5000);
    EXPECT_EQ(XMLTextWriter(50).Capacity(), 0);
    XMLTextWriter small(50); // a step below 100 is 100
    small.StartDocument();
    EXPECT_EQ(small.Capacity(), 100);
}

TEST(XMLTextWriter, GrowsPastManyGrowthSteps) {
    XMLTextWriter w(100);
    w.SetGrowth(1000); // not above 1000: the step stays 100
    std::string expected;
    w.StartElement("L");
    expected += "<L";
    for (int i = 0; i < 5000; ++i) {
        w.WriteTextElement("I", "0123456789");
        expected += (i == 0 ? ">" : "");
        expected += "<I>0123456789</I>";
    }
    w.EndElement();
    expected += "</L>";
    EXPECT_EQ(w.GetText(), expected);

    w.Clear(10);
    EXPECT_TRUE(w.IsEmpty());
    w.StartElement("S");
    w.EndElement();
    EXPECT_EQ(w.GetText(), "<S/>");
}
