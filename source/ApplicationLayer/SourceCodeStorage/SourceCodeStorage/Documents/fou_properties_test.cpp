#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/fou_properties.h"

#include <gtest/gtest.h>

namespace TavSourceCodeStorage {
namespace {

FOUProperties Unit(const char* name, CVersion version, uint32_t guid, const char* path = "") {
    FOUProperties p;
    p.Name = name;
    p.Version = version;
    p.Guid.Data1 = guid;
    p.FilePath = path;
    return p;
}

TEST(FOUProperties, SortedByNameThenVersionThenIdentityButNotByPath) {
    struct Case {
        FOUProperties a, b;
        bool less;
    };
    const Case kCases[] = {
        {Unit("Lib", {1, 0, 0}, 1), Unit("Lib", {1, 0, 0}, 2), true},
        {Unit("Lib", {1, 0, 0}, 2), Unit("Lib", {1, 0, 0}, 1), false},
        {Unit("Lib", {2, 0, 0}, 1), Unit("Lib", {1, 9, 9}, 2), false},
        {Unit("Lib", {1, 2, 0}, 9), Unit("Lib", {1, 10, 0}, 1), true},
        {Unit("ALib", {9, 0, 0}, 9), Unit("BLib", {1, 0, 0}, 1), true},
        {Unit("lib", {1, 0, 0}, 1), Unit("Lib", {1, 0, 0}, 1), false}, // exact, so "L" < "l"
        {Unit("Lib", {1, 0, 0}, 1, "a"), Unit("Lib", {1, 0, 0}, 1, "b"), false},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(c.a.IsLess(c.b), c.less) << c.a.Name << " " << c.b.Name;
}

TEST(FOUProperties, EqualityTakesEveryValueExactly) {
    FOUProperties a = Unit("Lib", {1, 2, 3}, 7, "L_Lib");
    EXPECT_TRUE(a.Equals(Unit("Lib", {1, 2, 3}, 7, "L_Lib")));
    EXPECT_FALSE(a.Equals(Unit("Lib", {1, 2, 3}, 7, "l_lib")));
    EXPECT_FALSE(a.Equals(Unit("Lib", {1, 2, 4}, 7, "L_Lib")));
    EXPECT_FALSE(a.Equals(Unit("Lib", {1, 2, 3}, 8, "L_Lib")));
    EXPECT_EQ(FOUProperties().Version, CVersion(1, 0, 0));

    FOURootProperties root;
    root.Name = "P";
    root.SaveDate = 5;
    FOURootProperties copy(root);
    EXPECT_TRUE(copy.Equals(root));
    copy.CodePage = 1252;
    EXPECT_FALSE(copy.Equals(root));
    copy = root;
    copy.BuildVersion = "6.1.0.0";
    EXPECT_FALSE(copy.Equals(root));
}

} // namespace
} // namespace TavSourceCodeStorage
