#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeReader/build_versions.h"

#include <gtest/gtest.h>

namespace TavSourceCodeStorage {
namespace {

TEST(BuildVersions, EachBuildVersionHasTheSyntaxVersionOfTheFirstRowItReaches) {
    struct Case {
        const char* build;
        uint32_t syntax;
        const char* label;
    };
    const Case kCases[] = {
        {"6.2.0.0", 8, "Version 6.1.0"},
        {"6.1.0.0", 8, "Version 6.1.0"},
        {"6.1.1000.69", 8, "Version 6.1.0"},
        {"6.0.0.0", 7, "Version 6.0.0"},
        {"6.0.9.9", 7, "Version 6.0.0"},
        {"5.1.1003.1", 6, "Version 5.1.1"},
        {"5.1.1003.0", 5, "Version 5.1.0"},
        {"5.1.22.2", 5, "Version 5.1.0"},
        {"5.0.2001.0", 4, "Version 5.0.2"},
        {"5.0.7.0", 3, "Version 5.0.0"},
        {"46.0.0.0", 2, "Version 4.1.0"},
        {"4.9.9.9", 2, "Version 4.1.0"},
        {"0.0.0.1", 1, "Unsupported"},
        {"0.0.0.0", 1, "Unsupported"},
        {"", 1, "unchanged"},
        {"5.1", 1, "unchanged"},
    };
    for (const Case& c : kCases) {
        CString label = "unchanged";
        uint32_t syntax = 99;
        SyntaxVersionOfBuild(c.build, label, syntax);
        EXPECT_EQ(syntax, c.syntax) << c.build;
        EXPECT_EQ(label, CString(c.label)) << c.build;
    }
}

TEST(BuildVersions, OnlyAReadableOlderBuildNeedsAnUpgrade) {
    EXPECT_TRUE(UpgradeRequired("6.0.0.0"));
    EXPECT_TRUE(UpgradeRequired("46.0.0.0"));
    EXPECT_FALSE(UpgradeRequired("6.1.0.0"));
    EXPECT_FALSE(UpgradeRequired("6.2.0.0"));
    EXPECT_FALSE(UpgradeRequired(""));
    EXPECT_FALSE(UpgradeRequired("six"));
}

} // namespace
} // namespace TavSourceCodeStorage
