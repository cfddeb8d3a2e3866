#include "source/DataLayer/cc_objects/Base/guid_ex.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

const char* const kText = "a1b2c3d4-0011-2233-4455-66778899aabb";
const char* const kUpper = "A1B2C3D4-0011-2233-4455-66778899AABB";

TEST(GuidEx, TextRoundTripsInUpperCaseAndEveryOtherFormIsTheNullGuid) {
    const GuidEx lower{std::string(kText)};
    EXPECT_EQ(lower.ToString(), kUpper);
    EXPECT_EQ(lower.m_GUID.Data1, 0xA1B2C3D4u);
    EXPECT_EQ(lower.m_GUID.Data2, 0x0011);
    EXPECT_EQ(lower.m_GUID.Data4[7], 0xBB);
    EXPECT_EQ(GuidEx{std::string(kUpper)}.m_GUID, lower.m_GUID);

    const std::string bads[] = {std::string(),
                                "{" + std::string(kText) + "}",
                                std::string(kText).substr(1),
                                std::string(kText) + "0",
                                "a1b2c3d4-0011-2233-4455-66778899aabg",
                                "a1b2c3d40-011-2233-4455-66778899aabb",
                                "a1b2c3d4-0011-2233-4455-66778899aa-b"};
    for (const std::string& bad : bads) {
        EXPECT_TRUE(GuidEx(bad).IsNull()) << bad;
    }
    EXPECT_EQ(GuidEx().ToString(), "00000000-0000-0000-0000-000000000000");
}

TEST(GuidEx, OrderFollowsTheFieldsAsNumbersNotTheBytesInMemory) {
    GUID two{}, big{};
    two.Data1 = 2;   // first byte in memory 0x02
    big.Data1 = 256; // first byte in memory 0x00
    EXPECT_TRUE(GuidEx(two) < GuidEx(big));
    EXPECT_FALSE(GuidEx(big) < GuidEx(two));
    EXPECT_TRUE(two < big);

    GUID low{}, high{};
    low.Data4[7] = 0x7F;
    high.Data4[7] = 0x80;
    EXPECT_TRUE(GuidEx(low) < GuidEx(high));
    EXPECT_FALSE(GuidEx(high) < GuidEx(low));
    EXPECT_FALSE(GuidEx(low) < GuidEx(low));

    // The order of the values is the alphabetical order of their texts.
    std::map<GuidEx, int> byGuid;
    const char* texts[] = {"ffffffff-0000-0000-0000-000000000000", "00000100-0000-0000-0000-000000000000",
                           "00000002-0000-0000-0000-000000000001", "00000002-0000-0000-0000-000000000000"};
    for (const char* text : texts)
        byGuid[GuidEx(std::string(text))] = 1;
    std::string previous;
    for (const auto& [guid, unused] : byGuid) {
        EXPECT_LT(previous, guid.ToString());
        previous = guid.ToString();
    }
}

// GUIDs with one Data1 order by Data2, then Data3, each as a number, then by the bytes of Data4 in
// turn: the order of their texts. Each pair differs only from the field named on.
TEST(GuidEx, EqualFirstFieldsOrderByTheFieldsThatFollow) {
    const struct {
        const char* lower;
        const char* higher;
    } pairs[] = {
        {"0000abcd-0002-ffff-ffff-ffffffffffff", "0000abcd-0100-0000-0000-000000000000"}, // Data2 decides
        {"0000abcd-7fff-0000-0000-000000000000", "0000abcd-8000-0000-0000-000000000000"}, // Data2 unsigned
        {"0000abcd-0001-0002-ffff-ffffffffffff", "0000abcd-0001-0100-0000-000000000000"}, // Data3 decides
        {"0000abcd-0001-7fff-0000-000000000000", "0000abcd-0001-8000-0000-000000000000"}, // Data3 unsigned
        {"0000abcd-0001-0001-01ff-ffffffffffff", "0000abcd-0001-0001-0200-000000000000"}, // Data4 first byte
        {"0000abcd-0001-0001-0000-7f0000000000", "0000abcd-0001-0001-0000-800000000000"}, // Data4 unsigned
        {"0000abcd-0001-0001-0000-0000000000fe", "0000abcd-0001-0001-0000-0000000000ff"}, // Data4 last byte
    };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(std::string(pair.lower) + " < " + pair.higher);
        const GuidEx lower{std::string(pair.lower)};
        const GuidEx higher{std::string(pair.higher)};
        ASSERT_FALSE(lower.IsNull());
        ASSERT_FALSE(higher.IsNull());
        EXPECT_TRUE(lower < higher);
        EXPECT_FALSE(higher < lower);
        EXPECT_TRUE(lower.m_GUID < higher.m_GUID);
        EXPECT_FALSE(higher.m_GUID < lower.m_GUID);
        EXPECT_FALSE(higher < higher);
    }
}

TEST(GuidEx, NewValuesAreFreshAndCopiesEqual) {
    GuidEx a, b;
    EXPECT_EQ(a.CreateNew(), S_OK);
    EXPECT_EQ(b.CreateNew(), S_OK);
    EXPECT_FALSE(a.IsNull());
    EXPECT_NE(a.m_GUID, b.m_GUID);
    GuidEx copy(a);
    EXPECT_EQ(copy.m_GUID, a.m_GUID);
    EXPECT_EQ(GuidEx(copy.ToString()).m_GUID, a.m_GUID);
}

} // namespace
