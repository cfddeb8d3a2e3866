#include "source/ApplicationLayer/OpenInterface/Operations/oi_connection_lines.h"

#include "platform/xml/xml.h"

#include <gtest/gtest.h>

#include <locale>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace px = platform::xml;

TEST(OIConnectionLineTest, OnlyTheTwoExactTextsMakeAConnectionGraphical) {
    const struct {
        const char* text;
        bool graphical;
    } cases[] = {{"1", true},      {"true", true}, {"True", false}, {"TRUE", false},  {"0", false},
                 {"false", false}, {"", false},    {" 1", false},   {"true ", false}, {"yes", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsGraphicalConnectionText(c.text), c.graphical) << '"' << c.text << '"';
}

TEST(OIConnectionLineTest, CoordinatesAreReadWithAFullStopWhateverTheLocale) {
    // A user's locale with a decimal comma must not change the reading.
    struct DecimalComma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    const std::locale before = std::locale::global(std::locale(std::locale::classic(), new DecimalComma));
    const struct {
        const char* text;
        double value;
    } cases[] = {{"12.5", 12.5}, {"-0.25", -0.25}, {"0.00", 0}, {"3", 3},    {"1e2", 100}, {"1,5", 1},
                 {"7.5mm", 7.5}, {"abc", 0},       {"", 0},     {".5", 0.5}, {"-", 0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ReadCoordinate(c.text), c.value) << '"' << c.text << '"';
    std::locale::global(before);
}

TEST(OIConnectionLineTest, BendPointsComeOnlyWhenTheFirstChildIsAPoint) {
    const struct {
        const char* document;
        std::vector<std::pair<double, double>> points;
    } cases[] = {
        {"<CMConnection/>", {}},
        {"<CMConnection><Point X=\"1.5\" Y=\"2\"/><Point X=\"-3\" Y=\"4.25\"/></CMConnection>",
         {{1.5, 2}, {-3, 4.25}}},
        // Text between the children does not count as a child.
        {"<CMConnection>\n  <Point X=\"1\" Y=\"1\"/>\n  <Point X=\"2\" Y=\"2\"/>\n</CMConnection>",
         {{1, 1}, {2, 2}}},
        // A first child of another name: a straight line, whatever follows.
        {"<CMConnection><Other/><Point X=\"1\" Y=\"2\"/></CMConnection>", {}},
        // After a leading point every child gives one, its missing coordinates 0.
        {"<CMConnection><Point X=\"5\"/><Other Y=\"9\"/></CMConnection>", {{5, 0}, {0, 9}}},
    };
    for (const auto& c : cases) {
        px::Document document;
        ASSERT_TRUE(document.LoadXml(c.document)) << c.document;
        const std::vector<OIBendPoint> points = ReadBendPoints(document.DocumentElement());
        ASSERT_EQ(points.size(), c.points.size()) << c.document;
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_DOUBLE_EQ(points[i].x, c.points[i].first) << c.document;
            EXPECT_DOUBLE_EQ(points[i].y, c.points[i].second) << c.document;
        }
    }
}

} // namespace
