#include "source/ApplicationLayer/OpenInterface/Paths/oi_paths.h"

#include "runtime/base/hw_address.h"
#include "source/ApplicationLayer/OpenInterface/oi_test_support.h"

#include <gtest/gtest.h>

namespace {

using oitest::OITest;

TEST(OIPathsTest, PopFirstKeepsAVersionedFirstItemWhole) {
    struct Case {
        const char* path;
        const char* item;
        const char* rest;
    };
    const Case cases[] = {
        {"App.Prog", "App", "Prog"},
        {"App", "App", ""},
        {"Lib 1.0-2.Type", "Lib 1.0-2", "Type"},
        {"Lib 1.0-2", "Lib 1.0-2", ""},
        {".x", "", "x"},
        {"", "", ""},
        {"A.B C.D", "A", "B C.D"},
        {"Lib 1.0/2.Type.Member", "Lib 1.0/2", "Type.Member"},
    };
    for (const Case& c : cases) {
        CString path = c.path;
        EXPECT_EQ(PopFirstPathItem(path), c.item) << c.path;
        EXPECT_EQ(path, c.rest) << c.path;
    }
}

TEST(OIPathsTest, PopLastDoesNotKnowVersions) {
    struct Case {
        const char* path;
        const char* item;
        const char* rest;
    };
    const Case cases[] = {
        {"App.Prog.Mod", "Mod", "App.Prog"}, {"Mod", "", "Mod"}, {"", "", ""},
        {"Lib 1.0-2", "0-2", "Lib 1"},       {"A.", "", "A"},
    };
    for (const Case& c : cases) {
        CString path = c.path;
        EXPECT_EQ(PopLastPathItem(path), c.item) << c.path;
        EXPECT_EQ(path, c.rest) << c.path;
    }
    EXPECT_EQ(LastPathItem("App.Prog.Mod"), "Mod");
    EXPECT_EQ(LastPathItem("Mod"), "Mod");
}

TEST(OIPathsTest, SplitGivesEveryItemAndJoinRebuildsThePath) {
    struct Case {
        const char* path;
        CStringArray items;
    };
    const Case cases[] = {
        {"Lib 1.0-2.Type.Member", {"Lib 1.0-2", "Type", "Member"}},
        {"A..B", {"A", "", "B"}},
        {"A.", {"A"}},
        {"..", {"", ""}},
        {"", {}},
    };
    for (const Case& c : cases) {
        CStringArray items{"stale"};
        SplitPathItems(c.path, items);
        EXPECT_EQ(items, c.items) << c.path;
    }
    EXPECT_EQ(JoinPathItems({"A", "", "B"}), "A..B");
    EXPECT_EQ(JoinPathItems({"App", "Prog", "Mod"}, 1), "Prog.Mod");
    EXPECT_EQ(JoinPathItems({}), "");
}

TEST(OIPathsTest, VersionedNamesNeedEveryPart) {
    struct Case {
        const char* text;
        bool versioned;
    };
    const Case cases[] = {
        {"BasicLib 1.0-2", true}, {"BasicLib 1.0/2", true},
        {"Lib 10.25-300", true},  {"BasicLib", false},
        {"BasicLib 1.0", false},  {"BasicLib .0-2", false},
        {"BasicLib 1.-2", false}, {"BasicLib 1.0-", false},
        {"Lib.X 1.0-2", false},   {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsVersionedName(c.text), c.versioned) << c.text;
}

TEST(OIPathsTest, VersionedNamesSplitIntoNameAndVersion) {
    struct Case {
        const char* text;
        const char* name;
        CVersion version;
    };
    const Case cases[] = {
        {"Lib 2.1-0", "Lib", CVersion(2, 1, 0)},
        {"Lib", "Lib", CVersion(1, 0, 0)},
        {"Lib 10.2/33", "Lib", CVersion(10, 2, 33)},
        {"Lib  1.0-2", "Lib", CVersion(1, 0, 2)},
        {"Lib 1.0", "Lib 1.0", CVersion(1, 0, 0)},
        {"Lib.X 1.0-2", "Lib.X 1.0-2", CVersion(1, 0, 0)},
        // Only the order of the marks counts here; empty parts read as 0.
        {"Lib .-", "Lib", CVersion(0, 0, 0)},
    };
    for (const Case& c : cases) {
        CString name = c.text;
        EXPECT_EQ(SplitVersionedName(name), c.version) << c.text;
        EXPECT_EQ(name, c.name) << c.text;
    }

    const std::pair<const char*, const char*> paths[] = {
        {"Lib 1.0-2.Type", "Lib.Type"},
        {"Lib 1.0-2", "Lib"},
        {"App.Prog.Mod", "App.Prog.Mod"},
        {"", ""},
    };
    for (const auto& [path, stripped] : paths) {
        CString result = "stale";
        OIUtility::StripVersionsFromPath(result, path);
        EXPECT_EQ(result, stripped) << path;
    }
}

TEST(OIPathsTest, OnlyTheFourCollectionPrefixesAreStripped) {
    struct Case {
        const char* path;
        const char* stripped;
    };
    const Case cases[] = {
        {"Applications.App1.Prog", "App1.Prog"},    {"applications.App1", "App1"},
        {"Libraries.Lib1.Type", "Lib1.Type"},       {"libraries.Lib1", "Lib1"},
        {"APPLICATIONS.App1", "APPLICATIONS.App1"}, {"Applications", "Applications"},
        {"Applications.Libraries.X", "X"},
    };
    for (const Case& c : cases) {
        CString path = c.path;
        OIUtility::StripPathsFromUnnecessaryCollectionItems(path);
        EXPECT_EQ(path, c.stripped) << c.path;
    }
}

TEST(OIPathsTest, FilePathsSplitAtTheLastDelimiterAndFullStop) {
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
        const char* extension;
    };
    const Case cases[] = {
        {"D:\\dir\\file.xml", "D:\\dir\\", "file", "xml"}, {"file", "", "file", ""},
        {"lib/unit.tar.gz", "lib/", "unit.tar", "gz"},     {"C:name", "C:", "name", ""},
        {"%ROOT%hw.hwd", "%ROOT%", "hw", "hwd"},           {"dir\\", "dir\\", "", ""},
    };
    for (const Case& c : cases) {
        CString folder = "x";
        CString name = "x";
        CString extension = "x";
        SplitFilePath(c.path, folder, name, extension);
        EXPECT_EQ(folder, c.folder) << c.path;
        EXPECT_EQ(name, c.name) << c.path;
        EXPECT_EQ(extension, c.extension) << c.path;
    }
}

TEST(OIPathsTest, TreeDepthsGoDownOneLevelAtATime) {
    EXPECT_EQ(ChildDepth(-1), -1);
    EXPECT_EQ(ChildDepth(0), 0);
    EXPECT_EQ(ChildDepth(3), 2);
    EXPECT_TRUE(IsValidTreeDepth(-1));
    EXPECT_FALSE(IsValidTreeDepth(-2));
}

class OIHWPathTest : public OITest {};

TEST_F(OIHWPathTest, HardwareUnitPathsNameAControllerAndAnAddress) {
    auto* controller = reinterpret_cast<ControlSystem*>(&model);
    model.controllers["ctrl"] = controller;

    ControlSystem* found = nullptr;
    CHWAddress address;
    EXPECT_TRUE(SplitHWUnitPath("Ctrl.0.11", found, address));
    EXPECT_EQ(found, controller);
    EXPECT_EQ(address.ToString(), "0.11");

    found = controller;
    EXPECT_TRUE(SplitHWUnitPath("Nobody.1", found, address));
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(address.ToString(), "1");

    // A controller alone leaves the caller's address.
    EXPECT_TRUE(SplitHWUnitPath("Ctrl", found, address));
    EXPECT_EQ(found, controller);
    EXPECT_EQ(address.ToString(), "1");

    EXPECT_FALSE(SplitHWUnitPath("Ctrl.x", found, address));
    EXPECT_FALSE(SplitHWUnitPath("Ctrl.1.2.3.4.5.6.7", found, address));
    EXPECT_FALSE(SplitHWUnitPath("Ctrl.70000", found, address));
    EXPECT_FALSE(SplitHWUnitPath("", found, address));
    EXPECT_FALSE(SplitHWUnitPath(".", found, address));
}

} // namespace
