#include "runtime/base/guid.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(Guid, TextRoundTripIsLowerCaseWithoutBraces) {
    GUID g;
    ASSERT_TRUE(GuidFromString("6B29FC40-CA47-1067-B31D-00DD010662DA", &g));
    EXPECT_EQ(g.Data1, 0x6B29FC40u);
    EXPECT_EQ(g.Data2, 0xCA47);
    EXPECT_EQ(g.Data3, 0x1067);
    EXPECT_EQ(g.Data4[0], 0xB3);
    EXPECT_EQ(g.Data4[7], 0xDA);
    EXPECT_EQ(GuidToString(g), "6b29fc40-ca47-1067-b31d-00dd010662da");
}

TEST(Guid, MemoryLayoutIsLittleEndianFields) {
    GUID g;
    ASSERT_TRUE(GuidFromString("00112233-4455-6677-8899-aabbccddeeff", &g));
    const uint8_t expected[16] = {0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66,
                                  0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
    EXPECT_EQ(std::memcmp(&g, expected, 16), 0);
}

TEST(Guid, MalformedTextIsRefusedAndLeavesTargetAlone) {
    const char* bad[] = {"", "{6b29fc40-ca47-1067-b31d-00dd010662da}", "6b29fc40-ca47-1067-b31d-00dd010662d",
                         "6b29fc40xca47-1067-b31d-00dd010662da", "6b29fc40-ca47-1067-b31d-00dd010662dg",
                         // A stray hyphen in the last group once made the reader step past the text.
                         "6b29fc40-ca47-1067-b31d-00dd0106-2da"};
    for (const char* text : bad) {
        GUID g;
        g.Data1 = 7;
        EXPECT_FALSE(GuidFromString(text, &g)) << text;
        EXPECT_EQ(g.Data1, 7u) << text;
    }
    EXPECT_TRUE(GuidIsNull(GUID{}));
}
