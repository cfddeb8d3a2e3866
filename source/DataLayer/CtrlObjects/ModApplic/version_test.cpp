#include "source/DataLayer/CtrlObjects/ModApplic/version.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

struct TripleCase {
    const char* text;
    int32_t major, minor, build;
};

TEST(CVersion, TextsAreReadAsUpToThreeDottedNumbers) {
    const TripleCase cases[] = {
        {"2", 2, 0, 0},     {"2.5", 2, 5, 0},      {"1.0-0", 1, 0, 0}, {"1.2-3", 1, 2, 0},
        {"3.4.5", 3, 4, 5}, {"3.4.5.6", 3, 4, 5},  {"", 0, 0, 0},      {"..7..8", 7, 8, 0},
        {"x.1.2", 0, 1, 2}, {"-3.+4.5", -3, 4, 5}, {" 9. 8", 9, 8, 0}, {"99999999999.1", 2147483647, 1, 0},
    };
    for (const TripleCase& c : cases) {
        CVersion v(c.text);
        EXPECT_EQ(v.GetMajor(), c.major) << c.text;
        EXPECT_EQ(v.GetMinor(), c.minor) << c.text;
        EXPECT_EQ(v.GetBuild(), c.build) << c.text;
    }
}

TEST(CVersion, DefaultAndWrittenForm) {
    EXPECT_EQ(CVersion().ToString(), "1.0-0");
    EXPECT_EQ(CVersion(2, 10, 7).ToString(), "2.10-7");
    EXPECT_EQ(CVersion(-1, 0, 3).ToString(), "-1.0-3");
    CVersion v;
    v.Set(4, 5, 6);
    EXPECT_EQ(v.GetMajorText() + v.GetMinorText() + v.GetBuildText(), "456");
}

TEST(CVersion, OrderIsMajorThenMinorThenBuildAsNumbers) {
    EXPECT_GT(CVersion(1, 10, 0), CVersion(1, 9, 9));
    EXPECT_GT(CVersion(2, 0, 0), CVersion(1, 99, 99));
    EXPECT_LT(CVersion(1, 2, 3), CVersion(1, 2, 4));
    EXPECT_LT(CVersion(-1, 0, 0), CVersion(0, 0, 0));
    EXPECT_EQ(CVersion(1, 2, 3), CVersion(1, 2, 3));
    EXPECT_NE(CVersion(1, 2, 3), CVersion(1, 3, 2));
    EXPECT_TRUE(CVersion(1, 2, 3).IsLess(CVersion(1, 3, 0)));
    EXPECT_TRUE(CVersion(1, 2, 3).IsGreaterOrEqual(CVersion(1, 2, 3)));
    EXPECT_TRUE(CVersion(1, 2, 3).IsNotHigherThan(CVersion(1, 2, 3)));
    EXPECT_FALSE(CVersion(1, 2, 4).IsNotHigherThan(CVersion(1, 2, 3)));
}

TEST(CVersion, ValidRangeIsOneZeroZeroToTopOfEachField) {
    EXPECT_TRUE(IsValidVersion(CVersion(1, 0, 0)));
    EXPECT_TRUE(IsValidVersion(CVersion(32767, 255, 255)));
    EXPECT_FALSE(IsValidVersion(CVersion(0, 0, 0)));
    EXPECT_FALSE(IsValidVersion(CVersion(1, 256, 0)));
    EXPECT_FALSE(IsValidVersion(CVersion(1, 0, 256)));
    EXPECT_FALSE(IsValidVersion(CVersion(32768, 0, 0)));
    EXPECT_FALSE(IsValidVersion(CVersion(1, -1, 0)));
}

struct BuildCase {
    const char* text;
    bool valid;
    int32_t n[4];
};

TEST(CBuildVersion, ParsesFourDottedNumbers) {
    const BuildCase cases[] = {
        {"6.1.1000.69", true, {6, 1, 1000, 69}},
        {"6.1.1000.69.5", true, {6, 1, 1000, 69}},
        {"6.0.1000.69", true, {6, 0, 1000, 69}},
        {"-5.1.0.0", true, {-5, 1, 0, 0}},
        {"1a2.3.4.5", true, {12, 3, 4, 5}},
        {"..6...1.2.3", true, {6, 1, 2, 3}},
        {"6.1.1000", false, {}},
        {"6.x.1000.69", false, {}},
        {"", false, {}},
        {"6.1.-0.2", false, {}},
        {"....", false, {}},
    };
    for (const BuildCase& c : cases) {
        CBuildVersion v(c.text);
        EXPECT_EQ(v.IsValid(), c.valid) << c.text;
        if (!c.valid)
            continue;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(v.GetNumber(i), c.n[i]) << c.text << " number " << i;
    }
    CBuildVersion own;
    EXPECT_TRUE(own.IsValid());
    EXPECT_EQ(own.GetNumber(2), 1000);
}

