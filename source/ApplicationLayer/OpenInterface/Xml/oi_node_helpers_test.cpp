#include "source/ApplicationLayer/OpenInterface/Xml/oi_node_helpers.h"

#include "runtime/base/cstring.h"

#include <gtest/gtest.h>

namespace px = platform::xml;

namespace {

px::Node Root(px::Document& document, const std::string& text) {
    document.SetPreserveWhiteSpace(true);
    EXPECT_TRUE(document.LoadXml(text)) << document.LastError().reason;
    return document.DocumentElement();
}

TEST(OINodeHelpers, LineFeedsAreCompletedToCarriageReturnLineFeed) {
    struct Case {
        const char* text;
        const char* completed;
    };
    const Case cases[] = {
        {"a\nb\r\nc\n", "a\r\nb\r\nc\r\n"},
        {"\nfirst", "\nfirst"},
        {"\n\n", "\n\r\n"},
        {"none", "none"},
        {"", ""},
    };
    for (const Case& c : cases) {
        CString text = c.text;
        CompleteLineFeeds(text);
        EXPECT_EQ(text, c.completed);
    }
}

TEST(OINodeHelpers, ElementTextIsAllItsOwnText) {
    px::Document document;
    px::Node root =
        Root(document, "<r><a>x&#10;y</a><b/><c><d>w</d>z</c><e>1<!-- n -->2<![CDATA[<3>]]>4</e></r>");
    CString text = "stale";
    GetElementText(text, root.FirstChild());
    EXPECT_EQ(text, "x\r\ny");
    GetElementText(text, root.FirstChild().NextSibling());
    EXPECT_EQ(text, "");
    // The text of a child element is not the element's own.
    GetElementText(text, root.FirstChild().NextSibling().NextSibling());
    EXPECT_EQ(text, "z");
    // A comment or a CDATA section splitting the text loses none of it.
    GetElementText(text, root.LastChild());
    EXPECT_EQ(text, "12<3>4");
}

TEST(OINodeHelpers, NodesCompareByNameAttributesInOrderAndChildren) {
    struct Case {
        const char* what;
        const char* a;
        const char* b;
        bool deep;
        bool equal;
    };
    const Case cases[] = {
        {"same", "<r x=\"1\" y=\"2\"><c>t</c><d/></r>", "<r x=\"1\" y=\"2\"><c>t</c><d/></r>", true, true},
        {"value differs", "<r x=\"1\"/>", "<r x=\"2\"/>", true, false},
        {"attribute order differs", "<r x=\"1\" y=\"2\"/>", "<r y=\"2\" x=\"1\"/>", true, false},
        {"attribute name differs", "<r x=\"1\"/>", "<r y=\"1\"/>", true, false},
        {"element name differs", "<r x=\"1\"/>", "<s x=\"1\"/>", true, false},
        {"one attribute more", "<r x=\"1\"/>", "<r x=\"1\" y=\"2\"/>", false, false},
        {"children differ, shallow", "<r x=\"1\"><c/></r>", "<r x=\"1\"><d/><e/></r>", false, true},
        {"text differs", "<r><c>t</c></r>", "<r><c>u</c></r>", true, false},
        {"a child more", "<r><c/></r>", "<r><c/><c/></r>", true, false},
        {"text against an element", "<r>t</r>", "<r><t/></r>", true, false},
        {"deep difference", "<r><c><d z=\"1\"/></c></r>", "<r><c><d z=\"2\"/></c></r>", true, false},
    };
    for (const Case& c : cases) {
        px::Document a;
        px::Document b;
        EXPECT_EQ(XmlNodesEqual(Root(a, c.a), Root(b, c.b), c.deep), c.equal) << c.what;
    }
    px::Document a;
    EXPECT_TRUE(XmlNodesEqual(px::Node(), px::Node(), true));
    EXPECT_FALSE(XmlNodesEqual(Root(a, "<r/>"), px::Node(), true));
}

TEST(OINodeHelpers, CommentsGoAtEveryDepthAndEverythingElseStays) {
    px::Document document;
    px::Node root = Root(document, "<r><!--1--><a><!--2--><b>t<!--3-->u</b><?pi keep?></a><!--4--><c/></r>");
    RemoveComments(root);
    EXPECT_EQ(root.Xml(), "<r><a><b>tu</b><?pi keep?></a><c/></r>");
}

TEST(OINodeHelpers, TheFirstNonAsciiCharacterIsFoundWithItsIdentifier) {
    struct Case {
        const char* text;
        bool found;
        int start;
        int end;
        const char* identifier;
    };
    const Case cases[] = {
        {"x := Gr\xFC\xDF"
         "e + 1;",
         true, 5, 10,
         "Gr\xFC\xDF"
         "e"},
        {"a \xD7 b", true, 2, 3, "\xD7"},
        {"a \xE9 b", true, 2, 3, "\xE9"},
        {"\xC4pfel_1.x", true, 0, 7, "\xC4pfel_1"},
        {"abc_\xE9", true, 0, 5, "abc_\xE9"},
        {"plain text", false, -1, -1, ""},
        {"", false, -1, -1, ""},
    };
    for (const Case& c : cases) {
        int start = 7;
        int end = 7;
        CString identifier = "stale";
        EXPECT_EQ(FindNonAsciiIdentifier(c.text, start, end, identifier), c.found) << c.text;
        EXPECT_EQ(start, c.start) << c.text;
        EXPECT_EQ(end, c.end) << c.text;
        EXPECT_EQ(identifier, c.identifier) << c.text;
    }
}

} // namespace
