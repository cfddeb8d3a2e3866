// The upgrade read visitors' conversions: the version number of a stored build version, and the data
// connections into a communication library's connection block turned around.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/upgrade_read_visitors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TavSourceCodeStorage {
namespace {

TEST(UpgradeVersionNumber, ClassifiesStoredBuildVersionsFromOneToEight) {
    const struct {
        const char* build;
        uint32_t number;
    } cases[] = {{"6.1.1000.69", 8}, {"6.1.0.0", 8}, {"6.0.5.0", 7},  {"5.1.1003.1", 6}, {"5.1.22.2", 5},
                 {"5.0.2001.0", 4},  {"5.0.7.0", 3}, {"46.0.0.0", 2}, {"0.0.0.0", 1},    {"nonsense", 1}};
    for (const auto& row : cases)
        EXPECT_EQ(UpgradeVersionNumber(row.build), row.number) << row.build;
}

TEST(ConnectBlockConversion, TurnsTheConnectionAroundAndMovesTheDirectMarker) {
    const std::u16string head =
        u"<FunctionDiagram><Invocation Name=\"C1\" Type=\"MBConnect\"><DataConnections>";
    const std::u16string tail = u"</DataConnections></Invocation></FunctionDiagram>";
    const struct {
        const char* what;
        std::u16string in;
        std::u16string out; // empty: unchanged
        bool array;
    } cases[] = {
        {"direct source", head + u"<DataConnection Src=\"A\" SrcDirect=\"true\" Dest=\"C1.Id\"/>" + tail,
         head + u"<DataConnection Src=\"C1.Id\" Dest=\"A\" DestDirect=\"true\"/>" + tail, false},
        {"plain source", head + u"<DataConnection Src=\"A\" Dest=\"C1.Id\"></DataConnection>" + tail,
         head + u"<DataConnection Src=\"C1.Id\" Dest=\"A\"></DataConnection>" + tail, false},
        {"no source attribute", head + u"<DataConnection Dest=\"C1.Id\"/>" + tail, u"", false},
        {"another instance's connection", head + u"<DataConnection Src=\"A\" Dest=\"C2.Id\"/>" + tail, u"",
         false},
        {"empty list",
         u"<FunctionDiagram><Invocation Name=\"C1\"><DataConnections/></Invocation></FunctionDiagram>", u"",
         false},
        {"array instance, every element",
         head +
             u"<DataConnection Src=\"A\" Dest=\"C1.Id[1]\"/><DataConnection Src=\"B\" Dest=\"C1.Id[2]\"/>" +
             tail,
         head +
             u"<DataConnection Src=\"C1.Id[1]\" Dest=\"A\"/><DataConnection Src=\"C1.Id[2]\" Dest=\"B\"/>" +
             tail,
         true},
    };
    for (const auto& row : cases) {
        std::u16string xml = row.in;
        const bool changed = UpgradeSV60ReadVisitor::ConvertConnectBlockConnections(
            xml, {ConnectBlockInstance{"C1", row.array}});
        EXPECT_EQ(changed, !row.out.empty()) << row.what;
        EXPECT_TRUE(xml == (row.out.empty() ? row.in : row.out)) << row.what;
    }
}

TEST(ConnectBlockConversion, KnowsTheConnectionBlocksOfTheCommunicationLibraries) {
    EXPECT_TRUE(UpgradeSV60ReadVisitor::IsConnectBlock("ModbusCommLib", "MBConnectR"));
    EXPECT_TRUE(UpgradeSV60ReadVisitor::IsConnectBlock("tcpcommlib", "TCPServerConnect"));
    EXPECT_FALSE(UpgradeSV60ReadVisitor::IsConnectBlock("tcpcommlib", "UDPConnect"));
    EXPECT_FALSE(UpgradeSV60ReadVisitor::IsConnectBlock("otherlib", "MBConnect"));
}

} // namespace
} // namespace TavSourceCodeStorage