TEST(CBuildVersion, OverlongNumbersWrapWithoutFault) {
    CBuildVersion v("99999999999999999999.1.1.1");
    EXPECT_TRUE(v.IsValid());
}

struct CompareCase {
    const char* a;
    const char* b;
    int32_t result;
};

TEST(CBuildVersion, FirstNumbersRankZeroThenLateThenEarly) {
    const CompareCase cases[] = {
        {"45.0.0.0", "5.0.0.0", kBuildOlder},
        {"5.0.0.0", "45.0.0.0", kBuildNewer},
        {"0.1.0.0", "45.0.0.0", kBuildOlder},
        {"45.0.0.0", "0.9.9.9", kBuildNewer},
        {"0.9.9.9", "5.0.0.0", kBuildOlder},
        {"6.1.1000.69", "6.1.1000.69", kBuildEqual},
        {"6.1.999.70", "6.1.1000.0", kBuildOlder},
        {"46.0.0.0", "45.9.9.9", kBuildNewer},
        {"-5.1.0.0", "45.0.0.0", kBuildNewer},
        {"45.0.0.0", "-5.1.0.0", kBuildOlder},
        {"-5.1.0.0", "3.0.0.0", kBuildOlder},
        {"6.1.1000", "6.1.1000.69", kBuildCompareInvalid},
        {"6.1.1000.69", "bad", kBuildCompareInvalid},
        // 44 is the last of the early first numbers: newer than every late one, and in order with the
        // other early ones.
        {"44.0.0.0", "45.0.0.0", kBuildNewer},
        {"45.0.0.0", "44.9.9.9", kBuildOlder},
        {"44.0.0.0", "43.9.9.9", kBuildNewer},
        {"44.0.0.0", "0.9.9.9", kBuildNewer},
    };
    for (const CompareCase& c : cases)
        EXPECT_EQ(CBuildVersion::CompareVersionTexts(c.a, c.b), c.result) << c.a << " vs " << c.b;
}

TEST(CBuildVersion, OrderTestsAreFalseForInvalidVersions) {
    CBuildVersion bad("nothing");
    CBuildVersion good("6.0.0.0");
    EXPECT_FALSE(bad.IsOlderThan(good));
    EXPECT_FALSE(bad.IsOlderOrEqual(good));
    EXPECT_FALSE(bad.IsNewerOrEqual(good));
    EXPECT_TRUE(good.IsOlderOrEqual(good));
    EXPECT_TRUE(good.IsNewerOrEqual(good));
    EXPECT_TRUE(good.IsOlderThan(CBuildVersion()));
}

TEST(CBuildVersion, GenerationCodesFollowTheThresholds) {
    const struct {
        const char* text;
        int32_t code;
        bool logged;
    } cases[] = {
        {"4.9.9.9", 1, false}, {"5.0.0.0", 2, false},  {"5.1.999.0", 3, false},   {"5.1.1000.0", 4, false},
        {"5.3.0.0", 7, true},  {"6.0.0.0", 5, false},  {"6.1.1000.69", 6, false}, {"6.2.0.0", 7, true},
        {"0.0.0.1", 1, false}, {"45.0.0.0", 1, false}, {"44.0.0.0", 7, true},     {"junk", 0, false},
    };
    for (const auto& c : cases) {
        ::testing::internal::CaptureStdout();
        const int32_t code = CBuildVersion(c.text).GetSystemVersion();
        const std::string logged = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(code, c.code) << c.text;
        EXPECT_EQ(
            logged.find("Unsupported BuildVersion. Update CBuildVersion::GetSystemVersion() if it should be "
                        "supported.") != std::string::npos,
            c.logged)
            << c.text;
    }
    EXPECT_EQ(CBuildVersion().GetSystemVersion(), 6);
}

} // namespace
